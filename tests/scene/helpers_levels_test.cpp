// Rules of single levels: the row of tokens (ZarelLev6InLogO) and the code
// lock, the columns of falling pieces, the lamps, the towers of Hanoi, the
// turning tiles and the pieces placed onto a prototype.
#include "helpers_fixture.h"

namespace kw::test {
namespace {

using LevelHelpers = THelperTest;

TEST_F(LevelHelpers, ATokenFadesInWithItsShadowAndSlidesToItsPlace) {
  // Row R: token A at 10, token B arriving at 200 (transparent), its
  // shadow H named by B's value S.
  Build(Img(3, "R", 0, 0, 0, "",
            Img(4, "A", 10, 10, 0) + ", " + Img(5, "B", 10, 200, 0, R"("hxTrans": 0, "exInit": "S := .H;")") + ", " +
                Img(6, "H", 10, 0, 0, R"("hxTrans": 0)")));
  Call("ZARELLEV6INLOGO(KWDB.S.R.B);");
  EXPECT_EQ(Int("S.R.B", "HXTRANS"), 25);
  EXPECT_EQ(Int("S.R.H", "HXTRANS"), 6);
  EXPECT_EQ(Image("S.R.B").rX, 183);
  for (int i = 0; i < 20; ++i) Call("ZARELLEV6INLOGO(KWDB.S.R.B);");
  EXPECT_EQ(Int("S.R.B", "HXTRANS"), 255);
  EXPECT_EQ(Int("S.R.H", "HXTRANS"), 63);
  EXPECT_EQ(Image("S.R.B").rX, 95) << "85 right of the token before it";
  // The first token's limit is 10.
  Call("KWDB.S.R.A.RX := 30; ZARELLEV6INLOGO(KWDB.S.R.A);");
  EXPECT_EQ(Image("S.R.A").rX, 13);
  Call("ZARELLEV6INLOGO(KWDB.S.R.A);");
  EXPECT_EQ(Image("S.R.A").rX, 10);
  // A shadow of opacity already 255 is left alone.
  Call("KWDB.S.R.H.HXTRANS := 200; ZARELLEV6INLOGO(KWDB.S.R.B);");
  EXPECT_EQ(Int("S.R.H", "HXTRANS"), 200);
}

TEST_F(LevelHelpers, TheCodeLockOpensForTheRightRowAndEmptiesForAWrongOne) {
  const auto lock = [](const std::string& frames) {
    std::string tokens;
    for (size_t i = 0; i < frames.size(); ++i)
      tokens += (i ? ", " : "") + Img(10 + int(i), "T" + std::to_string(i), 10, 0, 0,
                                      R"("Anim": )" + std::string(1, frames[i]) + (i == 2 ? R"(, "Vis": false)" : ""));
    return Img(3, "Lock", 0, 0, 0, R"("exInit": "CODE := '31';")", tokens);
  };
  const std::string logInterface = ElementJson("TKwScreen", 30, "LogInterface", R"("exInit": "WIN := 0;")");
  Build(lock("314"), logInterface);  // the third token is hidden: the row is 3, 1
  Call("ZARELLEV6INLOG(KWDB.S.LOCK);");
  EXPECT_EQ(Int("LogInterface", "WIN"), 1);

  Build(lock("214"), logInterface);
  Call("ZARELLEV6INLOG(KWDB.S.LOCK);");
  EXPECT_EQ(Int("LogInterface", "WIN"), 0);
  EXPECT_EQ(Int("S.Lock.T0", "VIS"), 0);
  EXPECT_EQ(Int("S.Lock.T1", "HXTRANS"), 0);

  Build(lock("3"), logInterface);  // one token of two: not judged yet
  Call("ZARELLEV6INLOG(KWDB.S.LOCK);");
  EXPECT_NE(Int("S.Lock.T0", "VIS"), 0);
  EXPECT_EQ(Int("LogInterface", "WIN"), 0);
}

// A column C (Tag "2") of three 40-pixel pieces and its drop button B2,
// on a board with COLS 4; the middle piece is marked for removal.
std::string Column(const std::string& columnProps = R"("Tag": "2", "exInit": "MOVING := 0;")") {
  return Img(3, "Board", 0, 0, 0, R"("exInit": "COLS := 4; MOVING := 0;")",
             Img(4, "C", 0, 0, 0, columnProps,
                 Img(10, "P0", 40, 0, 0) + ", " + Img(11, "P1", 40, 0, 40, R"("Tag": "DEL")") + ", " +
                     Img(12, "P2", 40, 0, 80)) +
                 ", " + Img(5, "B2", 10, 0, 0));
}

TEST_F(LevelHelpers, ARemovedPieceFadesAndIsRefilledFromTheTop) {
  Build(Column());
  Call("ZARELLEV6_1(KWDB.S.BOARD.C);");
  EXPECT_EQ(Int("S.Board.C.P1", "HXTRANS"), 205);
  EXPECT_EQ(Int("S.Board.C", "MOVING"), 1);
  EXPECT_EQ(Int("S.Board", "MOVING"), 1);
  EXPECT_EQ(Int("S.Board.B2", "VIS"), 0) << "the drop button hides while the column moves";
  int calls = 1;
  while (Int("S.Board.C", "MOVING") != 0 && calls < 100) {
    Call("ZARELLEV6_1(KWDB.S.BOARD.C);");
    ++calls;
  }
  ASSERT_LT(calls, 100);
  // Out after 6 calls (255 / 50), then it fell 40 pixels from above the top
  // in 10-pixel steps and faded in by 25s: P0 fell into the middle slot.
  EXPECT_EQ(Image("S.Board.C.P1").rY, 0);
  EXPECT_EQ(Image("S.Board.C.P0").rY, 40);
  EXPECT_EQ(Image("S.Board.C.P2").rY, 80);
  EXPECT_EQ(Int("S.Board.C.P1", "HXTRANS"), 255);
  EXPECT_EQ(Read("S.Board.C.P1", "TAG").ToString(), "");
  EXPECT_LT(Int("S.Board.C.P1", "ANIM"), 4);
  EXPECT_EQ(Int("S.Board", "MOVING"), 0);
  EXPECT_EQ(Int("S.Board.B2", "VIS"), 1);
}

TEST_F(LevelHelpers, TheBallColumnStandsStillWhileItsTrayIsHidden) {
  Build(Img(2, "Game", 0, 0, 0, R"("exInit": "COLS := 3;")", Column(R"("exInit": "MOVING := 0;")")));
  Call("KWDB.S.GAME.BOARD.VIS := 0; FENNASHAR_1(KWDB.S.GAME.BOARD.C);");
  EXPECT_EQ(Int("S.Game.Board.C.P1", "HXTRANS"), 255);
  Call("KWDB.S.GAME.BOARD.VIS := 1; FENNASHAR_1(KWDB.S.GAME.BOARD.C);");
  EXPECT_EQ(Int("S.Game.Board.C.P1", "HXTRANS"), 205);
  EXPECT_EQ(Int("S.Game.Board", "MOVING"), 1);
  for (int i = 0; i < 40; ++i) Call("FENNASHAR_1(KWDB.S.GAME.BOARD.C);");
  EXPECT_LT(Int("S.Game.Board.C.P1", "ANIM"), 3) << "colours from two levels up";
  EXPECT_EQ(Int("S.Game.Board.C", "MOVING"), 0);
}

TEST_F(LevelHelpers, LampsSwitchWithTheirNeighboursUntilAllAreOn) {
  // A 2 × 2 board of 50-pixel lamps, all off but the bottom-right one.
  Build(Img(3, "Lamps", 0, 0, 0, R"("exInit": "WIN := 0;")",
            Img(10, "L00", 50, 0, 0) + ", " + Img(11, "L10", 50, 50, 0) + ", " + Img(12, "L01", 50, 0, 50) + ", " +
                Img(13, "L11", 50, 50, 50, R"("Anim": 1)")));
  Call("ZARELLEV6_2(KWDB.S.LAMPS.L00);");
  EXPECT_EQ(Int("S.Lamps.L00", "ANIM"), 1);
  EXPECT_EQ(Int("S.Lamps.L10", "ANIM"), 1);
  EXPECT_EQ(Int("S.Lamps.L01", "ANIM"), 1);
  EXPECT_EQ(Int("S.Lamps.L11", "ANIM"), 1) << "the diagonal lamp is no neighbour";
  EXPECT_EQ(Int("S.Lamps", "WIN"), 1);
  Call("ZARELLEV6_2(KWDB.S.LAMPS.L11);");
  EXPECT_EQ(Int("S.Lamps.L00", "ANIM"), 1);
  EXPECT_EQ(Int("S.Lamps.L11", "ANIM"), 0);
  EXPECT_EQ(Int("S.Lamps.L10", "ANIM"), 0);
}

// The Hanoi board: three 10 × 50 pegs at x 0, 100, 200 (y 100), two disks
// (sizes 1 and 2, a 10- and a 40-pixel square) on the first peg.
std::string HanoiBoard() {
  std::string pegs;
  for (int i = 0; i < 3; ++i) pegs += Img(10 + i, "Peg" + std::to_string(i), 10, 100 * i, 100, R"("Tag": "PEG")") + ", ";
  // Pegs are 10 × 10 pictures stretched to 50 high.
  return Img(3, "Board", 0, 0, 0, "",
             pegs + Img(20, "Small", 10, 0, 100, R"("Tag": "1")") + ", " + Img(21, "Big", 40, -15, 110, R"("Tag": "2")"));
}
std::string HanoiScreens() {
  return ElementJson("TKwScreen", 30, "LogInterface", R"("exInit": "WIN := 0;")") + ", " +
         ElementJson("TKwScreen", 31, "Level7", "", Img(32, "HanoyLog", 10, 0, 0));
}

TEST_F(LevelHelpers, TheTowersOfHanoiArePlayedByClickingPegs) {
  Build(HanoiBoard(), HanoiScreens());
  Call("KWDB.LEVEL7.HANOYLOG.VIS := 1;");
  for (int i = 0; i < 3; ++i) Image("S.Board.Peg" + std::to_string(i)).ScaleY = 5;
  TKwElement& small = At("S.Board.Small");
  TKwElement& big = At("S.Board.Big");
  const auto click = [this](int peg) { Call("ZARELLEV7LOG(KWDB.S.BOARD.PEG" + std::to_string(peg) + ");"); };
  click(0);  // lift the small disk
  EXPECT_EQ(small.GetAbsY() + 10, 90) << "held 10 pixels above the peg";
  click(1);  // set it on peg 1
  EXPECT_EQ(small.GetAbsX(), 100);
  EXPECT_EQ(small.GetAbsY() + 10, 150) << "on the empty peg's foot";
  click(0);  // lift the big disk
  EXPECT_EQ(big.GetAbsY() + 40, 90);
  click(1);  // refused: larger onto smaller; the hand keeps it
  EXPECT_EQ(big.GetAbsY() + 40, 90);
  click(2);
  EXPECT_EQ(big.GetAbsX(), 200 + 5 - 20);
  EXPECT_EQ(Int("LogInterface", "WIN"), 0);
  click(1);
  click(2);
  EXPECT_EQ(small.GetAbsY() + 10, big.GetAbsY()) << "on top of the big disk";
  EXPECT_EQ(Int("LogInterface", "WIN"), 1);
  EXPECT_EQ(Int("Level7.HanoyLog", "VIS"), 0);
  // A click on something that is no peg does nothing.
  Call("ZARELLEV7LOG(KWDB.S.BOARD.SMALL); ZARELLEV7LOG(KWDB.S.BOARD);");
  EXPECT_EQ(small.GetAbsY() + 10, big.GetAbsY());
}

TEST_F(LevelHelpers, TilesTurnAQuarterAndWinUpright) {
  Build(Img(3, "Tiles", 0, 0, 0, "",
            Img(10, "T0", 10, 0, 0, R"("Angle": 180)") + ", " + Img(11, "T1", 10, 0, 0, R"("Angle": 0)")),
        ElementJson("TKwScreen", 30, "LogInterface", R"("exInit": "WIN := 0;")"));
  Call("ZARELLEV15LOG(KWDB.S.TILES.T0);");
  EXPECT_EQ(Image("S.Tiles.T0").Angle(), 270);
  EXPECT_EQ(Int("LogInterface", "WIN"), 0);
  Call("ZARELLEV15LOG(KWDB.S.TILES.T0);");
  EXPECT_EQ(Image("S.Tiles.T0").Angle(), 0);
  EXPECT_EQ(Int("LogInterface", "WIN"), 1);
}

// Level L: the prototype PROT (a 50-pixel square at 100, 100, frame 0),
// the finished picture END (hidden) and two pieces showing frames 0 and 1,
// which reach the game interface GI (with its counter text) through their
// value GI.
std::string Prototype() {
  return Img(3, "L", 0, 0, 0, R"("exInit": "CNN := 0; LLL := 0;")",
             Img(10, "Prot", 50, 100, 100) + ", " + Img(13, "End", 50, 0, 0, R"("Vis": false)") + ", " + Img(11, "A", 50, 0, 0, R"("exInit": "GI := KWDB.GI;")") + ", " +
                 Img(12, "B", 50, 0, 0, R"("Anim": 1, "exInit": "GI := KWDB.GI;")"));
}
std::string PrototypeScreens() {
  return ElementJson("TKwScreen", 30, "LogInterface", R"("exInit": "WIN := 0;")") + ", " +
         ElementJson("TKwScreen", 31, "GI", "", ElementJson("TKwText", 32, "Cnt", R"("Text": "0")"));
}

TEST_F(LevelHelpers, PiecesArePlacedOntoThePrototypeInTurn) {
  Build(Prototype(), PrototypeScreens());
  Call("KWDB.S.L.B.RX := 110; KWDB.S.L.B.RY := 90; ZARELLEV12LOG(KWDB.S.L.B);");
  EXPECT_NE(Int("S.L.B", "VIS"), 0) << "B shows frame 1, the prototype frame 0";
  Call("KWDB.S.L.A.RX := 121; KWDB.S.L.A.RY := 100; ZARELLEV12LOG(KWDB.S.L.A);");
  EXPECT_NE(Int("S.L.A", "VIS"), 0) << "21 pixels away";
  Call("KWDB.S.L.A.RX := 120; ZARELLEV12LOG(KWDB.S.L.A);");
  EXPECT_EQ(Int("S.L.A", "VIS"), 0);
  EXPECT_EQ(Int("S.L.Prot", "ANIM"), 1);
  EXPECT_EQ(Int("S.L.End", "VIS"), 0);
  Call("ZARELLEV12LOG(KWDB.S.L.B);");
  EXPECT_EQ(Int("S.L.B", "VIS"), 0);
  EXPECT_EQ(Int("S.L.End", "VIS"), 1);
  EXPECT_EQ(Int("LogInterface", "WIN"), 1);
}

TEST_F(LevelHelpers, TheOtherGameCountsPlacedPiecesAndWaitsWhileLocked) {
  Build(Prototype(), PrototypeScreens());
  Call("KWDB.S.L.LLL := 1; KWDB.S.L.A.RX := 100; KWDB.S.L.A.RY := 100; FENNA2LEV12LOG(KWDB.S.L.A);");
  EXPECT_NE(Int("S.L.A", "VIS"), 0);
  Call("KWDB.S.L.LLL := 0; FENNA2LEV12LOG(KWDB.S.L.A);");
  EXPECT_EQ(Int("S.L.A", "VIS"), 0);
  EXPECT_EQ(Int("S.L", "CNN"), 1);
  EXPECT_EQ(Read("GI.Cnt", "TEXT").ToString(), "1");
  Call("KWDB.S.L.B.RX := 100; KWDB.S.L.B.RY := 100; FENNA2LEV12LOG(KWDB.S.L.B);");
  EXPECT_EQ(Int("S.L", "CNN"), 2);
  EXPECT_EQ(Int("S.L.End", "VIS"), 1);
  EXPECT_EQ(Int("LogInterface", "WIN"), 0) << "only the adventure's rule wins the level";
}

}  // namespace
}  // namespace kw::test
