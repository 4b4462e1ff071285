// Progress of levels: the totals and kept visibilities of ZarelLevProg, the
// points found and the progress display of ZarelGIProg, the map's sum of
// ZarelMapProg.
#include "helpers_fixture.h"

namespace kw::test {
namespace {

// Level screen S: a crystal (3), a box of four things to find (4), an act
// (5, shown), a logic puzzle (10, hidden), a room with a hidden act, a
// shown act and a shown puzzle (5 + 5 + 10), a hidden room with a shown act
// (5), and a text tagged ACT, which is no image and counts nothing.
std::string Level() {
  std::string things;
  for (int i = 0; i < 4; ++i) things += (i ? ", " : "") + Img(20 + i, "T" + std::to_string(i), 10, 10 * i, 0);
  return Img(10, "Krist", 10, 0, 0) + ", " + Img(11, "Box", 0, 0, 0, R"("Tag": "FIND")", things) + ", " +
         Img(12, "Door", 10, 0, 0, R"("Tag": "ACT")") + ", " + Img(13, "Safe", 10, 0, 0, R"("Tag": "LOG", "Vis": false)") +
         ", " +
         Img(14, "Room", 0, 0, 0, "",
             Img(30, "Lamp", 10, 0, 0, R"("Tag": "ACT", "Vis": false)") + ", " +
                 Img(31, "Bell", 10, 0, 0, R"("Tag": "ACT")") + ", " + Img(32, "Lock", 10, 0, 0, R"("Tag": "LOG")")) +
         ", " + Img(15, "Attic", 0, 0, 0, R"("Vis": false)", Img(33, "Rope", 10, 0, 0, R"("Tag": "ACT")")) + ", " +
         ElementJson("TKwText", 16, "Note", R"("Tag": "ACT")");
}

using ProgressHelpers = THelperTest;

TEST_F(ProgressHelpers, LevProgTotalsTheLevelAndKeepsVisibilities) {
  Build(Level());
  Call("ZARELLEVPROG(KWDB.S);");
  TKwElement& s = At("S");
  EXPECT_EQ(Int("S", "ENDCN"), 3 + 4 + 5 + 10 + 5 + 5 + 10 + 5);
  EXPECT_EQ(Int("S", "ENDAN"), 0);
  struct {
    const char* Name;
    bool Shown;
  } const kept[] = {{"A[1]", true}, {"LG[1]", false}, {"A[2]", false}, {"A[3]", true}, {"LG[2]", true}, {"A[4]", false}};
  for (const auto& k : kept) {
    bool b = !k.Shown;
    ASSERT_GE(s.Vars.IndexOf(k.Name), 0) << k.Name;
    EXPECT_TRUE(Var(s.Vars, k.Name).ToBoolean(b));
    EXPECT_EQ(b, k.Shown) << k.Name;
  }
  EXPECT_LT(s.Vars.IndexOf("A[5]"), 0);
  // Called again it counts the same and keeps one variable of each name.
  const int before = s.Vars.Count();
  Call("ZARELLEVPROG(KWDB.S);");
  EXPECT_EQ(Int("S", "ENDCN"), 47);
  EXPECT_EQ(s.Vars.Count(), before);
}

TEST_F(ProgressHelpers, LevProgWantsAScreen) {
  Build(Level());
  Call("ZARELLEVPROG(KWDB.S.KRIST); ZARELLEVPROG(KWDB); ZARELLEVPROG(2); ZARELLEVPROG;");
  EXPECT_LT(At("S").Vars.IndexOf("ENDCN"), 0);
  EXPECT_LT(At("S.Krist").Vars.IndexOf("ENDCN"), 0);
}

// The game interface G on screen GI: its sibling values SCR (the level),
// the progress animation PRAN (one key of ten frames, standing at frame 7),
// the bar PRB and the finish mark PRF.
std::string Interface() {
  return ElementJson("TKwScreen", 40, "GI", R"("exInit": "SCR := KWDB.S;")",
                     Img(41, "G", 10, 0, 0) + ", " +
                         ElementJson("TKwAnim", 42, "PRAN", R"("Vis": false)",
                                     ElementJson("TKwAnKey", 45, "K", R"("Count": 9)")) +
                         ", " + Img(43, "PRB", 10, 0, 0) + ", " + Img(44, "PRF", 10, 0, 0, R"("Vis": false)"));
}

TEST_F(ProgressHelpers, GIProgCountsWhatIsFoundAndDrivesTheDisplay) {
  Build(Level(), Interface());
  Call("KWDB.GI.PRAN.POS := 7; ZARELLEVPROG(KWDB.S); ZARELGIPROG(KWDB.GI.G);");
  EXPECT_EQ(Int("S", "ENDAN"), 0);
  EXPECT_EQ(Int("GI.PRAN", "POS"), 7) << "nothing found: the animation is not started";
  EXPECT_EQ(Int("GI.PRB", "VIS"), 1);

  // The crystal taken, two things found, the door opened (hidden), the
  // lamp lit (shown): 3 + 2 + 5 + 5.
  Call("KWDB.S.KRIST.VIS := 0; KWDB.S.BOX.T0.VIS := 0; KWDB.S.BOX.T3.VIS := 0; KWDB.S.DOOR.VIS := 0;"
       "KWDB.S.ROOM.LAMP.VIS := 1; ZARELGIPROG(KWDB.GI.G);");
  EXPECT_EQ(Int("S", "ENDAN"), 15);
  EXPECT_EQ(Int("GI.PRAN", "POS"), 0);
  EXPECT_NE(Int("GI.PRAN", "ACTIVE"), 0);
  EXPECT_NE(Int("GI.PRAN", "VIS"), 0);
  EXPECT_EQ(Int("GI.PRB", "VIS"), 1);
  EXPECT_EQ(Int("GI.PRF", "VIS"), 0);

  // The same count again does not start the animation over.
  Call("KWDB.GI.PRAN.POS := 4; ZARELGIPROG(KWDB.GI.G);");
  EXPECT_EQ(Int("GI.PRAN", "POS"), 4);

  // Everything found: the bar goes, the finish mark shows.
  Call("KWDB.S.ENDCN := 15; ZARELGIPROG(KWDB.GI.G);");
  EXPECT_EQ(Int("GI.PRB", "VIS"), 0);
  EXPECT_EQ(Int("GI.PRF", "VIS"), 1);
}

TEST_F(ProgressHelpers, GIProgWithoutACountedLevelDoesNothing) {
  Build(Level(), Interface());
  Call("ZARELGIPROG(KWDB.GI.G);");  // ENDCN not counted yet
  EXPECT_EQ(Int("GI.PRB", "VIS"), 1);
  EXPECT_LT(At("S").Vars.IndexOf("ENDAN"), 0);
  Call("KWDB.GI.SCR := 5; ZARELGIPROG(KWDB.GI.G); ZARELGIPROG(KWDB.GI);");
}

TEST_F(ProgressHelpers, MapProgSumsTheLevelsButNotTheirPuzzles) {
  const std::string levels =
      ElementJson("TKwScreen", 50, "Level1", R"("exInit": "ENDCN := 40; ENDAN := 10;")") + ", " +
      ElementJson("TKwScreen", 51, "level2", R"("exInit": "ENDCN := 60; ENDAN := 40;")") + ", " +
      ElementJson("TKwScreen", 52, "Level2Log", R"("exInit": "ENDCN := 100; ENDAN := 0;")") + ", " +
      ElementJson("TKwScreen", 53, "Level3") + ", " +
      ElementJson("TKwScreen", 54, "Map", "", Img(55, "Bar", 10, 0, 0, R"("ScaleX": 0.25)"));
  Build("", levels);
  Call("ZARELMAPPROG(KWDB.MAP.BAR);");
  EXPECT_DOUBLE_EQ(static_cast<double>(Image("Map.Bar").ScaleX), 0.5);
  Call("ZARELMAPPROG(KWDB.MAP);");  // a screen: ignored
  EXPECT_DOUBLE_EQ(static_cast<double>(Image("Map.Bar").ScaleX), 0.5);
}

TEST_F(ProgressHelpers, MapProgWithoutTotalsLeavesTheBar) {
  Build("", ElementJson("TKwScreen", 53, "Level3") + ", " +
                ElementJson("TKwScreen", 54, "Map", "", Img(55, "Bar", 10, 0, 0, R"("ScaleX": 0.25)")));
  Call("ZARELMAPPROG(KWDB.MAP.BAR);");
  EXPECT_DOUBLE_EQ(static_cast<double>(Image("Map.Bar").ScaleX), 0.25);
}

}  // namespace
}  // namespace kw::test
