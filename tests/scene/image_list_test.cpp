// The image list: cell sizes from the grid, the cells drawn with their
// pictures fitted and the hovered one on top, the hit test and the hover's
// events, the zoom per tick, presses passed to the hovered image, the
// script values ELEMENTS and SELEL, and grids that are no grids.
#include <climits>
#include <string>

#include "drawn_scene_fixture.h"
#include "scene/image_list_element.h"

namespace kw::test {
namespace {

constexpr uint32_t Red = 0xFF0000FF, Green = 0xFF00FF00, Blue = 0xFFFF0000;
constexpr uint32_t Colours[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FFFF,
                                0xFFFF00FF, 0xFFFFFF00, 0xFF808080, 0xFFFFFFFF};

class ImageList : public TDrawnSceneTest {
 protected:
  TKwImList& List(const std::string& path = "S.L") { return static_cast<TKwImList&>(At(path)); }

  // Hidden images 10..(10 + count - 1), each a solid w × h picture of
  // Colours[i], with Ids "I0", "I1", ...; and list L (key 3)
  // with the given grid properties, listing them all through ELEMENTS.
  void LoadList(int count, const std::string& gridProps, int w = 10, int h = 10, const std::string& listScripts = "") {
    std::string images, keys;
    for (int i = 0; i < count; ++i) {
      const std::string name = "c" + std::to_string(i) + ".bmp";
      WritePicture(name, TBitmap32(w, h, Colours[i % 8]));
      images += ", " + ElementJson("TKwImage", 10 + i, "I" + std::to_string(i),
                                   R"("Vis": false, "imImage": ")" + name + R"(")");
      keys += std::to_string(10 + i) + ";";
    }
    LoadScene(GameJson(ElementJson("TKwImList", 3, "L", gridProps + (listScripts.empty() ? "" : ", " + listScripts)) +
                       images));
    List().SetElementsText(keys);
  }
};

struct TCellCase {
  int SizeX, SizeY, ColCount, RowCount, Space;
  int ElWidth, ElHeight;
};

TEST(ImageListCells, FollowTheGrid) {
  const TCellCase cases[] = {
      {300, 100, 3, 1, 10, 93, 100},     // the spacing between columns only
      {300, 200, 3, 2, 10, 93, 95},
      {300, 200, 0, 2, 10, 0, 0},        // no columns: no cells
      {300, 200, 3, 0, 10, 0, 0},
      {10, 10, 3, 3, 10, 0, 0},          // the spacing eats the box: never negative
      {-300, -200, 3, 2, 0, 0, 0},       // negative sizes
      {300, 200, -3, -2, 0, 0, 0},       // negative counts
      {-300, -200, -3, -2, 0, 100, 100}, // both negative: the division's sign cancels
      {INT_MAX, INT_MAX, 1, INT_MAX, INT_MAX, INT_MAX, 0},
      {INT_MIN, 10, 2, 1, 0, 0, 10},
  };
  for (const TCellCase& c : cases) {
    TKwImList list(nullptr);
    list.SetSizeX(c.SizeX);
    list.SetSizeY(c.SizeY);
    list.ColCount = c.ColCount;
    list.RowCount = c.RowCount;
    list.Space = c.Space;
    list.RecomputeCells();
    EXPECT_EQ(list.ElWidth, c.ElWidth) << c.SizeX << " in " << c.ColCount << " columns spaced " << c.Space;
    EXPECT_EQ(list.ElHeight, c.ElHeight) << c.SizeY << " in " << c.RowCount << " rows spaced " << c.Space;
  }
}

TEST_F(ImageList, WritingTheGridRecomputesTheCellsAndElWidthIsNotWritable) {
  LoadScene(GameJson(ElementJson("TKwImList", 3, "L", R"("SizeX": 300, "SizeY": 100, "ColCount": 3, "RowCount": 1, "Space": 10)")));
  EXPECT_EQ(List().ElWidth, 93);
  int error = -1;
  Run(List(), "SELF.SPACE := 0; SELF.ELWIDTH := 7;", &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(List().ElWidth, 100);
  EXPECT_EQ(List().ElHeight, 100);
}

// A 3 × 2 grid of 10 × 10 cells with 8 entries shows the first six, each
// cell filled with its picture; the other two never show.
TEST_F(ImageList, TheGridShowsTheEntriesThatFitInRowOrder) {
  LoadList(8, R"("X": 20, "Y": 30, "SizeX": 30, "SizeY": 20, "ColCount": 3, "RowCount": 2)");
  DrawScreen(Screen("S"));
  TBitmap32 expected(30, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) expected.At(x, y) = Colours[x / 10 + (y / 10) * 3];
  EXPECT_TRUE(FrameShows(20, 30, expected));
}

// f is the cell's width over the picture's, or its height over the
// picture's when the height does not fit otherwise: 0.5 for both 200 × 100
// and 100 × 200 in a 100 × 100 cell, centred in the cell.
TEST_F(ImageList, PicturesAreFittedIntoTheirCellsAboutTheCellsCentre) {
  const struct {
    int w, h;
    int left, top, drawnW, drawnH;
  } cases[] = {{200, 100, 0, 25, 100, 50}, {100, 200, 25, 0, 50, 100}, {50, 50, 0, 0, 100, 100}, {100, 100, 0, 0, 100, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    LoadList(1, R"("SizeX": 100, "SizeY": 100, "ColCount": 1, "RowCount": 1)", c.w, c.h);
    DrawScreen(Screen("S"));
    EXPECT_TRUE(FrameShows(c.left, c.top, TBitmap32(c.drawnW, c.drawnH, Red)));
  }
}

TEST_F(ImageList, TheCellsTakeTheImagesColourAngleAndEffectButNotItsPlaceOrScale) {
  LoadList(1, R"("X": 10, "Y": 10, "SizeX": 10, "SizeY": 20, "ColCount": 1, "RowCount": 1)", 20, 10);
  TKwImage& image = Image("S.I0");
  SetProp(image, "hxColor", int64_t(0x00FF00));  // red picture, green tint: black
  SetProp(image, "Angle", 90.0);
  SetProp(image, "Scale", 3.0);
  image.rX = 500;
  DrawScreen(Screen("S"));
  // Fitted by width: 10 × 5, turned a quarter about the cell's centre (15, 20).
  EXPECT_TRUE(FrameShows(12, 15, TBitmap32(5, 10, 0xFF000000)));
}

// The hovered cell is drawn in the second sweep: grown by its zoom it lies
// over its neighbours.
TEST_F(ImageList, TheHoveredCellLiesOnTop) {
  LoadList(3, R"("SizeX": 30, "SizeY": 10, "ColCount": 3, "RowCount": 1, "Scale": 3)");
  TKwImList& list = List();
  list.HitTest(0, 15, 5, 0, 0);  // the middle cell
  ASSERT_EQ(list.Hovered(), 1);
  for (int i = 0; i < 40; ++i) list.Process();
  DrawScreen(Screen("S"));
  EXPECT_EQ(Px(2, 5), Colours[1]) << "the middle cell, three times its size, covers the first";
  EXPECT_EQ(Px(27, 5), Colours[1]);
  list.HitTest(0, 5, 5, 0, 0);  // the first cell, at zoom 1 still
  device.Canvas().Clear(kBackground);
  DrawScreen(Screen("S"));
  EXPECT_EQ(Px(5, 5), Colours[0]) << "the hovered cell on top, though smaller";
  EXPECT_EQ(Px(12, 5), Colours[1]);
}

struct TPoint {
  int X, Y;
  bool Found;
  int Cell;
};

// The list at (100, 50), 300 × 100, three columns spaced 10 (cells 93 wide,
// stride 103) and two rows (45 high, stride 55), five entries.
TEST_F(ImageList, TheHitTestFindsTheListAndTheCellUnderThePoint) {
  LoadList(5, R"("X": 100, "Y": 50, "SizeX": 300, "SizeY": 100, "ColCount": 3, "RowCount": 2, "Space": 10)");
  const TPoint points[] = {
      {100, 50, true, 0},   {192, 94, true, 0},  {195, 50, true, 0},   // in the spacing: the cell to its left
      {203, 50, true, 1},   {306, 50, true, 2},  {399, 50, true, 2},   // the right edge is not in the list
      {400, 50, false, -1}, {99, 50, false, -1}, {100, 49, false, -1},
      {100, 105, true, 3},  {203, 149, true, 4}, {306, 149, true, -1},  // beyond the entries
      {100, 150, false, -1},
  };
  TKwImList& list = List();
  for (const TPoint& p : points) {
    EXPECT_EQ(list.HitTest(0, p.X, p.Y, 0, 0) == &list, p.Found) << "(" << p.X << ", " << p.Y << ")";
    EXPECT_EQ(list.Hovered(), p.Cell) << "(" << p.X << ", " << p.Y << ")";
  }
  list.HitTest(0, 100, 50, 0, 0);
  EXPECT_EQ(list.HitTest(1, 500, 500, 0, 0), nullptr) << "another layer";
  EXPECT_EQ(list.Hovered(), 0) << "another layer leaves the hover alone";
  list.Vis = 0;
  list.MousedVis = 0;
  EXPECT_EQ(list.HitTest(0, 100, 50, 0, 0), &list) << "visibility plays no part";
}

// The pixels the division leaves right of the last column and below the
// last row belong to no cell; a grid without extent has no cells.
TEST_F(ImageList, MarginsAndGridsWithoutExtentHoverNothing) {
  const struct {
    const char* grid;
    int x, y;
    bool found;
    int cell;
  } cases[] = {
      {R"("SizeX": 302, "SizeY": 10, "ColCount": 3, "RowCount": 2)", 301, 0, true, -1},
      {R"("SizeX": 30, "SizeY": 21, "ColCount": 3, "RowCount": 2)", 0, 20, true, -1},
      {R"("SizeX": 30, "SizeY": 20, "ColCount": 3, "RowCount": 2)", 0, 10, true, 3},
      {R"("SizeX": 30, "SizeY": 20, "ColCount": 0, "RowCount": 2)", 5, 5, true, -1},
      {R"("SizeX": 30, "SizeY": 20, "ColCount": 3, "RowCount": 2, "Space": -30)", 5, 5, true, -1},
      {R"("SizeX": 3, "SizeY": 2, "ColCount": 30, "RowCount": 20)", 1, 1, true, -1},
      {R"("SizeX": -30, "SizeY": -20, "ColCount": -3, "RowCount": -2)", -5, -5, false, -1},
      {R"("SizeX": -30, "SizeY": -20, "ColCount": -3, "RowCount": -2)", 0, 0, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grid);
    LoadList(8, c.grid);
    TKwImList& list = List();
    EXPECT_EQ(list.HitTest(0, c.x, c.y, 0, 0) == &list, c.found);
    EXPECT_EQ(list.Hovered(), c.cell);
    DrawScreen(Screen("S"));
  }
}

TEST_F(ImageList, HugeGridsDrawTheirFewEntriesAtOnce) {
  LoadList(2, R"("SizeX": 10, "SizeY": 2147483647, "ColCount": 1, "RowCount": 2147483647)");
  EXPECT_EQ(List().ElHeight, 1);
  DrawScreen(Screen("S"));
  EXPECT_EQ(List().HitTest(0, 5, 1, 0, 0), &List());
  EXPECT_EQ(List().Hovered(), 1);
  LoadList(2, R"("SizeX": 2147483647, "SizeY": 2147483647, "ColCount": 2147483647, "RowCount": 2147483647, "X": 1000000000)");
  DrawScreen(Screen("S"));
  EXPECT_EQ(ChangedPixels(), 0);
}

// exMouseOut for the cell left, exMouseIn for the cell entered, each with
// the root's after it; nothing while the hover stays in its cell or when
// the shell enters or leaves the list itself.
TEST_F(ImageList, TheHoverRaisesTheListsEventsAsItMovesBetweenCells) {
  LoadList(2, R"("SizeX": 20, "SizeY": 10, "ColCount": 2, "RowCount": 1)", 10, 10,
           R"("exMouseIn": "KWDB.TAG := KWDB.TAG + 'in' + INTTOSTR(SELEL.KEY) + ' ';")");
  root->Script(esMouseIn).Set("KWDB.TAG := KWDB.TAG + 'root ';");
  TKwImList& list = List();
  list.MouseIn();
  list.HitTest(0, 2, 2, 0, 0);
  list.HitTest(0, 8, 8, 0, 0);
  list.HitTest(0, 12, 2, 0, 0);
  list.HitTest(0, 40, 2, 0, 0);
  list.MouseOut();
  EXPECT_EQ(root->Tag, "in10 root in11 root ");
  root->Tag.clear();
  list.Script(esMouseOut).Set("KWDB.TAG := KWDB.TAG + 'out' + INTTOSTR(SELEL.KEY) + ' ';");
  list.HitTest(0, 2, 2, 0, 0);
  list.HitTest(0, 12, 2, 0, 0);
  EXPECT_EQ(root->Tag, "in10 root out10 in11 root ") << "exMouseOut runs before the hover moves";
}

TEST_F(ImageList, APressGoesToTheHoveredImageThenToTheList) {
  LoadList(2, R"("SizeX": 20, "SizeY": 10, "ColCount": 2, "RowCount": 1)", 10, 10,
           R"("exMouseDown": "KWDB.TAG := KWDB.TAG + 'list ';")");
  Image("S.I1").Script(esMouseDown).Set("KWDB.TAG := KWDB.TAG + SELF.ID + ' ';");
  TKwImList& list = List();
  list.MouseDown();
  EXPECT_EQ(root->Tag, "") << "nothing while no cell is hovered";
  list.HitTest(0, 2, 2, 0, 0);
  list.MouseDown();
  list.HitTest(0, 12, 2, 0, 0);
  list.MouseDown();
  EXPECT_EQ(root->Tag, "list I1 list ");
}

// Scale 1.2: the hovered cell grows by 0.05 a tick until it reaches 1.2;
// left, it shrinks by 0.1 a tick and ends at exactly 1.
TEST_F(ImageList, TheZoomGrowsWhileHoveredAndSettlesAtExactlyOne) {
  LoadList(2, R"("SizeX": 20, "SizeY": 10, "ColCount": 2, "RowCount": 1, "Scale": 1.2)");
  TKwImList& list = List();
  list.HitTest(0, 2, 2, 0, 0);
  const double growing[] = {1.05, 1.1, 1.15, 1.2, 1.2, 1.2};
  for (double want : growing) {
    list.Process();
    EXPECT_NEAR(list.Entries()[0].Zoom, want, 1e-9);
    EXPECT_EQ(list.Entries()[1].Zoom, 1.0);
  }
  list.HitTest(0, 12, 2, 0, 0);
  const double shrinking[] = {1.1, 1.0, 1.0, 1.0};
  for (double want : shrinking) {
    list.Process();
    EXPECT_NEAR(list.Entries()[0].Zoom, want, 1e-9);
  }
  EXPECT_EQ(list.Entries()[0].Zoom, 1.0) << "exactly";
  EXPECT_GT(list.Entries()[1].Zoom, 1.0);
}

TEST_F(ImageList, ProcessRunsNeitherTheListsScriptNorItsChildren) {
  LoadScene(GameJson(ElementJson("TKwImList", 3, "L", R"("exProcess": "KWDB.TAG := 'ran';")")));
  List().Process();
  EXPECT_EQ(root->Tag, "");
}

TEST_F(ImageList, ElementsListsTheKeysAndRebuildsTheList) {
  LoadList(3, R"("SizeX": 30, "SizeY": 10, "ColCount": 3, "RowCount": 1)");
  int error = -1;
  const TVarList left = Run(List(), "A := SELF.ELEMENTS; SELF.ELEMENTS := ' 12 ;x;;10;99;2;3;+11;12'; B := SELF.ELEMENTS;", &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Var(left, "A").ToString(), "10;11;12;");
  EXPECT_EQ(Var(left, "B").ToString(), "12;10;11;12;") << "numbers naming image elements, in order, repeats kept";
  Run(List(), "SELF.ELEMENTS := ''; C := SELF.ELEMENTS;", &error);
  EXPECT_EQ(List().Entries().size(), 0u);
}

TEST_F(ImageList, SelElIsTheHoveredImageOrTheByteZero) {
  LoadList(2, R"("SizeX": 20, "SizeY": 10, "ColCount": 2, "RowCount": 1)");
  TValue v;
  ASSERT_TRUE(List().GetValue("SELEL", v));
  EXPECT_EQ(v.kind, TValueKind::Byte);
  EXPECT_EQ(v.ToString(), "0");
  List().HitTest(0, 12, 2, 0, 0);
  ASSERT_TRUE(List().GetValue("SELEL", v));
  EXPECT_EQ(ElementFromHandle(v.Handle()), &Image("S.I1"));
}

// Removing entries keeps the hover on its cell, which now shows the next
// image; a cell left beyond the list is hovered no more.
TEST_F(ImageList, RemovingEntriesKeepsTheHoverWithinTheList) {
  LoadList(3, R"("SizeX": 30, "SizeY": 10, "ColCount": 3, "RowCount": 1)");
  TKwImList& list = List();
  list.HitTest(0, 12, 2, 0, 0);
  EXPECT_TRUE(list.Remove(Image("S.I1")));
  EXPECT_EQ(list.Hovered(), 1);
  EXPECT_EQ(list.ImageAt(1), &Image("S.I2"));
  EXPECT_TRUE(list.RemoveById("I2"));
  EXPECT_EQ(list.Hovered(), -1);
  EXPECT_FALSE(list.RemoveById("i0")) << "Ids compare exactly";
  EXPECT_EQ(list.ElementsText(), "10;");
}

}  // namespace
}  // namespace kw::test
