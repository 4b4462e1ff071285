// Drawing image elements on the device's frame: anchors and the children's
// origin, the opaque-rectangle copy at whole pixels, filtering of
// transformed pictures, opacity and tint, layers, the clipping band, quarter
// turns, patterns, the picture loaded at its first draw, and pictures that
// cannot be had.
#include <cmath>
#include <cstring>

#include "drawn_scene_fixture.h"
#include "media/picture_table.h"

namespace kw::test {
namespace {

constexpr uint32_t Red = 0xFF0000FF, Green = 0xFF00FF00, Blue = 0xFFFF0000;

using ImageRender = TDrawnSceneTest;

// The part of a picture from (x0, y0), w × h.
TBitmap32 Part(const TBitmap32& p, int x0, int y0, int w, int h) {
  TBitmap32 out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.At(x, y) = p.At(x0 + x, y0 + y);
  return out;
}

struct TAnchorCase {
  const char* Name;
  uint8_t PosHor, PosVert;
  double RY;
  int Left, Top;    // where the 4 × 3 picture (and its child's pixel) lands
  int AbsX, AbsY;   // GetAbsX, GetAbsY
};

void PrintTo(const TAnchorCase& c, std::ostream* os) { *os << c.Name; }

class ImageAnchors : public TDrawnSceneTest, public ::testing::WithParamInterface<TAnchorCase> {};

// The picture at (20, RY) by its anchor, and a 1 × 1 child at (0, 0),
// which sits on the picture's top-left corner.
TEST_P(ImageAnchors, PlaceThePictureAndTheChildrensOrigin) {
  const TAnchorCase& c = GetParam();
  const TBitmap32 picture = PatternPicture(4, 3);
  WritePicture("p.bmp", picture);
  WritePicture("dot.bmp", TBitmap32(1, 1, Green));
  const std::string child = ElementJson("TKwImage", 4, "Dot", R"("imImage": "dot.bmp")");
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P",
                                 R"("imImage": "p.bmp", "rX": 20, "rY": )" + std::to_string(c.RY) +
                                     R"(, "PosHor": )" + std::to_string(c.PosHor) + R"(, "PosVert": )" +
                                     std::to_string(c.PosVert),
                                 child)));
  DrawScreen(Screen("S"));
  TBitmap32 expected = picture;
  expected.At(0, 0) = Green;
  EXPECT_TRUE(FrameShows(c.Left, c.Top, expected));
  EXPECT_EQ(Image("S.P").GetAbsX(), c.AbsX);
  EXPECT_EQ(Image("S.P").GetAbsY(), c.AbsY);
  EXPECT_EQ(Image("S.P.Dot").GetAbsX(), c.AbsX);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageAnchors,
    ::testing::Values(TAnchorCase{"left top", phLeft, pvTop, 10, 20, 10, 20, 10},
                      // Half of 3 is 1.5: the corner at 8.5 is drawn at the even 8.
                      TAnchorCase{"centre", phCenter, pvCenter, 10, 18, 8, 18, 9},
                      TAnchorCase{"centre, corner at 9.5 drawn at 10", phCenter, pvCenter, 11, 18, 10, 18, 10},
                      TAnchorCase{"right bottom", phRight, pvBottom, 10, 16, 7, 16, 7},
                      TAnchorCase{"right top", phRight, pvTop, 10, 16, 10, 16, 10}));

// Untransformed pictures in 0x504 are drawn by their opaque rectangle at
// whole pixels: its left edge is Round(picture left + rectangle left),
// halves to even, and nothing is filtered.
TEST_F(ImageRender, UntransformedPicturesCopyTheirOpaqueRectangleAtWholePixels) {
  TBitmap32 margin = PatternPicture(4, 1);
  margin.At(0, 0) = 0x00FFFFFF;  // a transparent first column
  WritePicture("margin.bmp", margin);
  WritePicture("full.bmp", PatternPicture(4, 1));
  const struct {
    const char* picture;
    double rX;
    int left;       // where the opaque part lands
    int firstPixel; // its first column in the picture
  } cases[] = {
      {"full.bmp", 10, 10, 0},    {"full.bmp", 10.5, 10, 0},   {"full.bmp", 11.5, 12, 0},
      {"margin.bmp", 10, 11, 1},  {"margin.bmp", 10.5, 12, 1}, {"margin.bmp", 11.5, 12, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.rX));
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P",
                                   R"("imImage": ")" + std::string(c.picture) + R"(", "rX": )" + std::to_string(c.rX))));
    DrawScreen(Screen("S"));
    EXPECT_TRUE(FrameShows(c.left, 0, Part(PatternPicture(4, 1), c.firstPixel, 0, 4 - c.firstPixel, 1)));
  }
}

