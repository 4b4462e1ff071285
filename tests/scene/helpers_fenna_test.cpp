// The second game's rules: the hover-reveal (F2L4P) with and without its
// sound, the list of things to find, pairs, neighbours and the row to
// sort; and every helper given arguments it cannot use.
#include "helpers_fixture.h"
#include "media/sound.h"
#include "support/audio_rig.h"

namespace kw::test {
namespace {

class FennaHelpers : public THelperTest {
 protected:
  void SetUp() override {
    THelperTest::SetUp();
    WriteGameFile("sounds.ini",
                  "[Lev18]\r\nOk=reveal.mp3\r\n[Lev2]\r\nOk=pair.mp3\r\n[Lev20]\r\nOk=side.mp3\r\nNo=miss.mp3\r\n"
                  "[Lev23]\r\nSwap=swap.mp3\r\nOk=sorted.mp3\r\nNo=far.mp3\r\n");
    Shell().Sound = &sound;
  }
  void TearDown() override {
    Shell().Sound = nullptr;
    THelperTest::TearDown();
  }
  void BuildWithSounds(const std::string& children, const std::string& more = "") {
    Build(children, more, R"("SoundFile": "sounds.ini")");
  }
  // How many times a sound file was asked for (each name is remembered
  // once, the first time it is played).
  bool Played(const std::string& upperName) const {
    for (const TSound& s : sound.SampleTable())
      if (s.Name == upperName) return true;
    return false;
  }

