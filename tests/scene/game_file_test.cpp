// The game-file reader: values through their setters, child records, and
// every failure rule on hostile records.
#include <gtest/gtest.h>

#include <chrono>

#include "media/resource_pack.h"
#include "scene/class_registry.h"
#include "scene/game_file.h"
#include "scene/game_root.h"
#include "scene/image_element.h"
#include "scene/screen_element.h"
#include "scene/text_element.h"
#include "support/game_file_builder.h"
#include "support/pack_writer.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

using test::TRecordBuilder;

// A screen record with only the base properties, and children.
std::string Screen(int32_t key, std::string_view id, std::vector<std::string> children = {}) {
  // A count of 5 covers exactly the key, Id, x, y and Vis values that Base writes, so the children
  // follow directly after them.
  TRecordBuilder r("TKwScreen", 5);
  r.Base(key, id);
  for (const std::string& c : children) r.Child(c);
  return r;
}

std::string Root(int32_t count, std::vector<std::string> children = {}) {
  TRecordBuilder r("TKwDB", count);
  // Below a count of 5 no base values are written, so Root(0) is a bare root header.
  if (count >= 5) r.Base(1, "Game");
  for (const std::string& c : children) r.Child(c);
  return r;
}

// With a count of zero no value is read, so Key, Id and the children keep their constructor
// values.
TEST(GameFile, CountZeroGivesAnEmptyRootWithConstructorValues) {
  TKwDB root;
  root.LoadFromData(TRecordBuilder("TKwDB", 0));
  EXPECT_EQ(root.Key, 0);
  EXPECT_EQ(root.Id, "");
  EXPECT_EQ(root.ChildCount(), 0u);
}

TEST(GameFile, ValuesAndChildrenInFileOrder) {
  TKwDB root;
  root.LoadFromData(Root(5, {Screen(2, "Menu"), Screen(3, "Room")}));
  EXPECT_EQ(root.Key, 1);
  EXPECT_EQ(root.Id, "Game");
  ASSERT_EQ(root.ChildCount(), 2u);
  EXPECT_EQ(root.Child(0)->Id, "Menu");
  EXPECT_EQ(root.Child(1)->Key, 3);
  // Each child loaded from the file reaches the loaded root through Root().
  EXPECT_EQ(root.Child(1)->Root(), &root);
}

TEST(GameFile, ImageWithOnlyTheBaseKeepsItsDefaults) {
  TKwDB root;
  // Base's extra arguments are x 30, y 40 and Vis 1; every image property after them is absent and
  // keeps its default.
  root.LoadFromData(Root(5, {Screen(2, "S", {TRecordBuilder("TKwImage", 5).Base(9, "Pic", 30, 40, 1)})}));
  auto* image = static_cast<TKwImage*>(root.FindByKey(9));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->X(), 30);
  EXPECT_EQ(image->Y(), 40);
  EXPECT_EQ(image->Colour, 0xFFFFFFFFu);
  EXPECT_EQ(image->hxDrawFx, 0x504u);
  EXPECT_EQ(image->ScaleMilli(), 1000);
}

TEST(GameFile, BooleansKeepTheLowByte) {
  const struct {
    int32_t stored;
    int expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {256, 0}, {257, 1}, {-1, 255}};
  for (const auto& c : cases) {
    TKwDB root;
    root.LoadFromData(TRecordBuilder("TKwDB", 5).Base(1, "G", 0, 0, c.stored));
    EXPECT_EQ(root.Vis, c.expected) << c.stored;
    EXPECT_EQ(root.Vis != 0, c.expected != 0) << c.stored;
  }
}

TEST(GameFile, ExtendedRealIsReadFromEightBytes) {
  // imImage, hxDrawFx, PosHor, PosVert, then Scale (dx) and Angle (dx).
  TRecordBuilder image("TKwImage", 12);
  // The five base values plus these seven make twelve; PosHor 1 reads as phCenter, PosVert 2 as
  // pvBottom, and the colour gains an opaque alpha byte, giving 0xFFABCDEF.
  image.Base(9, "Pic").Str("").Int(0x504).Int(1).Int(2).Real(1.5).Real(-30.25).Int(0x00ABCDEF);
  TKwDB root;
  root.LoadFromData(Root(5, {Screen(2, "S", {image})}));
  auto* img = static_cast<TKwImage*>(root.FindByKey(9));
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->PosHor, phCenter);
  EXPECT_EQ(img->PosVert, pvBottom);
  EXPECT_DOUBLE_EQ(img->Scale(), 1.5);
  EXPECT_DOUBLE_EQ(img->Angle(), -30.25);
  EXPECT_EQ(img->Colour, 0xFFABCDEFu) << "a 10-byte read would have shifted hxColor";
}