// Anything that transforms the picture (a scale that is not 1 in
// thousandths, a turn, another effect, several patterns) maps it with
// filtering: at a half-pixel position its pixels are blends.
TEST_F(ImageRender, TransformedPicturesAreFiltered) {
  const TBitmap32 picture = PatternPicture(4, 2);
  WritePicture("p.bmp", picture);
  const struct {
    const char* name;
    std::string props;
    bool exact;  // drawn as the picture itself at x = 10
  } cases[] = {
      {"as it is", "", true},
      {"ScaleX 1.0004 is 1 in thousandths", R"("ScaleX": 1.0004)", true},
      {"ScaleX 1.0006", R"("ScaleX": 1.0006)", false},
      {"ScaleY 0.9994", R"("ScaleY": 0.9994)", false},
      {"Angle 0.0004 is stored as 0", R"("Angle": 0.0004)", true},
      {"Scale 2", R"("Scale": 2)", false},
      {"an opaque copy", R"("hxDrawFx": 1)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp", "rX": 10.5)" +
                                                           (c.props.empty() ? "" : ", " + c.props))));
    DrawScreen(Screen("S"));
    EXPECT_EQ(bool(FrameShows(10, 0, picture)), c.exact);
  }
}

TEST_F(ImageRender, OpacityAndTintComeFromTheColourWord) {
  const TBitmap32 picture = PatternPicture(4, 3);
  WritePicture("p.bmp", picture);
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp", "rX": 5, "rY": 5)")));
  TKwImage& image = Image("S.P");
  SetProp(image, "hxTrans", int64_t(5));
  DrawScreen(Screen("S"));
  EXPECT_EQ(ChangedPixels(), 0) << "opacity 5 draws nothing";
  SetProp(image, "hxTrans", int64_t(6));
  DrawScreen(Screen("S"));
  EXPECT_EQ(ChangedPixels(), 12) << "opacity 6 draws";

  // Green tint at full opacity keeps only the green channel.
  device.Canvas().Clear(kBackground);
  SetProp(image, "hxTrans", int64_t(255));
  SetProp(image, "hxColor", int64_t(0x00FF00));
  DrawScreen(Screen("S"));
  TBitmap32 green = picture;
  for (uint32_t& p : green.Pixels) p &= 0xFF00FF00u;
  EXPECT_TRUE(FrameShows(5, 5, green));
}

// One pass per layer: a picture of a higher layer covers one of a lower
// layer whatever the tree order; within a layer the later one is on top.
TEST_F(ImageRender, LayersStackByOrderThenTreeOrder) {
  WritePicture("red.bmp", TBitmap32(2, 2, Red));
  WritePicture("green.bmp", TBitmap32(2, 2, Green));
  WritePicture("blue.bmp", TBitmap32(2, 2, Blue));
  LoadScene(GameJson(ElementJson("TKwImage", 3, "A", R"("imImage": "red.bmp", "Order": 2)") + ", " +
                     ElementJson("TKwImage", 4, "B", R"("imImage": "green.bmp", "Order": 1, "rX": 1)") + ", " +
                     ElementJson("TKwImage", 5, "C", R"("imImage": "blue.bmp", "Order": 1, "rX": 2)")));
  Screen("S").Render(0, 0xFFFFFFFF, 0, 0, false);
  EXPECT_EQ(ChangedPixels(), 0) << "no picture draws in layer 0";
  DrawScreen(Screen("S"));
  EXPECT_TRUE(FrameShows(0, 0, BoxPicture(4, 2, Blue, 0, 0, 2, 2, Red)));
}

