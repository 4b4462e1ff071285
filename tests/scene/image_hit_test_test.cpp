// The image element's hit test: the margin by anchor, ScaleX and ScaleY
// left out of the box, the turned box and its reach, the alpha threshold
// read in the first pattern, opacity and visibility, and children placed at
// the picture's top-left corner.
#include "drawn_scene_fixture.h"

namespace kw::test {
namespace {

using ImageHitTest = TDrawnSceneTest;

struct TPoint {
  int32_t X, Y;
  bool Hit;
};

// Hit-tests `points` against image P in its layer with margin and
// threshold, reporting each point that answers otherwise.
void ExpectHits(TKwImage& image, int32_t margin, uint8_t threshold, const std::vector<TPoint>& points) {
  for (const TPoint& p : points)
    EXPECT_EQ(image.HitTest(image.Order(), p.X, p.Y, margin, threshold) == &image, p.Hit)
        << "at (" << p.X << ", " << p.Y << ") margin " << margin << " threshold " << int(threshold);
}

// A picture without alpha, 100 × 50, at (200, 100) with margin 10: the box
// is 120 × 70, widened on both sides when centred, toward the free side
// otherwise.
TEST_F(ImageHitTest, TheMarginWidensTheBoxOnTheFreeSides) {
  WritePicture("p.bmp", TBitmap32(100, 50, 0xFF808080), 24);
  const struct {
    const char* name;
    int posHor, posVert;
    std::vector<TPoint> points;
  } cases[] = {
      {"centred", phCenter, pvCenter,
       {{140, 100, true}, {139, 100, false}, {259, 100, true}, {260, 100, false},
        {200, 65, true}, {200, 64, false}, {200, 134, true}, {200, 135, false}}},
      {"left top", phLeft, pvTop,
       {{200, 135, true}, {199, 135, false}, {319, 135, true}, {320, 135, false},
        {260, 100, true}, {260, 99, false}, {260, 169, true}, {260, 170, false}}},
      {"right bottom", phRight, pvBottom,
       {{80, 65, true}, {79, 65, false}, {199, 65, true}, {200, 65, false},
        {140, 30, true}, {140, 29, false}, {140, 99, true}, {140, 100, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P",
                                   R"("imImage": "p.bmp", "rX": 200, "rY": 100, "PosHor": )" +
                                       std::to_string(c.posHor) + R"(, "PosVert": )" + std::to_string(c.posVert)),
                       R"("Agro": 10)"));
    DrawScreen(Screen("S"));  // loads the picture
    ExpectHits(Image("S.P"), 10, 0, c.points);
    // Through the screen, whose Agro is the margin.
    EXPECT_EQ(Screen("S").HitTest(0, c.points[0].X, c.points[0].Y, 0, 0), &Image("S.P"));
    EXPECT_EQ(Screen("S").HitTest(0, c.points[1].X, c.points[1].Y, 0, 0), nullptr);
  }
}

// ScaleX 2 draws the picture twice as wide; only the area it covers at
// ScaleX 1, by the same anchor, catches the pointer. Scale does count.
TEST_F(ImageHitTest, ScaleXAndScaleYDoNotWidenTheBox) {
  WritePicture("p.bmp", TBitmap32(20, 10, 0xFF808080), 24);
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp", "rX": 100, "rY": 100, "ScaleX": 2)")));
  DrawScreen(Screen("S"));
  TKwImage& image = Image("S.P");
  EXPECT_EQ(image.GetSizeX(), 40);
  EXPECT_NE(Px(130, 105), kBackground) << "drawn there";
  ExpectHits(image, 0, 0, {{100, 105, true}, {119, 105, true}, {120, 105, false}, {130, 105, false}});
  SetProp(image, "Scale", 2.0);
  EXPECT_EQ(image.GetSizeX(), 80);
  ExpectHits(image, 0, 0, {{139, 110, true}, {140, 110, false}, {120, 119, true}, {120, 120, false}});
}

// Turned by 45 degrees, a 20 × 20 square reaches 14 pixels from its centre
// along the axes, but nothing beyond R = 10 on either axis is hit; and the
// unturned square's corner is no longer in it.
TEST_F(ImageHitTest, ATurnedPictureIsHitInsideItsTurnedBoxWithinItsReach) {
  WritePicture("p.bmp", TBitmap32(20, 20, 0xFF808080), 24);
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P",
                                 R"("imImage": "p.bmp", "rX": 100, "rY": 100, "PosHor": 1, "PosVert": 1, "Angle": 45)")));
  DrawScreen(Screen("S"));
  EXPECT_NE(Px(100, 112), kBackground) << "the turned corner is drawn";
  ExpectHits(Image("S.P"), 0, 0,
             {{100, 109, true}, {100, 110, true}, {100, 112, false}, {112, 100, false}, {100, 88, false},
              {109, 109, false}, {92, 92, false}, {93, 93, true}, {104, 104, true}});
}

