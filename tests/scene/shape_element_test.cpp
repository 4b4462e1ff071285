// The shape element: the box at rounded positions in its colour word and
// effect, the opacity-5 rule, the ellipse sector drawn from Par1 to Par2
// and scaled by Par3, the crop of the children (nested crops included), the
// hit test over the whole box edges included, and sizes that are no sizes.
#include <cmath>
#include <string>

#include "drawn_scene_fixture.h"
#include "scene/ellipse_sector.h"
#include "scene/shape_element.h"

namespace kw::test {
namespace {

constexpr uint32_t Red = 0xFF0000FF, Green = 0xFF00FF00;

class ShapeElement : public TDrawnSceneTest {
 protected:
  TKwShape& Shape(const std::string& path) { return static_cast<TKwShape&>(At(path)); }
};

// A shape's JSON: key, Id, more properties, children.
std::string ShapeJson(int key, const std::string& id, const std::string& props, const std::string& children = "") {
  return ElementJson("TKwShape", key, id, props, children);
}

// A red opaque copy (effect 1), so that the frame holds the colour exactly.
const std::string kRedCopy = R"("hxColor": 255, "hxDrawFx": 1)";

TEST_F(ShapeElement, TheBoxFillsFromTheRoundedPositionInTheColourWordAndEffect) {
  const struct {
    double rX;
    int left;
  } cases[] = {{10, 10}, {10.5, 10}, {11.5, 12}, {-0.5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rX);
    LoadScene(GameJson(ShapeJson(3, "B", kRedCopy + R"(, "SizeX": 3, "SizeY": 2, "rY": 5, "rX": )" +
                                             std::to_string(c.rX))));
    DrawScreen(Screen("S"));
    EXPECT_TRUE(FrameShows(c.left, 5, TBitmap32(3, 2, Red)));
  }
}

TEST_F(ShapeElement, TheBoxBlendsByItsEffectWord) {
  // Red added to the background (0xFF302010) saturates its red channel.
  LoadScene(GameJson(ShapeJson(3, "B", R"("hxColor": 255, "hxDrawFx": 260, "SizeX": 2, "SizeY": 1)")));
  DrawScreen(Screen("S"));
  EXPECT_TRUE(FrameShows(0, 0, TBitmap32(2, 1, 0xFF3020FF)));
}

// Opacity 5 draws nothing, 6 draws; both catch the pointer, box or ellipse.
TEST_F(ShapeElement, OpacityFiveDrawsNothingButStillCatchesThePointer) {
  for (int type : {0, 1}) {
    for (int opacity : {5, 6}) {
      SCOPED_TRACE(std::to_string(type) + " at opacity " + std::to_string(opacity));
      LoadScene(GameJson(ShapeJson(3, "B", R"("SizeX": 4, "SizeY": 4, "Par3": 1, "ShapeType": )" +
                                               std::to_string(type) + R"(, "hxTrans": )" + std::to_string(opacity))));
      DrawScreen(Screen("S"));
      EXPECT_EQ(ChangedPixels() > 0, opacity == 6);
      EXPECT_EQ(Shape("S.B").HitTest(0, 0, 0, 0, 0), &Shape("S.B")) << "a corner of the box";
    }
  }
}

TEST_F(ShapeElement, OnlyTheShapesOwnLayerDrawsItButChildrenDrawInTheirs) {
  LoadScene(GameJson(ShapeJson(3, "B", kRedCopy + R"(, "SizeX": 2, "SizeY": 2, "Order": 1, "rX": 4)",
                               ShapeJson(4, "C", R"("hxColor": 65280, "hxDrawFx": 1, "SizeX": 1, "SizeY": 1, "rX": 5)"))));
  Screen("S").Render(1, 0xFFFFFFFF, 0, 0, false);
  EXPECT_TRUE(FrameShows(4, 0, TBitmap32(2, 2, Red)));
  device.Canvas().Clear(kBackground);
  Screen("S").Render(0, 0xFFFFFFFF, 0, 0, false);
  EXPECT_TRUE(FrameShows(9, 0, TBitmap32(1, 1, Green))) << "the child from the shape's (rX, rY), in layer 0";
}

// The hit test: the box from (Round(rX), Round(rY)) to SizeX, SizeY further,
// edges included, ellipse or box alike.
TEST_F(ShapeElement, TheWholeBoxCatchesThePointerEdgesIncluded) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    LoadScene(GameJson(ShapeJson(3, "B", R"("rX": 10.5, "rY": 20, "SizeX": 30, "SizeY": 40, "Par3": 1, "ShapeType": )" +
                                             std::to_string(type))));
    TKwShape& shape = Shape("S.B");
    const struct {
      int x, y;
      bool hit;
    } points[] = {{10, 20, true},  {40, 60, true},  {9, 20, false},  {41, 60, false},
                  {10, 19, false}, {40, 61, false}, {10, 60, true},  {25, 40, true}};
    for (const auto& p : points)
      EXPECT_EQ(shape.HitTest(0, p.x, p.y, 0, 0) == &shape, p.hit) << "(" << p.x << ", " << p.y << ")";
    EXPECT_EQ(shape.HitTest(1, 25, 40, 0, 0), nullptr) << "another layer";
    shape.Vis = 0;
    EXPECT_EQ(shape.HitTest(0, 25, 40, 0, 0), nullptr) << "hidden";
    shape.MousedNotVis = 1;
    EXPECT_EQ(shape.HitTest(0, 25, 40, 0, 0), &shape) << "hidden but MousedNotVis";
  }
}