// Pictures reaching beyond -1024 or 2048 are cut to that band in source
// pixels; what shows on the frame is the picture as it lies.
TEST_F(ImageRender, TheClippingBandKeepsWhatShows) {
  const TBitmap32 picture = PatternPicture(3000, 2);
  WritePicture("wide.bmp", picture);
  const struct {
    double rX;
    uint32_t effect;
    int frameLeft, pictureLeft, width;  // the part of the picture on the frame
  } cases[] = {
      {-1500, 0x504, 0, 1500, 1024},  // the opaque-rectangle copy
      {-1500, 0x001, 0, 1500, 1024},  // mapped
      {1000, 0x504, 1000, 0, 24},
      {1000, 0x001, 1000, 0, 24},
      {-2990, 0x001, 0, 2990, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rX) + " effect " + std::to_string(c.effect));
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "wide.bmp", "rX": )" + std::to_string(c.rX) +
                                                           R"(, "hxDrawFx": )" + std::to_string(c.effect))));
    DrawScreen(Screen("S"));
    EXPECT_TRUE(FrameShows(c.frameLeft, 0, Part(picture, c.pictureLeft, 0, c.width, 2)));
  }
  // Wholly beyond the band: nothing.
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "wide.bmp", "rX": -5000, "hxDrawFx": 1)")));
  DrawScreen(Screen("S"));
  EXPECT_EQ(ChangedPixels(), 0);
}

// A scaled picture cut at the band maps the same texels to the same
// pixels as the whole quad would.
TEST_F(ImageRender, CuttingAScaledPictureChangesNoVisiblePixel) {
  const TBitmap32 picture = PatternPicture(3000, 4);
  WritePicture("wide.bmp", picture);
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "wide.bmp", "rX": -3000, "ScaleX": 2)")));
  DrawScreen(Screen("S"));

  TBitmap32 reference(TDevice::Width, TDevice::Height, kBackground);
  TCanvas canvas(reference);
  canvas.SetAntialias(true);
  const TTexture* texture = Image("S.P").Picture()->Texture;
  ASSERT_NE(texture, nullptr);
  canvas.Map(texture, {TPointF{-3000, 0}, TPointF{3000, 0}, TPointF{3000, 4}, TPointF{-3000, 4}},
             Colour4(0xFFFFFFFF), 0, 0, 0, 3000, 4, 0x504);
  EXPECT_TRUE(FrameShows(0, 0, Part(reference, 0, 0, 1024, 4)));
}

// Quarter turns land on whole pixels and reproduce the picture turned
// clockwise about its centre.
TEST_F(ImageRender, QuarterTurnsTurnThePictureClockwise) {
  const TBitmap32 picture = PatternPicture(4, 2);
  WritePicture("p.bmp", picture);
  for (int quarter = 1; quarter <= 3; ++quarter) {
    SCOPED_TRACE(quarter * 90);
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp", "rX": 10, "rY": 10, "Angle": )" +
                                                           std::to_string(quarter * 90))));
    DrawScreen(Screen("S"));
    // Centre (12, 11). A frame pixel's centre turned back by the angle,
    // about the centre, is the centre of the picture pixel shown there.
    constexpr int kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
    const int cosA = kCos[quarter], sinA = kSin[quarter];
    const int w = quarter == 2 ? 4 : 2, h = quarter == 2 ? 2 : 4;
    TBitmap32 expected(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = 12 - w / 2 + x + 0.5 - 12, dy = 11 - h / 2 + y + 0.5 - 11;
        const double u = dx * cosA + dy * sinA + 2, v = -dx * sinA + dy * cosA + 1;
        expected.At(x, y) = picture.At(int(std::floor(u)), int(std::floor(v)));
      }
    EXPECT_TRUE(FrameShows(12 - w / 2, 11 - h / 2, expected));
  }
}