TEST(GameFile, SurplusValuesAreTakenAsChildRecords) {
  // TKwAnKey has 9 properties; a count of 11 leaves two values, which the
  // reader takes as child records (an int32 count 0 is an empty record).
  TRecordBuilder key("TKwAnKey", 11);
  // Base and the next four values fill the nine properties, so "tag" is the ninth; the two
  // trailing zeros are the surplus.
  key.Base(5, "K").Int(4).Int(1).Int(0).Str("tag").Int(0).Int(0);
  TRecordBuilder anim("TKwAnim", 5);
  anim.Base(4, "A").Child(key);
  TKwDB root;
  root.LoadFromData(Root(5, {Screen(2, "S", {anim}), Screen(3, "Next")}));
  auto* k = root.FindByKey(5);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Tag, "tag");
  EXPECT_EQ(k->ChildCount(), 0u);
  // Screen Next lies after the anim, so finding it shows the surplus was consumed and the reader
  // stayed aligned.
  EXPECT_NE(root.FindByKey(3), nullptr) << "the next sibling is still read";
}

TEST(GameFile, FewerValuesLeaveTheRestAtTheirDefaults) {
  // A count of 7 reads the base, hxDrawFx and Colour1 (given an opaque alpha byte); SizeX is not
  // in the record and stays 100.
  TRecordBuilder text("TKwText", 7);
  text.Base(9, "T").Int(0x104).Int(0x112233);
  TKwDB root;
  root.LoadFromData(Root(5, {Screen(2, "S", {text})}));
  auto* t = static_cast<TKwText*>(root.FindByKey(9));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->hxDrawFx, 0x104u);
  EXPECT_EQ(t->Colour1, 0xFF112233u);
  EXPECT_EQ(t->SizeX, 100);
}

TEST(GameFile, ChildUnderAWrongParentIsSkippedWithItsSubtree) {
  TRecordBuilder image("TKwImage", 5);
  image.Base(9, "Pic").Child(Screen(10, "Inner", {TRecordBuilder("TKwImage", 5).Base(11, "Deep")}));
  image.Child(TRecordBuilder("TKwShape", 5).Base(12, "Next"));
  TKwDB root;
  // The screen under the image is skipped along with its child Deep, yet the image's next child, a
  // shape, is kept under it; TKwNothing is also passed over, and screen After is still read.
  root.LoadFromData(Root(5, {Screen(2, "S", {image, TRecordBuilder("TKwNothing", 0)}), Screen(3, "After")}));
  EXPECT_EQ(root.FindByKey(10), nullptr);
  EXPECT_EQ(root.FindByKey(11), nullptr);
  ASSERT_NE(root.FindByKey(12), nullptr);
  EXPECT_EQ(root.FindByKey(12)->Parent(), root.FindByKey(9));
  EXPECT_NE(root.FindByKey(3), nullptr);
}

TEST(GameFile, EmptyStringStillCallsTheSetter) {
  TKwDB root;
  root.Id = "before";
  // A count of 2 reads the key and then an empty Id, and the setter still replaces "before".
  root.LoadFromData(TRecordBuilder("TKwDB", 2).Int(1).Str(""));
  EXPECT_EQ(root.Id, "");
}

TEST(GameFile, RejectedValueEndsOnlyThatRecord) {
  // Scale 1e300 cannot be held in thousandths: the image keeps what came
  // before, loses the rest and its children; the sibling is read.
  TRecordBuilder image("TKwImage", 12);
  image.Base(9, "Pic").Str("pic.png").Int(0x104).Int(0).Int(0).Real(1e300).Real(45).Int(0x010203);
  image.Child(TRecordBuilder("TKwImage", 5).Base(10, "Child"));
  TKwDB root;
  root.LoadFromData(Root(5, {Screen(2, "S", {image, TRecordBuilder("TKwShape", 5).Base(11, "Sib")})}));
  auto* img = static_cast<TKwImage*>(root.FindByKey(9));
  ASSERT_NE(img, nullptr);
  // The picture name reads back upper-cased because the name is registered that way.
  EXPECT_EQ(img->ImImage(), "PIC.PNG") << "reading gives the name the picture was registered under";
  EXPECT_EQ(img->hxDrawFx, 0x104u);
  EXPECT_DOUBLE_EQ(img->Angle(), 0.0);
  EXPECT_EQ(img->Colour, 0xFFFFFFFFu);
  EXPECT_EQ(root.FindByKey(10), nullptr);
  EXPECT_NE(root.FindByKey(11), nullptr);
}

