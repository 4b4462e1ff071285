// The engine rows that switch screens and add stars, called from scripts:
// their places in the registration order, their argument rules, and what
// they do with references of the wrong class.
#include "bridge_fixture.h"
#include "scene/engine_library.h"
#include "script/pascalc.h"

namespace kw {
namespace {

using test::TBridgeTest;

// Two screens with pictures-less children; screen B logs its show event,
// the root its exSetScreen; an image lies on screen A.
constexpr const char* kGame = R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "G", "InitScreen": 2,
    "exInit": "LOG := '';", "exSetScreen": "KWDB.LOG := KWDB.LOG + 'set ';"},
  "children": [
    {"class": "TKwScreen", "properties": {"Key": 2, "Id": "A"},
     "children": [{"class": "TKwImage", "properties": {"Key": 5, "Id": "Pic", "Vis": true}}]},
    {"class": "TKwScreen", "properties": {"Key": 3, "Id": "B", "exShow": "KWDB.LOG := KWDB.LOG + 'showB ';"}},
    {"class": "TKwScreen", "properties": {"Key": 4, "Id": "C"}}]})";

// Each test starts from a freshly loaded game whose root has been initialised and whose current
// screen is A, so a switch to B or C is a real change of screen.
class EngineScreensTest : public TBridgeTest {
 protected:
  void SetUp() override {
    TBridgeTest::SetUp();
    Load(kGame);
    // Init runs after Load so that the root's exInit has a tree to run on; it sets LOG to an empty
    // string, and the expected logs below rely on that start.
    root->Init();
    // Starting on A means FASTSETSCREEN(KWDB.A) later is a switch back rather than a no-op.
    Shell().CurrentScreen = &At("A");
  }
  // exSetScreen appends "set " and B's exShow appends "showB ", so the log shows which screen
  // events fired and in what order.
  std::string RootLog() { return Var(root->Vars, "LOG").ToString(); }
};

TEST_F(EngineScreensTest, TheRowsStandInTheirPlacesOfTheRegistrationOrder) {
  const TBuiltinLibrary library = EngineLibrary();
  const std::vector<const TBuiltin*> rows = library.Ordered();
  std::vector<std::string> names;
  for (const TBuiltin* row : rows) names.push_back(row->Name);
  // A name that is missing gives names.size(), so the last check below is what proves AddStar is
  // registered at all.
  auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  // ... SetScreen, FastSetScreen, FastSetScreenNS, Random ... GetText, GoToURL, LoadIm, EndLoadIm ... AddStar
  EXPECT_EQ(at("FastSetScreen"), at("SetScreen") + 1);
  EXPECT_EQ(at("FastSetScreenNS"), at("SetScreen") + 2);
  EXPECT_EQ(at("Random"), at("SetScreen") + 3);
  EXPECT_EQ(at("EndLoadIm"), at("LoadIm") + 1);
  EXPECT_LT(at("Div"), at("SetScreen"));
  EXPECT_LT(at("EndLoadIm"), at("AddStar"));
  EXPECT_LT(at("AddStar"), ptrdiff_t(names.size()));
}

TEST_F(EngineScreensTest, SetScreenBeginsASwitchOnlyForAScreen) {
  int error = -1;
  // A reference to an image is not a screen, so no switch begins and Loading stays false.
  Run(*root, "SETSCREEN(KWDB.A.PIC);", &error);
  EXPECT_EQ(error, 0) << "an image reference is ignored and the call succeeds";
  EXPECT_FALSE(Shell().Loading);
  // The first screen argument becomes NextScreen; later screens are only marked Needed, and the
  // image reference and the number are skipped.
  Run(*root, "SETSCREEN(KWDB.B, KWDB.C, KWDB.A.PIC, 7);", &error);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(Shell().Loading);
  EXPECT_EQ(Shell().NextScreen, &At("B"));
  EXPECT_TRUE(At("B").Needed);
  EXPECT_TRUE(At("C").Needed) << "further screens are made ready too";
  // LoadIm finishes the switch: B becomes current and exSetScreen fires before B's exShow, giving
  // "set showB ".
  Run(*root, "LOADIM;", &error);
  EXPECT_EQ(Shell().CurrentScreen, &At("B"));
  EXPECT_EQ(RootLog(), "set showB ");
  EXPECT_TRUE(Shell().Loading) << "the script ends the loading phase";
  Run(*root, "ENDLOADIM;", &error);
  EXPECT_FALSE(Shell().Loading);
  // Once ENDLOADIM has cleared Loading, another LOADIM has no switch to finish, so the log is
  // unchanged.
  Run(*root, "LOADIM;", &error);
  EXPECT_EQ(RootLog(), "set showB ") << "out of order LoadIm stops at once";
}