  TAudioRig audio;
  TSoundSystem sound{audio.System()};
};

struct TRevealCase {
  const char* Name;
  bool UnderPointer;
  int Before, After;
  bool Sound;
};

void PrintTo(const TRevealCase& c, std::ostream* os) { *os << c.Name; }

class Reveal : public FennaHelpers, public ::testing::WithParamInterface<TRevealCase> {};

TEST_P(Reveal, ShowsUnderThePointerAndFadesElsewhere) {
  const TRevealCase& c = GetParam();
  BuildWithSounds(Img(3, "Shape", 10, 0, 0, R"("hxTrans": )" + std::to_string(c.Before)) + ", " + Img(4, "Other", 10, 0, 0));
  Shell().CursorAt = c.UnderPointer ? &At("S.Shape") : &At("S.Other");
  Call("F2L4P(KWDB.S.SHAPE);");
  EXPECT_EQ(Int("S.Shape", "HXTRANS"), c.After);
  EXPECT_EQ(Played("REVEAL.MP3"), c.Sound);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reveal,
                         ::testing::Values(TRevealCase{"AppearsWithTheSound", true, 0, 255, true},
                                           TRevealCase{"AlreadyShownIsSilent", true, 255, 255, false},
                                           TRevealCase{"HalfShownIsSilent", true, 100, 255, false},
                                           TRevealCase{"FadesBy15", false, 255, 240, false},
                                           TRevealCase{"FadesToNothing", false, 10, 0, false},
                                           TRevealCase{"StaysHidden", false, 0, 0, false}));

TEST_F(FennaHelpers, TheRevealFadesOutIn17CallsAndPlaysNothingWithoutSound) {
  BuildWithSounds(Img(3, "Shape", 10, 0, 0, R"("hxTrans": 0)"));
  Shell().Sound = nullptr;
  Shell().CursorAt = &At("S.Shape");
  Call("F2L4P(KWDB.S.SHAPE);");
  EXPECT_EQ(Int("S.Shape", "HXTRANS"), 255);
  Shell().CursorAt = nullptr;
  for (int i = 0; i < 16; ++i) Call("F2L4P(KWDB.S.SHAPE);");
  EXPECT_EQ(Int("S.Shape", "HXTRANS"), 15);
  Call("F2L4P(KWDB.S.SHAPE);");
  EXPECT_EQ(Int("S.Shape", "HXTRANS"), 0);
  EXPECT_TRUE(sound.SampleTable().empty());
}

// Level L with three things to find (one found already) and a decoration;
// the interface G (with its list holder GI) on a panel that keeps the level
// played as its value L, beside the counter texts CNTS and CNTH and the
// image list IMLIST.
std::string Things(const std::string& levelId) {
  return ElementJson("TKwScreen", 20, levelId, "",
                     Img(21, "A", 10, 0, 0, R"("Tag": "FIND")") + ", " + Img(22, "B", 10, 0, 0, R"("Tag": "find")") +
                         ", " + Img(23, "C", 10, 0, 0, R"("Tag": "FIND", "Vis": false)") + ", " + Img(24, "Tree", 10, 0, 0));
}
std::string Interface(const std::string& panelInit) {
  return Img(2, "Panel", 0, 0, 0, R"("exInit": ")" + panelInit + R"(")",
             Img(3, "G", 10, 0, 0, R"("exInit": "CNTS := 0; CNTH := 0;")",
                 Img(4, "GI", 10, 0, 0, R"("exInit": "LIST := '';")")) +
                 ", " + ElementJson("TKwText", 6, "CntS") + ", " + ElementJson("TKwText", 7, "CntH") + ", " +
                 ElementJson("TKwImList", 8, "ImList", R"("Vis": false)"));
}

TEST_F(FennaHelpers, TheListOfThingsToFindAndItsCounters) {
  BuildWithSounds(Interface("L := KWDB.LEVEL4;"), Things("Level4"));
  Call("FENNAGILISTUPDATE(KWDB.S.PANEL.G);");
  EXPECT_EQ(Read("S.Panel.G.GI", "LIST").ToString(), "21;22;");
  EXPECT_EQ(Int("S.Panel.G", "CNTS"), 2);
  EXPECT_EQ(Int("S.Panel.G", "CNTH"), 1);
  EXPECT_EQ(Read("S.Panel.CntS", "TEXT").ToString(), "2");
  EXPECT_EQ(Read("S.Panel.CntH", "TEXT").ToString(), "1");
  EXPECT_EQ(Read("S.Panel.ImList", "ELEMENTS").ToString(), "21;22;");
  EXPECT_NE(Int("S.Panel.ImList", "VIS"), 0);
  Call("KWDB.LEVEL4.A.VIS := 0; KWDB.LEVEL4.B.VIS := 0; FENNAGILISTUPDATE(KWDB.S.PANEL.G);");
  EXPECT_EQ(Read("S.Panel.G.GI", "LIST").ToString(), "");
  EXPECT_EQ(Int("S.Panel.G", "CNTH"), 3);
  EXPECT_EQ(Read("S.Panel.ImList", "ELEMENTS").ToString(), "");
  EXPECT_EQ(Int("S.Panel.ImList", "VIS"), 0);
}

TEST_F(FennaHelpers, ALayerOfThingsAndLevel13sForeground) {
  // Level 5 keeps its things in a layer named by its value L; Level13 in
  // its child "front".
  const std::string layered =
      ElementJson("TKwScreen", 20, "Level5", R"("exInit": "L := SELF.BACK;")",
                  Img(21, "Loose", 10, 0, 0, R"("Tag": "FIND")") + ", " +
                      Img(25, "Back", 0, 0, 0, "", Img(26, "Key", 10, 0, 0, R"("Tag": "FIND")")));
  const std::string level13 =
      ElementJson("TKwScreen", 30, "Level13", "",
                  Img(31, "Loose", 10, 0, 0, R"("Tag": "FIND")") + ", " +
                      Img(35, "Front", 0, 0, 0, "", Img(36, "Key", 10, 0, 0, R"("Tag": "FIND")")));
  BuildWithSounds(Interface("L := KWDB.LEVEL5;"), layered + ", " + level13);
  Call("FENNAGILISTUPDATE(KWDB.S.PANEL.G);");
  EXPECT_EQ(Read("S.Panel.G.GI", "LIST").ToString(), "26;");
  Call("KWDB.S.PANEL.L := KWDB.LEVEL13; FENNAGILISTUPDATE(KWDB.S.PANEL.G);");
  EXPECT_EQ(Read("S.Panel.G.GI", "LIST").ToString(), "36;");
  // No level: nothing changes.
  Call("KWDB.S.PANEL.L := 0; KWDB.S.PANEL.G.CNTS := 9; FENNAGILISTUPDATE(KWDB.S.PANEL.G);");
  EXPECT_EQ(Int("S.Panel.G", "CNTS"), 9);
}

// Level 2: the pointer holder MS, the marker O, six cards of three kinds;
// the cards reach the counter through GI.
std::string Pairs() {
  std::string cards;
  for (int i = 0; i < 4; ++i)
    cards += ", " + Img(10 + i, "C" + std::to_string(i), 10, 20 * i, 30, R"("Tag": ")" + std::string(i < 2 ? "cat" : "dog") + R"(")");
  return Img(3, "Judge", 10, 0, 0, R"("exInit": "GI := KWDB.GI;")") + ", " +
         Img(4, "MS", 10, 0, 0, R"("exInit": "OB1 := 0; OB2 := 0; OBC := 0;")") + ", " +
         Img(5, "O", 10, 0, 0, R"("exInit": "X := 0; Y := 0;")") + cards;
}
std::string CounterScreen() {
  return ElementJson("TKwScreen", 30, "GI", "", ElementJson("TKwText", 31, "Cnt", R"("Text": "0")"));
}

TEST_F(FennaHelpers, PairsOfTheSameTagVanishAndCount) {
  BuildWithSounds(Pairs(), CounterScreen());
  Call("KWDB.S.CNN := 0;");  // the level's count: a value of the judge's parent
  At("S").Vars.Add(TVar{"CNN", TValue::Integer(0)});
  Call("KWDB.S.MS.OB1 := KWDB.S.C2; KWDB.S.MS.OBC := 1; FENNALEVEL2LOGPR(KWDB.S.JUDGE);");
  EXPECT_EQ(Int("S.O", "X"), 40);
  EXPECT_EQ(Int("S.O", "Y"), 30);
  Call("KWDB.S.MS.OB2 := KWDB.S.C0; KWDB.S.MS.OBC := 2; FENNALEVEL2LOGPR(KWDB.S.JUDGE);");
  EXPECT_NE(Int("S.C0", "VIS"), 0) << "a dog and a cat";
  EXPECT_EQ(Int("S.MS", "OBC"), 0);
  EXPECT_EQ(Read("S.MS", "OB1").Handle(), 0u);
  EXPECT_FALSE(Played("PAIR.MP3"));
  Call("KWDB.S.MS.OB1 := KWDB.S.C2; KWDB.S.MS.OB2 := KWDB.S.C3; KWDB.S.MS.OBC := 2; FENNALEVEL2LOGPR(KWDB.S.JUDGE);");
  EXPECT_EQ(Int("S.C2", "VIS"), 0);
  EXPECT_EQ(Int("S.C3", "VIS"), 0);
  EXPECT_EQ(Int("S.O", "X"), 60);
  EXPECT_EQ(Int("S", "CNN"), 1);
  EXPECT_EQ(Read("GI.Cnt", "TEXT").ToString(), "1");
  EXPECT_TRUE(Played("PAIR.MP3"));
}

// A row of four cards picked through the judge's values OB1 and OB2.
std::string Row(const std::string& tags, const std::string& frames) {
  std::string cards;
  for (size_t i = 0; i < tags.size(); ++i)
    cards += (i ? ", " : "") + Img(10 + int(i), "C" + std::to_string(i), 10, 20 * int(i), 0,
                                   R"("Tag": ")" + std::string(1, tags[i]) + R"(", "Anim": )" + std::string(1, frames[i]));
  return Img(3, "Row", 0, 0, 0, "", cards) + ", " +
         Img(4, "Judge", 10, 0, 0, R"("exInit": "OB1 := 0; OB2 := 0; GI := KWDB.GI;")");
}

TEST_F(FennaHelpers, NeighboursOfOneTagArePairs) {
  BuildWithSounds(Row("aaba", "0000"), CounterScreen());
  At("S").Vars.Add(TVar{"CNN", TValue::Integer(0)});
  Call("KWDB.S.JUDGE.OB1 := KWDB.S.ROW.C0; KWDB.S.JUDGE.OB2 := KWDB.S.ROW.C3; FENNA2LEV20LOG(KWDB.S.JUDGE);");
  EXPECT_TRUE(Played("MISS.MP3")) << "the same tag but not side by side";
  EXPECT_NE(Int("S.Row.C0", "VIS"), 0);
  EXPECT_EQ(Read("S.Judge", "OB1").Handle(), 0u);
  Call("KWDB.S.JUDGE.OB1 := KWDB.S.ROW.C1; KWDB.S.JUDGE.OB2 := KWDB.S.ROW.C0; FENNA2LEV20LOG(KWDB.S.JUDGE);");
  EXPECT_TRUE(Played("SIDE.MP3"));
  EXPECT_EQ(Int("S.Row.C0", "VIS"), 0);
  EXPECT_EQ(Int("S.Row.C1", "VIS"), 0);
  EXPECT_EQ(Int("S", "CNN"), 1);
}

TEST_F(FennaHelpers, TheRowIsSortedBySwappingNeighbours) {
  BuildWithSounds(Row("abcd", "1023"), CounterScreen());
  At("S").Vars.Add(TVar{"CNN", TValue::Integer(0)});
  Call("KWDB.S.JUDGE.OB1 := KWDB.S.ROW.C0; KWDB.S.JUDGE.OB2 := KWDB.S.ROW.C2; FENNA2LEV23LOG(KWDB.S.JUDGE);");
  EXPECT_TRUE(Played("FAR.MP3"));
  EXPECT_EQ(Int("S.Row.C0", "ANIM"), 1);
  Call("KWDB.S.JUDGE.OB1 := KWDB.S.ROW.C0; KWDB.S.JUDGE.OB2 := KWDB.S.ROW.C1; FENNA2LEV23LOG(KWDB.S.JUDGE);");
  EXPECT_TRUE(Played("SWAP.MP3"));
  EXPECT_EQ(Int("S.Row.C0", "ANIM"), 0);
  EXPECT_EQ(Int("S.Row.C1", "ANIM"), 1);
  EXPECT_TRUE(Played("SORTED.MP3"));
  EXPECT_EQ(Int("S", "CNN"), 1);
  EXPECT_EQ(Read("GI.Cnt", "TEXT").ToString(), "1");
}

// Every helper, given values it cannot use: no reference, a dead handle,
// an element of another class, an image without children, parent or
// picture, an empty screen. Each call succeeds and leaves the tree as it
// was.
TEST_F(FennaHelpers, ArgumentsThatCannotBeUsedChangeNothing) {
  const char* const kNames[] = {
      "ZarelLev6_1", "ZarelLev6_2", "ZarelLev6_3", "ZarelLev6Log_Rend", "ZarelLev6Log_Upd", "ZarelLev4In_3",
      "ZarelLev4InLog_Rend", "ZarelLev4InLog_Upd", "ZarelLev7Log", "ZarelLev15Log", "ZarelLev12Log",
      "ZarelGIProg", "ZarelLevProg", "ZarelMapProg", "ZarelLev6InLog", "ZarelLev6InLogO", "StarsToUp",
      "StarsTopToUp", "StarsAll", "StarsAll2", "StarsAll3", "FennaShar_1", "FennaGIListUpdate",
      "FennaLevel2LogPr", "Fenna2Lev12Log", "Fenna2Lev20Log", "Fenna2Lev23Log", "F2L4P"};
  BuildWithSounds(Img(3, "Bare", 0, 0, 0, R"("Tag": "DEL", "exInit": "OB1 := 'x'; OB2 := 5; S := 7; PARPOS := 'a';")") +
                      ", " + ElementJson("TKwText", 4, "Words", R"("Text": "hello")"),
                  ElementJson("TKwScreen", 5, "Empty"));
  Shell().CursorAt = &At("S.Bare");
  Shell().MouseIsDown = true;
  const std::string before = DumpTree();
  for (const char* name : kNames) {
    for (const char* args : {"", "(5)", "('text')", "(NIL)", "(2.5)", "(KWDB)", "(KWDB.S.WORDS)",
                             "(KWDB.S.WORDS, 'x', 3)", "(123456789)"}) {
      SCOPED_TRACE(std::string(name) + args);
      Call(std::string(name) + args + ";");
    }
  }
  EXPECT_EQ(DumpTree(), before);
  EXPECT_EQ(ChangedPixels(), 0);
  // The bare image (no children, no picture, no values the rules want)
  // and an empty screen (which ZarelLevProg counts as worth 0) never fail.
  for (const char* name : kNames) Call(std::string(name) + "(KWDB.S.BARE, 'x'); " + name + "(KWDB.EMPTY, 1);");
}

}  // namespace
}  // namespace kw::test