// A cropping shape at (10, 10), 10 × 10, holding a 30 × 30 child at (-5, -5):
// the child is drawn and caught only inside the box.
TEST_F(ShapeElement, CropClipsTheChildrenToTheBoxAndRestoresTheClip) {
  LoadScene(GameJson(ShapeJson(3, "Frame", R"("rX": 10, "rY": 10, "SizeX": 10, "SizeY": 10, "Crop": true, "hxTrans": 0)",
                               ShapeJson(4, "Big", kRedCopy + R"(, "rX": -5, "rY": -5, "SizeX": 30, "SizeY": 30)")) +
                     ", " + ShapeJson(5, "After", kRedCopy + R"(, "rX": 40, "SizeX": 2, "SizeY": 2)")));
  const TClipRect before = device.Canvas().ClipRect();
  Shape("S.Frame").Render(0, 0xFFFFFFFF, 0, 0, false);
  EXPECT_TRUE(FrameShows(10, 10, TBitmap32(10, 10, Red)));
  EXPECT_EQ(device.Canvas().ClipRect(), before);

  TKwShape& frame = Shape("S.Frame");
  TKwShape& big = Shape("S.Frame.Big");
  EXPECT_EQ(frame.HitTest(0, 10, 10, 0, 0), &big);
  EXPECT_EQ(frame.HitTest(0, 20, 20, 0, 0), &big) << "the box's far edges count";
  EXPECT_EQ(frame.HitTest(0, 21, 15, 0, 0), nullptr) << "the child outside the box";
  EXPECT_EQ(frame.HitTest(0, 7, 7, 0, 0), nullptr);
  frame.Crop = 0;
  EXPECT_EQ(frame.HitTest(0, 21, 15, 0, 0), &big) << "without Crop the child counts everywhere";
}

TEST_F(ShapeElement, ACropInsideACropKeepsToTheOuterBox) {
  // Outer box (10, 10)-(30, 30); inner box (20, 20)-(50, 50) clipped to
  // (20, 20)-(30, 30); its child fills (20, 20)-(60, 60).
  LoadScene(GameJson(ShapeJson(3, "Outer", R"("rX": 10, "rY": 10, "SizeX": 20, "SizeY": 20, "Crop": true, "hxTrans": 0)",
                               ShapeJson(4, "Inner", R"("rX": 10, "rY": 10, "SizeX": 30, "SizeY": 30, "Crop": true, "hxTrans": 0)",
                                         ShapeJson(5, "Fill", kRedCopy + R"(, "SizeX": 40, "SizeY": 40)")))));
  Shape("S.Outer").Render(0, 0xFFFFFFFF, 0, 0, false);
  EXPECT_TRUE(FrameShows(20, 20, TBitmap32(10, 10, Red)));
}

