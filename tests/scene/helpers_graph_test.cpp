// The untangling puzzles: the segment-crossing test on hand-made segments
// and graphs, the drawing of the bands, the update's marks, and the held
// drags that move the nodes.
#include <cmath>

#include "drawn_scene_fixture.h"
#include "scene/game_helpers.h"

namespace kw::test {
namespace {

struct TCrossCase {
  const char* Name;
  TGraphPoint P1, P2, Q1, Q2;
  bool Cross;
};

void PrintTo(const TCrossCase& c, std::ostream* os) { *os << c.Name; }

class SegmentCrossing : public ::testing::TestWithParam<TCrossCase> {};

TEST_P(SegmentCrossing, AnswersBothWays) {
  const TCrossCase& c = GetParam();
  EXPECT_EQ(SegmentsCross(c.P1, c.P2, c.Q1, c.Q2), c.Cross);
  EXPECT_EQ(SegmentsCross(c.Q1, c.Q2, c.P1, c.P2), c.Cross);
  EXPECT_EQ(SegmentsCross(c.P2, c.P1, c.Q2, c.Q1), c.Cross);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentCrossing,
    ::testing::Values(TCrossCase{"X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
                      TCrossCase{"SharedEnd", {0, 0}, {10, 10}, {10, 10}, {20, 0}, false},
                      TCrossCase{"SharedEndCollinear", {0, 0}, {10, 0}, {10, 0}, {20, 0}, false},
                      TCrossCase{"EndOnTheMiddle", {0, 0}, {10, 0}, {5, 0}, {5, 8}, true},
                      TCrossCase{"Parallel", {0, 0}, {10, 0}, {0, 3}, {10, 3}, false},
                      TCrossCase{"CollinearOverlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true},
                      TCrossCase{"CollinearApart", {0, 0}, {4, 0}, {6, 0}, {9, 0}, false},
                      TCrossCase{"Apart", {0, 0}, {10, 0}, {20, -5}, {20, 5}, false},
                      TCrossCase{"ShortOfTheLine", {0, 0}, {10, 0}, {5, 1}, {5, 8}, false}));

TEST(CrossedEdges, EdgesOfACommonNodeNeverCross) {
  // A square 0-1-2-3 with both diagonals: only the diagonals cross; the
  // diagonal 0-2 meets the sides at 0 and 2 without crossing them.
  const std::vector<TGraphPoint> nodes{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<TGraphEdge> edges{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
  EXPECT_EQ(CrossedEdges(nodes, edges), (std::vector<bool>{false, false, false, false, true, true}));
  // Node 1 moved onto node 3's spot: 0-1 and 3-0 share the end point, 1-3
  // has no length, 0-2 passes through the point (0, 10)? no: it runs from
  // (0, 0) to (10, 10), and 1-2, now (0, 10)-(10, 10), shares node 2.
  const std::vector<TGraphPoint> moved{{0, 0}, {0, 10}, {10, 10}, {0, 10}};
  EXPECT_EQ(CrossedEdges(moved, edges), (std::vector<bool>{false, false, false, false, false, false}));
}

TEST(CrossedEdges, BothPuzzleGraphsHaveSeventeenEdgesOverTenNodes) {
  for (std::span<const TGraphEdge> graph : {Level6Graph(), Level4Graph()}) {
    ASSERT_EQ(graph.size(), 17u);
    for (const TGraphEdge& e : graph) {
      EXPECT_TRUE(e.A >= 0 && e.A < 10 && e.B >= 0 && e.B < 10 && e.A != e.B);
    }
  }
  // The ring of eight on a circle with the hubs inside their halves is
  // untangled.
  std::vector<TGraphPoint> nodes;
  for (int i = 0; i < 8; ++i) {
    const double a = (i + 0.5) * 3.14159265358979 / 4;
    nodes.push_back({int32_t(std::lround(200 + 150 * std::cos(a))), int32_t(std::lround(200 + 150 * std::sin(a)))});
  }
  nodes.push_back({200, 260});  // 8: near nodes 0 to 3 (the lower half)
  nodes.push_back({200, 140});  // 9: near nodes 4 to 7
  for (bool crossed : CrossedEdges(nodes, Level6Graph())) EXPECT_FALSE(crossed);
  std::swap(nodes[0], nodes[5]);
  int crossedCount = 0;
  for (bool crossed : CrossedEdges(nodes, Level6Graph())) crossedCount += crossed;
  EXPECT_GT(crossedCount, 0);
}

// A board E (key 3) whose first child (key 4) holds ten node images at the
// given positions; E keeps DT, SOLVED and CROSSED.
std::string Board(const std::vector<TGraphPoint>& at, int nodeCount = 10) {
  std::string nodes;
  for (int i = 0; i < nodeCount; ++i) {
    if (i) nodes += ", ";
    nodes += ElementJson("TKwImage", 10 + i, "N" + std::to_string(i),
                         R"("rX": )" + std::to_string(at[size_t(i)].X) + R"(, "rY": )" + std::to_string(at[size_t(i)].Y));
  }
  return ElementJson("TKwImage", 3, "E", R"("exInit": "DT := 0; SOLVED := 0; CROSSED := 0;")",
                     ElementJson("TKwImage", 4, "Nodes", "", nodes));
}

// The nodes of the ring puzzle placed untangled, then with nodes 0 and 5
// swapped; (x - 25, y - 25) so that their centres fall on the points.
std::vector<TGraphPoint> Untangled() {
  std::vector<TGraphPoint> nodes;
  for (int i = 0; i < 8; ++i) {
    const double a = (i + 0.5) * 3.14159265358979 / 4;
    nodes.push_back({int32_t(std::lround(375 + 150 * std::cos(a))), int32_t(std::lround(275 + 150 * std::sin(a)))});
  }
  nodes.push_back({375, 335});
  nodes.push_back({375, 215});
  return nodes;
}

class UntanglingHelpers : public TDrawnSceneTest {
 protected:
  void LoadBoard(const std::vector<TGraphPoint>& at, int nodeCount = 10) {
    LoadScene(GameJson(Board(at, nodeCount)));
    root->Init();
  }
  int32_t Value(const char* name) {
    int32_t v = 0;
    EXPECT_TRUE(Var(At("S.E").Vars, name).ToInteger(v)) << name;
    return v;
  }
};

TEST_F(UntanglingHelpers, TheUpdateMarksCaughtNodesAndTellsWhenSolved) {
  std::vector<TGraphPoint> nodes = Untangled();
  LoadBoard(nodes);
  Run(*root, "ZARELLEV6LOG_UPD(KWDB.S.E);");
  EXPECT_EQ(Value("SOLVED"), 1);
  EXPECT_EQ(Value("CROSSED"), 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Image("S.E.Nodes.N" + std::to_string(i)).Anim, 0);

  std::swap(nodes[0], nodes[5]);
  LoadBoard(nodes);
  Run(*root, "ZARELLEV6LOG_UPD(KWDB.S.E);");
  EXPECT_EQ(Value("SOLVED"), 0);
  EXPECT_GT(Value("CROSSED"), 0);
  EXPECT_EQ(Image("S.E.Nodes.N0").Anim, 1);
}

TEST_F(UntanglingHelpers, FewerThanTenNodesOrTheWrongArgumentDoNothing) {
  LoadBoard(Untangled(), 9);
  At("S.E").Vars.PutExisting("SOLVED", TValue::Integer(7));
  int error = -1;
  Run(*root, "ZARELLEV6LOG_UPD(KWDB.S.E); ZARELLEV4INLOG_UPD(KWDB.S.E); ZARELLEV6LOG_REND(KWDB.S.E);", &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Value("SOLVED"), 7);
  Run(*root, "ZARELLEV6LOG_UPD(3); ZARELLEV6LOG_UPD('E'); ZARELLEV6LOG_UPD; ZARELLEV4INLOG_REND(NIL);", &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(UntanglingHelpers, TheRenderDrawsGreenFreeAndRedCrossedBands) {
  // Two nodes' edges: the ring edge 0-1 runs across the frame; with node 8
  // and 9 placed so that 8-9 crosses it, both turn red.
  std::vector<TGraphPoint> nodes(10, TGraphPoint{0, 0});
  for (int i = 0; i < 10; ++i) nodes[size_t(i)] = {600 + 20 * i, 600};  // far away, in a row
  nodes[0] = {75, 75};   // centre (100, 100)
  nodes[1] = {275, 75};  // centre (300, 100)
  LoadBoard(nodes);
  Run(*root, "ZARELLEV6LOG_REND(KWDB.S.E);");
  // The middle of edge 0-1: green at half opacity over the background, then
  // the grey core added (DT 0: level 112).
  const uint32_t free = Px(200, 100);
  EXPECT_GT(ColourGreen(free), ColourRed(free));
  EXPECT_EQ(Px(200, 110), kBackground) << "the band is 6 pixels wide";

  nodes[8] = {175, 25};   // centre (200, 50)
  nodes[9] = {175, 125};  // centre (200, 150): 8-9 crosses 0-1 at (200, 100)
  LoadBoard(nodes);
  Run(*root, "ZARELLEV6LOG_REND(KWDB.S.E);");
  const uint32_t crossed = Px(150, 100);
  EXPECT_GT(ColourRed(crossed), ColourGreen(crossed));
}

TEST_F(UntanglingHelpers, TheGreyCorePulsesWithDT) {
  std::vector<TGraphPoint> nodes(10, TGraphPoint{0, 0});
  for (int i = 0; i < 10; ++i) nodes[size_t(i)] = {600 + 20 * i, 600};
  nodes[0] = {75, 75};
  nodes[1] = {275, 75};
  auto coreAt = [&](int dt) {
    LoadBoard(nodes);
    At("S.E").Vars.PutExisting("DT", TValue::Integer(dt));
    device.Canvas().Clear(0xFF000000);
    Run(*root, "ZARELLEV6LOG_REND(KWDB.S.E);");
    return ColourBlue(Px(200, 100));  // the green band has no blue: only the grey adds it
  };
  EXPECT_EQ(coreAt(0), 112u);
  EXPECT_EQ(coreAt(29), 83u);
  EXPECT_EQ(coreAt(30), 83u);
  EXPECT_EQ(coreAt(59), 112u);
  EXPECT_EQ(coreAt(75), 97u);  // 75 mod 60 = 15: 112 - 15
}

// Node images 50 × 50 on a round board 400 × 400 (key 3), each dragged by
// ZarelLev6_3 while the button is held on it.
class HeldDrag : public TDrawnSceneTest {
 protected:
  void SetUp() override {
    TDrawnSceneTest::SetUp();
    WritePicture("node.bmp", TBitmap32(50, 50, 0xFFFFFFFF));
    WritePicture("board.bmp", TBitmap32(400, 400, 0xFF808080));
  }
  void LoadNodes(const std::string& kind, const std::vector<TGraphPoint>& at) {
    std::string nodes;
    for (size_t i = 0; i < at.size(); ++i) {
      if (i) nodes += ", ";
      nodes += ElementJson("TKwImage", 10 + int(i), i == 0 ? "Held" : kind + std::to_string(i),
                           R"("imImage": "node.bmp", "rX": )" + std::to_string(at[i].X) + R"(, "rY": )" +
                               std::to_string(at[i].Y));
    }
    LoadScene(GameJson(ElementJson("TKwImage", 3, "B", R"("imImage": "board.bmp", "rX": 100, "rY": 100)", nodes)));
    At("S.B").LoadResources();
    for (const auto& child : At("S.B").Children()) child->LoadResources();
  }
  // The button held on the node "Held" with the pointer at frame (x, y).
  void HoldAt(int x, int y) {
    Shell().CursorAt = &At("S.B.Held");
    Shell().MouseIsDown = true;
    Shell().MsX = x;
    Shell().MsY = y;
  }
  TKwElement& Held() { return At("S.B.Held"); }
};

TEST_F(HeldDrag, FollowsThePointerOnlyWhileHeld) {
  LoadNodes("N", {{100, 100}});
  Shell().MsX = 400;
  Shell().MsY = 300;
  Run(*root, "ZARELLEV6_3(KWDB.S.B.HELD);");
  EXPECT_EQ(Held().rX, 100) << "the button is not held on it";
  HoldAt(400, 300);  // (300, 200) on the board
  Run(*root, "ZARELLEV6_3(KWDB.S.B.HELD);");
  EXPECT_EQ(Held().rX, 300);
  EXPECT_EQ(Held().rY, 200);
}

TEST_F(HeldDrag, StopsShortOfOtherNodesAndTheRim) {
  // A node stands at (300, 100): the whole way to (300, 130) would come
  // within 30 pixels; the helper takes the longest step that keeps 50.
  LoadNodes("N", {{100, 100}, {300, 100}});
  HoldAt(400, 230);
  Run(*root, "ZARELLEV6_3(KWDB.S.B.HELD);");
  const double dx = Held().rX - 300, dy = Held().rY - 100;
  EXPECT_GE(dx * dx + dy * dy, 2500);
  EXPECT_NE(Held().rX, 100) << "a shorter step was taken";
  // Out beyond the rim (radius 150 around (200, 200)): it stays inside.
  LoadNodes("N", {{200, 200}});
  HoldAt(100 + 390, 100 + 200);
  Run(*root, "ZARELLEV6_3(KWDB.S.B.HELD);");
  const double rx = Held().rX - 200, ry = Held().rY - 200;
  EXPECT_LT(rx * rx + ry * ry, 150.0 * 150.0);
  EXPECT_GT(Held().rX, 200);
}

TEST_F(HeldDrag, NeverComesWithin50PixelsOfAnotherNode) {
  // Drag the held node toward many targets around a crowd of nodes; after
  // every call it keeps 50 pixels from each.
  LoadNodes("N", {{120, 200}, {200, 200}, {260, 150}, {200, 280}, {150, 120}});
  for (int i = 0; i < 60; ++i) {
    HoldAt(100 + 200 + int(140 * std::cos(i * 0.7)), 100 + 200 + int(140 * std::sin(i * 1.3)));
    Run(*root, "ZARELLEV6_3(KWDB.S.B.HELD);");
    for (size_t k = 1; k < At("S.B").ChildCount(); ++k) {
      const TKwElement& other = *At("S.B").Child(k);
      const double dx = Held().rX - other.rX, dy = Held().rY - other.rY;
      ASSERT_GE(dx * dx + dy * dy, 2500) << "call " << i << ", node " << k;
    }
  }
}

TEST_F(HeldDrag, NodesOfTheSameIdDoNotBlock) {
  LoadNodes("N", {{100, 100}, {300, 200}});
  At("S.B").Child(1)->Id = "Held";
  HoldAt(400, 300);
  Run(*root, "ZARELLEV6_3(KWDB.S.B.HELD);");
  EXPECT_EQ(Held().rX, 300);
}

TEST_F(HeldDrag, BlocksSlideUpToTheirNeighboursInTheTray) {
  // ZarelLev4In_3: boxes 50 × 50 in a tray 400 × 400; a block at (200, 100)
  // stands in the way of a drag from (100, 100) to (250, 100).
  LoadNodes("N", {{100, 100}, {200, 100}});
  HoldAt(100 + 275, 100 + 125);
  Run(*root, "ZARELLEV4IN_3(KWDB.S.B.HELD);");
  EXPECT_LE(Held().rX + 50, 200) << "no overlap";
  EXPECT_GT(Held().rX, 100);
  // Out of the tray: the block stops inside it.
  LoadNodes("N", {{100, 100}});
  HoldAt(100 + 500, 100 + 125);
  Run(*root, "ZARELLEV4IN_3(KWDB.S.B.HELD);");
  EXPECT_LE(Held().rX + 50, 400);
  EXPECT_GT(Held().rX, 100);
}

}  // namespace
}  // namespace kw::test