TEST(GameFile, StringCountsPastTheEndOrNegativeStopTheRecord) {
  for (int32_t count : {-1, INT32_MIN, 1000, INT32_MAX}) {
    TKwDB root;
    // The Id's length prefix is negative or runs past the three bytes that follow; the key read
    // before it stays 7, and the Id stays empty instead of being read out of bounds.
    root.LoadFromData(TRecordBuilder("TKwDB", 5).Int(7).Int(count).Bytes("abc"));
    EXPECT_EQ(root.Key, 7) << count;
    EXPECT_EQ(root.Id, "") << count;
  }
}

TEST(GameFile, EveryTruncationLoadsAPrefixAndNeverMore) {
  // Properties 5 to 43 are each filled with a value of their own type; property 36 is the Text
  // string, so its value is "s36".
  TRecordBuilder text("TKwText", 44);
  text.Base(9, "T");
  for (int i = 5; i < 44; ++i) {
    const TPropType t = TextProperties()[size_t(i)].Type;
    if (t == TPropType::String) text.Str("s" + std::to_string(i));
    else if (IsRealType(t)) text.Real(i);
    else text.Int(i);
  }
  const std::string full = Root(5, {Screen(2, "S", {text}), Screen(3, "Last")});
  TKwDB complete;
  complete.LoadFromData(full);
  ASSERT_NE(complete.FindByKey(3), nullptr);
  // Each cut is a proper prefix, so screen Last (key 3) never loads, and Text is either missing or
  // the whole "s36", never part of it.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    TKwDB root;
    root.LoadFromData(std::string_view(full).substr(0, cut));
    EXPECT_EQ(root.FindByKey(3), nullptr) << "cut at " << cut;
    if (auto* t = static_cast<TKwText*>(root.FindByKey(9))) {
      EXPECT_TRUE(t->Text.empty() || t->Text == "s36") << "cut at " << cut;
    }
  }
}

TEST(GameFile, HugePropertyCountIsCutToTheClass) {
  TKwDB root;
  // The huge count is cut to the class's own property count, so the reader takes the base values
  // and stops at the end of the data with Id "G"; the negative count reads nothing, leaving Key 0.
  root.LoadFromData(TRecordBuilder("TKwDB", INT32_MAX).Base(1, "G"));
  EXPECT_EQ(root.Id, "G");
  TKwDB negative;
  negative.LoadFromData(TRecordBuilder("TKwDB", -5).Bytes(std::string(3, 'x')));
  EXPECT_EQ(negative.Key, 0);
}

TEST(GameFile, DeepNestingStopsAtTheLimitWithoutCrashing) {
  // Shapes nest in shapes: build far more levels than the reader follows.
  std::string record = TRecordBuilder("TKwShape", 5).Base(100000, "leaf");
  // Each level wraps the previous one as its only child, 20000 levels deep under screen S.
  for (int depth = 0; depth < 20000; ++depth) record = TRecordBuilder("TKwShape", 0).Child(record);
  TKwDB root;
  root.LoadFromData(Root(5, {Screen(2, "S", {record}), Screen(3, "After")}));
  // The leaf lies beyond the nesting limit and is never loaded, but screen After still is.
  EXPECT_EQ(root.FindByKey(100000), nullptr);
  EXPECT_NE(root.FindByKey(3), nullptr);
  size_t depth = 0;
  // Counting starts at screen S and follows first children while one exists, so the depth reached
  // must lie within two of kMaxRecordNesting.
  for (const TKwElement* e = root.Child(0); e->ChildCount() > 0; e = e->Child(0)) ++depth;
  EXPECT_LE(depth, size_t(kMaxRecordNesting));
  EXPECT_GE(depth, size_t(kMaxRecordNesting) - 2);
}

TEST(GameFile, ChildClassNameComesFromByteZero) {
  // The name is the length-prefixed string at the record's start: a two-byte record is too short
  // to hold the length and gives "", and a length of 9 with only three bytes left gives "TKw".
  EXPECT_EQ(ChildClassName(TRecordBuilder("TKwText", 0).Done()), "TKwText");
  EXPECT_EQ(ChildClassName(std::string("\x03\x00", 2)), "");
  EXPECT_EQ(ChildClassName(std::string("\x09\x00\x00\x00TKw", 7)), "TKw") << "cut at the record's end";
}

TEST(GameFile, LoadGameOfAMissingFileLeavesTheRootEmpty) {
  test::TTempFolder folder;
  test::TCurrentFolder here(folder.Path());
  TKwDB root;
  root.SetGameFileName("nothing.kwf");
  // Without the file the root gets no children and no resource store.
  root.LoadGame();
  EXPECT_EQ(root.ChildCount(), 0u);
  EXPECT_EQ(root.Store(), nullptr);
}