// A cropping shape lying wholly outside the clip in force gets the
// rectangle between the facing edges (the corners taken in order), not an
// empty one: here the strip from the outer box's right edge (20) to the
// inner box's left edge (30), rows 10 to 20.
TEST_F(ShapeElement, ANestedCropOutsideTheOuterBoxClipsToTheSwappedCorners) {
  LoadScene(GameJson(ShapeJson(3, "Outer", R"("rX": 10, "rY": 10, "SizeX": 10, "SizeY": 10, "Crop": true, "hxTrans": 0)",
                               ShapeJson(4, "Inner", R"("rX": 20, "SizeX": 10, "SizeY": 10, "Crop": true, "hxTrans": 0)",
                                         ShapeJson(5, "Fill", kRedCopy + R"(, "rX": -30, "rY": -10, "SizeX": 60, "SizeY": 40)")))));
  EXPECT_EQ(Shape("S.Outer.Inner").CropRect({10, 10, 20, 20}, 10, 10), (TClipRect{20, 10, 30, 20}));
  Shape("S.Outer").Render(0, 0xFFFFFFFF, 0, 0, false);
  EXPECT_TRUE(FrameShows(20, 10, TBitmap32(10, 10, Red)));
}

// The sector's bitmap, white on black: which pixels of a 20 × 20 ellipse
// are white. Pixels within one of an axis or the ellipse's rim may go
// either way (the outline); every other one is checked.
struct TSectorCase {
  const char* Name;
  double Par1, Par2;
  bool TopRight, BottomRight, BottomLeft, TopLeft;  // quadrants drawn
};

void PrintTo(const TSectorCase& c, std::ostream* os) { *os << c.Name; }

class EllipseSector : public ::testing::TestWithParam<TSectorCase> {};

TEST_P(EllipseSector, CoversTheAnglesFromPar2ClockwiseToPar1) {
  const TSectorCase& c = GetParam();
  TBitmap32 bitmap(20, 20);
  DrawEllipseSector(bitmap, c.Par1, c.Par2);
  int checked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const double dx = x + 0.5 - 10, dy = y + 0.5 - 10, r = std::hypot(dx, dy);
      if (std::fabs(dx) < 1.5 || std::fabs(dy) < 1.5 || std::fabs(r - 10) < 1.5) continue;
      const bool right = dx > 0, bottom = dy > 0;
      const bool quadrant = right ? (bottom ? c.BottomRight : c.TopRight) : (bottom ? c.BottomLeft : c.TopLeft);
      const uint32_t want = r < 10 && quadrant ? 0xFFFFFFFF : 0xFF000000;
      EXPECT_EQ(bitmap.At(x, y), want) << "pixel (" << x << ", " << y << ")";
      ++checked;
    }
  EXPECT_GT(checked, 150);
}

INSTANTIATE_TEST_SUITE_P(Cases, EllipseSector,
                         ::testing::Values(TSectorCase{"whole, equal angles", 0, 0, true, true, true, true},
                                           TSectorCase{"whole, 0 and 360", 0, 360, true, true, true, true},
                                           TSectorCase{"top right quarter", 90, 0, true, false, false, false},
                                           TSectorCase{"three quarters", 0, 90, false, true, true, true},
                                           TSectorCase{"right half", 180, 0, true, true, false, false},
                                           TSectorCase{"left half, negative angles", 0, -180, false, false, true, true},
                                           TSectorCase{"bottom left quarter", 270, 180, false, false, true, false}));

TEST(EllipseSectorOutline, AThinSectorStillShowsItsRadials) {
  TBitmap32 bitmap(20, 20);
  DrawEllipseSector(bitmap, 0.1, 0);
  // The radial to the top: the column at the centre, from the rim down.
  int white = 0;
  for (int y = 1; y < 9; ++y) white += bitmap.At(9, y) == 0xFFFFFFFF || bitmap.At(10, y) == 0xFFFFFFFF;
  EXPECT_EQ(white, 8);
}

// On the frame: the sector keyed (black is transparent), tinted by the
// colour word, scaled by Par3 from the shape's top-left corner.
TEST_F(ShapeElement, TheEllipseIsKeyedTintedAndScaledByPar3) {
  const struct {
    double par3;
    int drawn;  // side of the square the ellipse is drawn in
  } cases[] = {{1, 20}, {0.5, 10}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.par3);
    LoadScene(GameJson(ShapeJson(3, "E", R"("ShapeType": 1, "hxColor": 255, "hxDrawFx": 1, "rX": 30, "rY": 40, )"
                                         R"("SizeX": 20, "SizeY": 20, "Par3": )" + std::to_string(c.par3))));
    DrawScreen(Screen("S"));
    int inside = 0, outside = 0;
    for (int y = 0; y < device.Frame().Height; ++y)
      for (int x = 0; x < device.Frame().Width; ++x) {
        if (Px(x, y) == kBackground) continue;
        const bool in = x >= 30 && x < 30 + c.drawn && y >= 40 && y < 40 + c.drawn;
        (in ? inside : outside) += 1;
      }
    EXPECT_EQ(outside, 0);
    if (c.drawn == 0) {
      EXPECT_EQ(inside, 0);
      continue;
    }
    const int half = c.drawn / 2;
    EXPECT_EQ(Px(30 + half, 40 + half), Red) << "the centre, tinted";
    EXPECT_EQ(Px(30, 40), kBackground) << "the corner is keyed out";
    // The disc and its one-pixel outline, centred on the rim.
    const double area = 3.14159 * (half + 0.3) * (half + 0.3);
    EXPECT_NEAR(inside, area, 0.05 * area + 4);
  }
}

