// Screens and embedded screens: the background and exRender, screens that
// work while invisible, finding the embedded screen and widening the layer
// range, aligned drawing and hit-testing, modal catching, the events that
// pass through (Show twice, Process, Init, InitPr, Update, LoadResources),
// and a screen that embeds itself.
#include "drawn_scene_fixture.h"

namespace kw::test {
namespace {

using ScreenElement = TDrawnSceneTest;

constexpr uint32_t Green = 0xFF00FF00;

TKwExScreen& Embedded(TKwElement& e) { return static_cast<TKwExScreen&>(e); }

// A shape of `size` × `size` at (x, y) in `layer`: a box the pointer hits,
// fully transparent so that it draws nothing.
std::string Box(int key, const std::string& id, int x, int y, int size, int layer = 0) {
  return ElementJson("TKwShape", key, id,
                     R"("hxTrans": 0, "rX": )" + std::to_string(x) + R"(, "rY": )" + std::to_string(y) + R"(, "SizeX": )" +
                         std::to_string(size) + R"(, "SizeY": )" + std::to_string(size) + R"(, "Order": )" +
                         std::to_string(layer));
}

TEST_F(ScreenElement, TheBackgroundDrawsInTheScreensLayerAtTheOffsetInTheTint) {
  const TBitmap32 back = PatternPicture(4, 2);
  WritePicture("back.bmp", back, 24);
  WritePicture("dot.bmp", TBitmap32(1, 1, Green));
  LoadScene(GameJson(ElementJson("TKwImage", 3, "Dot", R"("imImage": "dot.bmp", "Order": 1)"),
                     R"("ImBack": "back.bmp", "SizeX": 800, "SizeY": 600, "X": 100, "exRender": "KWDB.TAG := KWDB.TAG + 'r';")"));
  TKwScreen& screen = Screen("S");
  screen.Render(0, 0xFFFFFFFF, 10, 20, false);
  EXPECT_TRUE(FrameShows(10, 20, back)) << "top-left at the offset, not moved by X";
  EXPECT_EQ(root->Tag, "r");
  EXPECT_EQ(screen.SizeX, 4) << "the background's size, once it is loaded";
  EXPECT_EQ(screen.SizeY, 2);

  // Another layer: the children (offset by X), no background, no exRender.
  device.Canvas().Clear(kBackground);
  screen.Render(1, 0xFFFFFFFF, 10, 20, false);
  EXPECT_TRUE(FrameShows(110, 20, TBitmap32(1, 1, Green)));
  EXPECT_EQ(root->Tag, "r");

  device.Canvas().Clear(kBackground);
  screen.Render(0, 0xFF00FF00, 0, 0, false);
  TBitmap32 green = back;
  for (uint32_t& p : green.Pixels) p &= 0xFF00FF00u;
  EXPECT_TRUE(FrameShows(0, 0, green)) << "drawn in the tint";
}

TEST_F(ScreenElement, AMissingBackgroundDrawsNothingAndKeepsTheSize) {
  LoadScene(GameJson("", R"("ImBack": "none.bmp", "SizeX": 800, "SizeY": 600)"));
  TKwScreen& screen = Screen("S");
  DrawScreen(screen);
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(screen.GetSizeX(), 800);
  EXPECT_EQ(screen.GetSizeY(), 600);
  EXPECT_EQ(screen.ImBack(), "NONE.BMP");
}

TEST_F(ScreenElement, AnInvisibleScreenIsStillProcessedAndHit) {
  LoadScene(GameJson(Box(3, "B", 0, 0, 10), R"("Vis": false, "exProcess": "KWDB.TAG := KWDB.TAG + 'p';")"));
  TKwScreen& screen = Screen("S");
  screen.Process();
  EXPECT_EQ(root->Tag, "p");
  EXPECT_EQ(screen.HitTest(0, 5, 5, 0, 0), &At("S.B"));
}

// Dialog D (key 7) has boxes in layers 3 and -2; screen S embeds it.
std::string DialogGame(const std::string& embedProps, const std::string& dialogProps = "",
                       const std::string& dialogChildren = "") {
  const std::string dialog = ElementJson("TKwScreen", 7, "D", dialogProps,
                                         dialogChildren.empty() ? Box(8, "Up", 0, 0, 10, 3) + ", " +
                                                                      Box(9, "Down", 0, 0, 10, -2)
                                                                : dialogChildren);
  return GameJson(ElementJson("TKwExScreen", 4, "E", embedProps) + ", " +
                      ElementJson("TKwImage", 5, "NotAScreen", R"("Order": 0)"),
                  "", "", dialog);
}

TEST_F(ScreenElement, TheEmbeddedScreenIsFoundAmongTheRootsScreensAndWidensTheLayers) {
  LoadScene(DialogGame(R"("obScreen": 7)"));
  TKwExScreen& e = Embedded(At("S.E"));
  TKwScreen& s = Screen("S");
  EXPECT_EQ(e.MinOrder(), 0);
  EXPECT_EQ(s.MaxOrder(), 0);
  EXPECT_EQ(e.ReferencedScreen(), &Screen("D"));
  EXPECT_EQ(e.MinOrder(), -2);
  EXPECT_EQ(e.MaxOrder(), 3);
  EXPECT_EQ(e.Order(), 0) << "Order keeps its value";
  EXPECT_EQ(s.MinOrder(), -2) << "the holding screen's passes reach it";
  EXPECT_EQ(s.MaxOrder(), 3);

  // Keys of elements that are not the root's screens name nothing.
  SetProp(e, "obScreen", int64_t(5));
  EXPECT_EQ(e.ReferencedScreen(), nullptr);
  SetProp(e, "obScreen", int64_t(2));
  EXPECT_EQ(e.ReferencedScreen(), &s) << "writing obScreen forgets the screen found";
}

TEST_F(ScreenElement, AnEmbeddingThatNamesNoScreenDrawsAndCatchesNothingOfOne) {
  WritePicture("back.bmp", TBitmap32(4, 4, Green), 24);
  LoadScene(DialogGame(R"("obScreen": 99, "Modal": true)", R"("ImBack": "back.bmp")"));
  TKwExScreen& e = Embedded(At("S.E"));
  DrawScreen(Screen("S"));
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(e.GetSizeX(), 0);
  EXPECT_EQ(e.GetSizeY(), 0);
  EXPECT_EQ(e.HitTest(0, 1, 1, 0, 0), &e) << "a modal one still catches the pointer in its layer";
  EXPECT_EQ(e.HitTest(1, 1, 1, 0, 0), nullptr);
  e.Show();
  e.Process();
  e.Init();
  e.InitPr();
  e.Update();
}

struct TAlignCase {
  const char* Name;
  int PosHor, PosVert;
  int Left, Top;  // where the 400 × 4 background is drawn
};

void PrintTo(const TAlignCase& c, std::ostream* os) { *os << c.Name; }

class EmbeddedAlignment : public TDrawnSceneTest, public ::testing::WithParamInterface<TAlignCase> {};

// The screen is drawn at the aligned position and, by our rule, hit where
// it is drawn.
TEST_P(EmbeddedAlignment, TheScreenIsDrawnAndHitAtTheAlignedPosition) {
  const TAlignCase& c = GetParam();
  WritePicture("back.bmp", TBitmap32(400, 4, Green), 24);
  LoadScene(DialogGame(R"("obScreen": 7, "X": 512, "Y": 100, "PosHor": )" + std::to_string(c.PosHor) +
                           R"(, "PosVert": )" + std::to_string(c.PosVert),
                       R"("ImBack": "back.bmp", "Order": -1)", Box(8, "Button", 5, 1, 2)));
  TKwExScreen& e = Embedded(At("S.E"));
  DrawScreen(Screen("S"));
  EXPECT_TRUE(FrameShows(c.Left, c.Top, TBitmap32(400, 4, Green)));
  EXPECT_EQ(e.GetAbsX(), c.Left);
  EXPECT_EQ(e.GetAbsY(), c.Top);
  EXPECT_EQ(e.GetSizeX(), 400);
  EXPECT_EQ(Screen("S").HitTest(0, c.Left + 6, c.Top + 2, 0, 0), &At("D.Button"));
  EXPECT_EQ(Screen("S").HitTest(0, c.Left + 4, c.Top + 2, 0, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmbeddedAlignment,
                         ::testing::Values(TAlignCase{"left top", phLeft, pvTop, 512, 100},
                                           TAlignCase{"centred, 400 wide at 512: from 312", phCenter, pvCenter, 312, 98},
                                           TAlignCase{"right bottom", phRight, pvBottom, 112, 96}));

// The pointer's search: layers from the game's highest down, the first hit
// ends it. A modal embedding takes every point that nothing above it and
// nothing of its screen takes; what comes before it in its layer and
// everything below its layer are never reached.
TEST_F(ScreenElement, AModalEmbeddingCatchesThePointerInItsLayer) {
  const std::string children = Box(3, "Before", 0, 0, 1000, 0) + ", " + Box(4, "Neg", 0, 0, 1000, -1) + ", " +
                               ElementJson("TKwExScreen", 5, "E", R"("obScreen": 7, "Modal": true)") + ", " +
                               Box(6, "After", 50, 50, 10, 0) + ", " + Box(10, "High", 200, 200, 10, 1);
  LoadScene(GameJson(children, "", "", ElementJson("TKwScreen", 7, "D", "", Box(8, "Inner", 100, 100, 10))));
  auto pointer = [&](int32_t x, int32_t y) -> TKwElement* {
    for (int32_t layer = root->MaxOrder(); layer >= root->MinOrder(); --layer)
      if (TKwElement* hit = Screen("S").HitTest(layer, x, y, 0, 0)) return hit;
    return nullptr;
  };
  EXPECT_EQ(pointer(205, 205), &At("S.High"));
  EXPECT_EQ(pointer(55, 55), &At("S.After"));
  EXPECT_EQ(pointer(105, 105), &At("D.Inner"));
  EXPECT_EQ(pointer(500, 500), &At("S.E"));
  EXPECT_EQ(pointer(1, 1), &At("S.E"));
  // Without Modal the pointer falls through to the earlier and lower ones.
  Embedded(At("S.E")).Modal = 0;
  EXPECT_EQ(pointer(500, 500), &At("S.Before"));
}

constexpr const char* kTrace = R"("exShow": "KWDB.TAG := KWDB.TAG + 'e';", "exProcess": "KWDB.TAG := KWDB.TAG + 'p';",
  "exInit": "KWDB.TAG := KWDB.TAG + 'i';", "exUpdate": "KWDB.TAG := KWDB.TAG + 'u';")";
constexpr const char* kDialogTrace = R"("exShow": "KWDB.TAG := KWDB.TAG + 'D';", "exProcess": "KWDB.TAG := KWDB.TAG + 'P';",
  "exInit": "KWDB.TAG := KWDB.TAG + 'I';", "exUpdate": "KWDB.TAG := KWDB.TAG + 'U';")";

// Made visible, the embedding shows its screen, itself, and its screen
// once more; made invisible, nothing runs.
TEST_F(ScreenElement, MakingAnEmbeddingVisibleShowsItsScreenTwice) {
  LoadScene(DialogGame(R"("obScreen": 7, "Vis": false, )" + std::string(kTrace), kDialogTrace));
  TKwExScreen& e = Embedded(At("S.E"));
  SetProp(e, "Vis", int64_t(1));
  EXPECT_EQ(root->Tag, "DeD");
  SetProp(e, "Vis", int64_t(1));
  EXPECT_EQ(root->Tag, "DeD") << "no change, nothing runs";
  SetProp(e, "Vis", int64_t(0));
  EXPECT_EQ(root->Tag, "DeD");
  root->Tag.clear();
  e.Show();
  EXPECT_EQ(root->Tag, "De");
}

TEST_F(ScreenElement, EventsPassThroughToTheEmbeddedScreenFirst) {
  LoadScene(DialogGame(R"("obScreen": 7, )" + std::string(kTrace), kDialogTrace));
  TKwExScreen& e = Embedded(At("S.E"));
  const struct {
    const char* name;
    void (*run)(TKwExScreen&);
    const char* trace;
  } cases[] = {
      {"Process", [](TKwExScreen& x) { x.Process(); }, "Pp"},
      {"Process without Processing", [](TKwExScreen& x) { x.Processing = 0; x.Process(); x.Processing = 1; }, "p"},
      {"Process while hidden", [](TKwExScreen& x) { x.Vis = 0; x.Process(); x.Vis = 1; }, ""},
      {"Update", [](TKwExScreen& x) { x.Update(); }, "Uu"},
      {"Init", [](TKwExScreen& x) { x.Init(); }, "Ii"},
      {"Init again", [](TKwExScreen& x) { x.Init(); }, ""},
      {"InitPr", [](TKwExScreen& x) { x.InitPr(); }, "Ii"},
      {"InitPr again", [](TKwExScreen& x) { x.InitPr(); }, "Ii"},
  };
  for (const auto& c : cases) {
    root->Tag.clear();
    c.run(e);
    EXPECT_EQ(root->Tag, c.trace) << c.name;
  }
}

TEST_F(ScreenElement, LoadResourcesTakesTheEmbeddedScreenAfterTheElement) {
  LoadScene(DialogGame(R"("obScreen": 7)"));
  TKwExScreen& e = Embedded(At("S.E"));
  TKwScreen& dialog = Screen("D");
  e.Loaded = true;
  e.LoadResources();
  EXPECT_FALSE(dialog.Loaded) << "a loaded embedding takes nothing";
  e.Loaded = false;
  e.LoadResources();
  EXPECT_TRUE(dialog.Loaded);
  EXPECT_TRUE(At("D.Up").Loaded);
  root->ClearLoaded();
  DrawScreen(Screen("S"));
  EXPECT_TRUE(dialog.Loaded) << "drawing the holding screen loads the embedded one";
}

// A screen that embeds itself is entered once more through the embedding,
// and no further.
TEST_F(ScreenElement, AScreenThatEmbedsItselfIsEnteredOnlyOnce) {
  LoadScene(GameJson(ElementJson("TKwExScreen", 4, "E", R"("obScreen": 2, "Modal": true, )" + std::string(kTrace)),
                     kDialogTrace));
  TKwScreen& s = Screen("S");
  s.Show();
  EXPECT_EQ(root->Tag, "DDee");
  root->Tag.clear();
  s.Process();
  EXPECT_EQ(root->Tag, "PPpp");
  root->Tag.clear();
  s.InitPr();
  EXPECT_EQ(root->Tag, "IIii");
  DrawScreen(s);
  EXPECT_EQ(s.HitTest(0, 5, 5, 0, 0), &At("S.E"));
  s.Update();
  s.LoadResources();
}

}  // namespace
}  // namespace kw::test