// Alpha above the threshold hits; the point is measured from the widened
// box's corner, so a centred picture with a margin reads its alpha that
// much further right and down.
TEST_F(ImageHitTest, TheAlphaThresholdDecides) {
  // Left half clear, right half alpha 128.
  WritePicture("p.bmp", BoxPicture(4, 4, 0x00FFFFFF, 2, 0, 2, 4, 0x80FFFFFF));
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp")") + ", " +
                     ElementJson("TKwImage", 4, "C", R"("imImage": "p.bmp", "rX": 12, "rY": 2, "PosHor": 1, "PosVert": 1)")));
  DrawScreen(Screen("S"));
  TKwImage& image = Image("S.P");
  ExpectHits(image, 0, 0, {{1, 1, false}, {2, 1, true}, {3, 3, true}});
  ExpectHits(image, 0, 127, {{3, 1, true}});
  ExpectHits(image, 0, 128, {{3, 1, false}});
  // Centred at (12, 2) with margin 1: the box runs from 9; the point at
  // x = 11 (picture column 1, clear) reads column 2.
  ExpectHits(Image("S.C"), 1, 0, {{11, 2, true}, {10, 2, false}});
  ExpectHits(Image("S.C"), 0, 0, {{11, 2, false}, {12, 2, true}});
}

// Whatever pattern is shown, the first pattern's alpha is read.
TEST_F(ImageHitTest, EveryPatternIsHitByTheFirstPatternsShape) {
  const struct {
    const char* name;
    uint32_t first, others;
    bool hit;
  } cases[] = {{"first opaque, shown clear", 0xFFFFFFFF, 0x00FFFFFF, true},
               {"first clear, shown opaque", 0x00FFFFFF, 0xFFFFFFFF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WritePicture("strip.bmp", BoxPicture(6, 2, c.others, 0, 0, 2, 2, c.first));
    WriteGameFile("strip.an", "3\r\n1\r\n");
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "strip.bmp", "Anim": 3)")));
    DrawScreen(Screen("S"));
    EXPECT_EQ(ChangedPixels(), c.hit ? 0 : 4) << "the last pattern is drawn";
    ExpectHits(Image("S.P"), 0, 0, {{1, 1, c.hit}});
  }
}

// The opacity plays no part; visibility, the hit flags and the layer do.
TEST_F(ImageHitTest, FadedPicturesAreHitHiddenOnesOnlyWithMousedNotVis) {
  WritePicture("p.bmp", TBitmap32(10, 10, 0xFF808080), 24);
  const struct {
    const char* name;
    std::string props;
    bool hit;
  } cases[] = {
      {"shown", "", true},
      {"opacity 5", R"("hxTrans": 5)", true},
      {"opacity 0", R"("hxTrans": 0)", true},
      {"hidden", R"("Vis": false)", false},
      {"hidden, MousedNotVis", R"("Vis": false, "MousedNotVis": true)", true},
      {"shown, not MousedVis", R"("MousedVis": false)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp")" + (c.props.empty() ? "" : ", " + c.props))));
    Image("S.P").LoadResources();  // loads the picture, whether the image draws or not
    EXPECT_EQ(Screen("S").HitTest(0, 5, 5, 0, 0) == &Image("S.P"), c.hit);
    EXPECT_EQ(Image("S.P").HitTest(1, 5, 5, 0, 0), nullptr) << "another layer";
  }
}

// Children are tested first, from the picture's top-left corner, as they
// are drawn; without a picture, from the anchor point.
TEST_F(ImageHitTest, ChildrenAreHitFromThePicturesCorner) {
  WritePicture("p.bmp", TBitmap32(20, 20, 0xFF808080), 24);
  WritePicture("dot.bmp", TBitmap32(4, 4, 0xFF00FF00), 24);
  const std::string dot = ElementJson("TKwImage", 4, "Dot", R"("imImage": "dot.bmp")");
  LoadScene(GameJson(
      ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp", "rX": 100, "rY": 100, "PosHor": 1, "PosVert": 1)", dot) +
      ", " + ElementJson("TKwImage", 5, "Q", R"("imImage": "none.bmp", "rX": 300, "rY": 100, "PosHor": 1, "PosVert": 1)",
                         ElementJson("TKwImage", 6, "Dot", R"("imImage": "dot.bmp")"))));
  DrawScreen(Screen("S"));
  EXPECT_NE(Px(91, 91), kBackground);
  EXPECT_EQ(Screen("S").HitTest(0, 91, 91, 0, 0), &Image("S.P.Dot"));
  EXPECT_EQ(Screen("S").HitTest(0, 95, 95, 0, 0), &Image("S.P"));
  EXPECT_EQ(Screen("S").HitTest(0, 302, 102, 0, 0), &Image("S.Q.Dot"));
  EXPECT_EQ(Screen("S").HitTest(0, 299, 99, 0, 0), nullptr) << "no picture: only the children are hit";
}

// Sizes and margins at the ends of their ranges answer without wrapping
// around: the box is measured in 64 bits.
TEST_F(ImageHitTest, ExtremeScalesAndMarginsDoNotWrapAround) {
  WritePicture("p.bmp", TBitmap32(2000, 2, 0xFF808080), 24);
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp", "Scale": 2000000, "X": 2000000000)")));
  TKwImage& image = Image("S.P");
  image.LoadResources();
  EXPECT_EQ(image.GetSizeX(), INT32_MAX) << "2000 × 2000000 pixels, held at the largest size";
  EXPECT_EQ(image.GetAbsX(), 2000000000);
  ExpectHits(image, INT32_MAX, 0, {{INT32_MAX, 10, true}, {INT32_MIN, 10, false}});
  ExpectHits(image, INT32_MIN, 0, {{INT32_MAX, 10, false}});
  SetProp(image, "PosHor", int64_t(phRight));
  EXPECT_EQ(image.GetAbsX(), 2000000000 - INT32_MAX);
  SetProp(image, "X", int64_t(INT32_MIN));
  EXPECT_EQ(image.GetAbsX(), INT32_MIN) << "held at the smallest position";
}

}  // namespace
}  // namespace kw::test