TEST_F(ShapeElement, TheEllipseFollowsItsAnglesAndComesBackWhenItsTextureIsGone) {
  LoadScene(GameJson(ShapeJson(3, "E", R"("ShapeType": 1, "hxColor": 255, "hxDrawFx": 1, "SizeX": 20, "SizeY": 20, "Par3": 1, "Par1": 90)")));
  TKwShape& shape = Shape("S.E");
  DrawScreen(Screen("S"));
  EXPECT_EQ(Px(15, 4), Red);
  EXPECT_EQ(Px(4, 15), kBackground);
  // The angles change: the picture is made again.
  shape.Par1 = 270;
  device.Canvas().Clear(kBackground);
  DrawScreen(Screen("S"));
  EXPECT_EQ(Px(15, 4), Red);
  EXPECT_EQ(Px(4, 15), Red);
  EXPECT_EQ(Px(15, 15), Red);
  EXPECT_EQ(Px(4, 4), kBackground);
  // The image list lost the texture (a display-mode change, say).
  device.Images().Clear();
  device.Canvas().Clear(kBackground);
  DrawScreen(Screen("S"));
  EXPECT_EQ(Px(4, 15), Red);
  EXPECT_NE(device.Images().Find(shape.SectorTextureName()), nullptr);
}

// Sizes of 0, negative or far beyond the frame draw what fits (or nothing)
// without a picture beyond a bounded size; crops of such boxes still
// restore the clip.
TEST_F(ShapeElement, SizesThatAreNoSizesDrawQuietlyAndBoundTheirPicture) {
  const struct {
    int type;
    int size;
    double par3;
  } cases[] = {{0, 0, 1},      {1, 0, 1},     {0, -5, 1},       {1, -5, 1},
               {0, 100000, 1}, {1, 100000, 0.001}, {1, 100000, 1}, {1, 2147483647, 1e-9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " of " + std::to_string(c.size));
    const std::string size = std::to_string(c.size);
    LoadScene(GameJson(ShapeJson(3, "E", R"("Crop": true, "ShapeType": )" + std::to_string(c.type) + R"(, "SizeX": )" +
                                             size + R"(, "SizeY": )" + size + R"(, "Par3": )" + std::to_string(c.par3))));
    const TClipRect before = device.Canvas().ClipRect();
    DrawScreen(Screen("S"));
    EXPECT_EQ(device.Canvas().ClipRect(), before);
    if (const TTexture* t = device.Images().Find(Shape("S.E").SectorTextureName())) {
      EXPECT_LE(t->PatternWidth(), 2048);
      EXPECT_LE(t->PatternHeight(), 2048);
    }
    if (c.size <= 0) {
      EXPECT_EQ(ChangedPixels(), 0);
    }
    EXPECT_EQ(Shape("S.E").HitTest(0, 0, 0, 0, 0) != nullptr, c.size >= 0);
  }
}

TEST_F(ShapeElement, AHugeEllipseIsDrawnAtItsFullSizeFromItsBoundedPicture) {
  // 100000 × 100000 at Par3 0.01 covers 1000 × 1000: the frame's middle is
  // inside it, its top-left corner outside.
  LoadScene(GameJson(ShapeJson(3, "E", R"("ShapeType": 1, "hxColor": 255, "hxDrawFx": 1, "SizeX": 100000, "SizeY": 100000, "Par3": 0.01)")));
  DrawScreen(Screen("S"));
  EXPECT_EQ(Px(500, 500), Red);
  EXPECT_EQ(Px(999, 500), Red);
  EXPECT_EQ(Px(1010, 500), kBackground);
  EXPECT_EQ(Px(20, 20), kBackground);
}

}  // namespace
}  // namespace kw::test