TEST_F(EngineScreensTest, FastSwitchesWithAndWithoutEvents) {
  int error = -1;
  Run(*root, "FASTSETSCREENNS(KWDB.B);", &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Shell().CurrentScreen, &At("B"));
  EXPECT_EQ(RootLog(), "") << "no exSetScreen, no Show";
  Run(*root, "FASTSETSCREEN(KWDB.A);", &error);
  EXPECT_EQ(Shell().CurrentScreen, &At("A"));
  // Going back to A logs only "set " because A has no exShow; going on to B adds "set showB ",
  // which gives "set set showB ".
  Run(*root, "FASTSETSCREEN(KWDB.B);", &error);
  EXPECT_EQ(RootLog(), "set set showB ");
  EXPECT_FALSE(Shell().Loading) << "neither fast form loads";
  Run(*root, "FASTSETSCREEN(KWDB.A.PIC);", &error);
  EXPECT_EQ(Shell().CurrentScreen, &At("B")) << "a reference of another class is ignored";
}

TEST_F(EngineScreensTest, ArgumentCountsAreChecked) {
  const std::pair<const char*, bool> cases[] = {
      {"SETSCREEN();", false},
      {"LOADIM(1);", false},
      {"ENDLOADIM(1);", false},
      {"ADDSTAR(0, 1, 2, 3, 4, 5, 6);", false},
      {"ADDSTAR(0, 1, 2, 3, 4, 5, 6, 7, 0, '', 1000, 260, 9);", false},
      {"ADDSTAR(0, 1, 2, 3, 4, 5, 6, 7);", true},
  };
  // error starts at -1, so a Run that never reports success counts as a failure.
  for (auto [text, ok] : cases) {
    int error = -1;
    Run(*root, text, &error);
    // ADDSTAR with 7 or 13 arguments fails and with 8 succeeds; the next test also calls it with
    // 12.
    EXPECT_EQ(error == 0, ok) << text;
  }
}

TEST_F(EngineScreensTest, AddStarTakesItsDefaultsAndDropsTheOneTooMany) {
  int error = -1;
  // With eight arguments the second is X and the eighth is YStep; pattern, layer and effect take
  // the defaults 0, 1000 and 260.
  Run(*root, "R := ADDSTAR(30, 100, 200, 1.5, 1, -0.01, 2, 3);", &error);
  ASSERT_EQ(error, 0);
  // On a fresh root the first star lands in slot 0 and the next in slot 1.
  const TStar& star = root->Stars()[0];
  EXPECT_TRUE(star.Active);
  EXPECT_EQ(star.Pattern, 0);
  EXPECT_EQ(star.Layer, 1000);
  EXPECT_EQ(star.DrawFx, 260);
  EXPECT_DOUBLE_EQ(star.X, 100);
  EXPECT_DOUBLE_EQ(star.YStep, 3);
  // The twelve-argument form sets pattern 3, colour from the text '$FF', layer 7 and effect 1;
  // only the colour's low 24 bits are compared.
  Run(*root, "ADDSTAR(0, 1, 2, 1, 0, 0, 0, 0, 3, '$FF', 7, 1);", &error);
  EXPECT_EQ(root->Stars()[1].Pattern, 3);
  EXPECT_EQ(root->Stars()[1].Colour & 0xFFFFFF, 0xFFu);
  EXPECT_EQ(root->Stars()[1].Layer, 7);
  // The two earlier stars plus 5100 more exceed the pool, yet the script still succeeds and
  // exactly kStarCount stars stay active.
  Run(*root, "I := 0; WHILE I < 5100 DO BEGIN ADDSTAR(0, 1, 2, 1, 0, 0, 0, 0); I := I + 1; END;", &error);
  EXPECT_EQ(error, 0) << "the stars beyond the pool are dropped quietly";
  size_t active = 0;
  for (const TStar& s : root->Stars()) active += s.Active;
  EXPECT_EQ(active, TKwDB::kStarCount);
}

}  // namespace
}  // namespace kw