TEST(GameFile, LoadGameReadsTheWholeFileAndNamesThePack) {
  test::TTempFolder folder;
  test::TCurrentFolder here(folder.Path());
  folder.Write("game.kwf", Root(5, {Screen(2, "Menu")}));
  TKwDB root;
  root.SetGameFileName("game.kwf");
  root.LoadGame();
  EXPECT_EQ(root.Id, "Game");
  ASSERT_EQ(root.ChildCount(), 1u);
  ASSERT_NE(root.Store(), nullptr);
  EXPECT_EQ(root.Store()->FileName(), "game.kst");
  EXPECT_FALSE(root.LoadingFile());
  // The pack is named after the game file, without its folder and with .kst instead of .kwf; "ab"
  // has fewer than four characters, so only ".kst" remains.
  EXPECT_EQ(TKwDB::PackNameFor("some\\folder\\demo.kwf"), "demo.kst");
  EXPECT_EQ(TKwDB::PackNameFor("ab"), ".kst");
}

TEST(GameFile, LoadGameOpensThePackNamedAfterTheGame) {
  test::TTempFolder folder;
  test::TCurrentFolder here(folder.Path());
  folder.Write("game.kwf", Root(5, {Screen(2, "Menu")}));
  folder.Write("game.kst", test::BuildPack({{"PIC.PNG", "data"}}));
  TKwDB root;
  root.SetGameFileName("game.kwf");
  root.LoadGame();
  ASSERT_NE(root.Store(), nullptr);
  EXPECT_TRUE(root.Store()->HasStream());
  // The pack holds "PIC.PNG", and the lookup for "pic.png" finds it, so store lookups ignore case.
  EXPECT_GE(root.Store()->IndexOf("pic.png"), 0);
  EXPECT_EQ(root.ChildCount(), 1u);
}

TEST(GameFile, BrokenPackStillLoadsTheGame) {
  test::TTempFolder folder;
  test::TCurrentFolder here(folder.Path());
  folder.Write("game.kwf", Root(5, {Screen(2, "Menu")}));
  // A pack that cannot be read still leaves a store, one that finds nothing, and the game itself
  // loads.
  folder.Write("game.kst", "\xff\xff\xff\x7f broken");
  TKwDB root;
  root.SetGameFileName("game.kwf");
  root.LoadGame();
  EXPECT_EQ(root.ChildCount(), 1u);
  ASSERT_NE(root.Store(), nullptr);
  EXPECT_LT(root.Store()->IndexOf("anything"), 0);
}

}  // namespace
}  // namespace kw

namespace kw {
namespace {

// Only a file that begins with the root's record is a game; the player and
// kwdump refuse anything else before reading it.
TEST(GameFile, BeginsWithRootRecord) {
  struct TCase {
    std::string bytes;
    bool game;
    const char* what;
  };
  // Only the name's length prefix and an exact, case-sensitive "TKwDB" matter: the nine-byte
  // header with no property count still counts as a game, whereas a negative length or a name cut
  // short does not.
  const TCase cases[] = {
      {test::TRecordBuilder("TKwDB", 0), true, "an empty root"},
      {Root(5, {Screen(2, "S")}), true, "a root with a screen"},
      {std::string(test::TRecordBuilder("TKwDB", 0)).substr(0, 9), true, "the header alone"},
      {test::TRecordBuilder("TKwScreen", 5).Base(2, "S"), false, "a screen record"},
      {test::TRecordBuilder("TKWDB", 0), false, "the name in another case"},
      {test::TRecordBuilder("TKwDBX", 0), false, "a longer name"},
      {std::string("\x05\x00\x00\x00TKw", 8), false, "cut in the name"},
      {std::string("\xFF\xFF\xFF\xFFTKwDB", 9), false, "a negative count"},
      {"KSTP\x01\x00\x00\x00", false, "a pack's bytes"},
      {"", false, "nothing"},
  };
  for (const TCase& c : cases) EXPECT_EQ(BeginsWithRootRecord(c.bytes), c.game) << c.what;

  test::TTempFolder folder;
  // The file forms read from disk; a two-byte file and a missing file are both refused.
  EXPECT_TRUE(FileBeginsWithRootRecord(folder.Write("game.kwf", Root(5))));
  EXPECT_FALSE(FileBeginsWithRootRecord(folder.Write("fonts.fnt", "KSTP\x01\x00\x00\x00 and more bytes")));
  EXPECT_FALSE(FileBeginsWithRootRecord(folder.Write("short.kwf", "\x05\x00")));
  EXPECT_FALSE(FileBeginsWithRootRecord(folder / "missing.kwf"));
}

}  // namespace
}  // namespace kw