// Anim picks the pattern; beyond the patterns the nearest one is drawn.
TEST_F(ImageRender, AnimOutOfRangeDrawsTheNearestPattern) {
  TBitmap32 strip(6, 2, Red);
  for (int y = 0; y < 2; ++y) strip.At(2, y) = strip.At(3, y) = Green, strip.At(4, y) = strip.At(5, y) = Blue;
  WritePicture("strip.bmp", strip);
  WriteGameFile("strip.an", "3\r\n1\r\n");
  const struct {
    int anim;
    uint32_t colour;
  } cases[] = {{0, Red}, {1, Green}, {2, Blue}, {3, Blue}, {1000, Blue}, {-1, Red}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anim);
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P",
                                   R"("imImage": "strip.bmp", "rX": 5, "rY": 5, "Anim": )" + std::to_string(c.anim))));
    DrawScreen(Screen("S"));
    EXPECT_TRUE(FrameShows(5, 5, TBitmap32(2, 2, c.colour)));
  }
}

// A picture only registered while the game file was read loads at its
// first draw, whatever LoadNow says, and LoadNow is left as it was.
TEST_F(ImageRender, ARegisteredPictureLoadsAtItsFirstDraw) {
  WritePicture("p.bmp", PatternPicture(4, 3));
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp")")));
  TKwImage& image = Image("S.P");
  ASSERT_NE(image.Picture(), nullptr);
  EXPECT_EQ(image.Picture()->Texture, nullptr);
  EXPECT_EQ(image.GetSizeX(), 0);
  KwImages().LoadNow = false;
  DrawScreen(Screen("S"));
  EXPECT_FALSE(KwImages().LoadNow);
  ASSERT_NE(image.Picture()->Texture, nullptr);
  EXPECT_TRUE(FrameShows(0, 0, PatternPicture(4, 3)));
  EXPECT_EQ(image.GetSizeX(), 4);
  EXPECT_EQ(image.GetSizeY(), 3);
  EXPECT_EQ(PropString(image.Properties()[size_t(FindProperty(image.Properties(), "imImage"))].Get(image)), "P.BMP");
}

// A 1-pixel BMP whose header claims 20000 × 20000 pixels.
std::string HugeBmp() {
  std::string bytes = BmpFile(TBitmap32(1, 1, Red), 32);
  const int32_t side = 20000;
  std::memcpy(&bytes[18], &side, 4);
  std::memcpy(&bytes[22], &side, 4);
  return bytes;
}

// A picture that cannot be had leaves the image undrawn with size 0; its
// children still draw, from the anchor point, and the picture is never
// tried again.
TEST_F(ImageRender, PicturesThatCannotBeHadLeaveTheImageUndrawn) {
  WritePicture("dot.bmp", TBitmap32(1, 1, Green));
  WriteGameFile("broken.png", "not a picture at all");
  WriteGameFile("huge.bmp", HugeBmp());
  for (const char* name : {"missing.bmp", "broken.png", "huge.bmp"}) {
    SCOPED_TRACE(name);
    const std::string child = ElementJson("TKwImage", 4, "Dot", R"("imImage": "dot.bmp", "rX": 3, "rY": 4)");
    LoadScene(GameJson(ElementJson(
        "TKwImage", 3, "P", R"("imImage": ")" + std::string(name) + R"(", "rX": 50, "rY": 60, "PosHor": 1, "PosVert": 2)",
        child)));
    DrawScreen(Screen("S"));
    TKwImage& image = Image("S.P");
    ASSERT_NE(image.Picture(), nullptr);
    EXPECT_TRUE(image.Picture()->Failed);
    EXPECT_EQ(image.GetSizeX(), 0);
    EXPECT_EQ(image.GetSizeY(), 0);
    EXPECT_TRUE(FrameShows(53, 64, TBitmap32(1, 1, Green)));
    const int32_t loads = KwImages().ImForLoadPos;
    DrawScreen(Screen("S"));
    EXPECT_EQ(KwImages().ImForLoadPos, loads) << "not tried again";
  }
}

}  // namespace
}  // namespace kw::test
