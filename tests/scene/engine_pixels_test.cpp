// Picture pixels from scripts (GetAlpha, GetPixel) and stars sprayed from a
// picture's opaque pixels (ImStarsR), on a game drawn onto a device.
#include "drawn_scene_fixture.h"
#include "script/pascalc.h"

namespace kw::test {
namespace {

constexpr uint32_t kRed = 0xFF0000FF, kHalfGreen = 0x8000FF00;

class EnginePixelsTest : public TDrawnSceneTest {
 protected:
  // Image P at (100, 50): two 10 × 10 frames; frame 0 opaque red in its
  // left half (x < 5) and clear elsewhere, frame 1 half-transparent green.
  // Image E has no picture; shape Q is no image.
  void SetUp() override {
    TDrawnSceneTest::SetUp();
    TBitmap32 picture = BoxPicture(20, 10, 0, 0, 0, 5, 10, kRed);
    for (int y = 0; y < 10; ++y)
      for (int x = 10; x < 20; ++x) picture.At(x, y) = kHalfGreen;
    WritePicture("p.bmp", picture);
    WriteGameFile("p.an", "2\r\n1\r\n");
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp", "rX": 100, "rY": 50)") + ", " +
                       ElementJson("TKwImage", 4, "E") + ", " + ElementJson("TKwShape", 5, "Q")));
    DrawScreen(Screen("S"));  // loads the picture
    ASSERT_EQ(Image("S.P").FrameWidth(), 10);
  }
  // The value a script leaves in R, as text with its kind.
  std::string Result(const std::string& text) {
    TVarList left;
    if (std::string error = RunOnRoot(text, &left); !error.empty()) return "error " + error;
    const TValue r = Var(left, "R");
    return r.kind == TValueKind::Empty ? "none" : r.ToString();
  }
  size_t ActiveStars() const {
    size_t n = 0;
    for (const TStar& s : root->Stars()) n += s.Active;
    return n;
  }
};

TEST_F(EnginePixelsTest, AlphaAndColourOfTheFrameShown) {
  const struct {
    const char* script;
    const char* result;
  } cases[] = {
      {"R := GETALPHA(KWDB.S.P, 2, 3);", "255"},
      {"R := GETPIXEL(KWDB.S.P, 2, 3);", "255"},  // red, its alpha byte cleared
      {"R := GETALPHA(KWDB.S.P, 7, 3);", "0"},
      {"R := GETALPHA(KWDB.S.P, 10, 3);", "0"},    // outside the frame
      {"R := GETALPHA(KWDB.S.P, -1, 0);", "0"},
      {"KWDB.S.P.ANIM := 1; R := GETALPHA(KWDB.S.P, 2, 3);", "128"},
      {"KWDB.S.P.ANIM := 1; R := GETPIXEL(KWDB.S.P, 7, 9);", "65280"},
      {"KWDB.S.P.ANIM := 9; R := GETALPHA(KWDB.S.P, 2, 3);", "128"},  // clamped as drawn
      {"R := GETALPHA(KWDB.S.E, 1, 1);", "0"},    // no picture
      {"R := GETPIXEL(KWDB.S.Q, 1, 1);", "none"}, // no image
      {"R := GETALPHA(5, 1, 1);", "none"},
      {"R := GETALPHA(KWDB.S.P, 1);", "none"},
      {"R := GETPIXEL(KWDB.S.P, 1, 1, 1);", "none"},
  };
  for (const auto& c : cases) {
    Run(*root, "KWDB.S.P.ANIM := 0;");
    EXPECT_EQ(Result(c.script), c.result) << c.script;
  }
}

TEST_F(EnginePixelsTest, ImStarsRSpraysFromOpaquePixelsOnly) {
  // Scale 1.5 + Random(50) / 100; angle 30, angle step 2, scale step -0.05,
  // x step 1, y step -1, pattern 2, colour $FF, layer 7, effect 1.
  ASSERT_EQ(Result("IMSTARSR(KWDB.S.P, 200, 1, 1.5, 50, -0.05, 30, 2, 1, -1, 2, '$FF', 7, 1);"), "none");
  const size_t added = ActiveStars();
  EXPECT_GT(added, 50u) << "about half the pixels are opaque";
  EXPECT_LT(added, 150u);
  for (const TStar& s : root->Stars()) {
    if (!s.Active) continue;
    EXPECT_TRUE(s.X >= 100 && s.X < 105 && s.Y >= 50 && s.Y < 60) << s.X << ", " << s.Y;
    EXPECT_TRUE(s.Scale >= 1.5 && s.Scale <= 1.99) << s.Scale;
    EXPECT_EQ(s.Angle, 30);
    EXPECT_EQ(s.AngleStep, 2);
    EXPECT_EQ(s.ScaleStep, -0.05);
    EXPECT_EQ(s.XStep, 1);
    EXPECT_EQ(s.YStep, -1);
    EXPECT_EQ(s.Pattern, 2);
    EXPECT_EQ(s.Colour, 0xFFu);
    EXPECT_EQ(s.Layer, 7);
    EXPECT_EQ(s.DrawFx, 1);
  }
}

TEST_F(EnginePixelsTest, ImStarsRThresholdsFramesAndPlaces) {
  const struct {
    const char* setup;
    const char* spray;
    size_t stars;
  } cases[] = {
      {"", "IMSTARSR(KWDB.S.P, 100, 256, 1, 0, 0, 0, 0, 0, 0);", 0},
      {"", "IMSTARSR(KWDB.S.P, 0, 0, 1, 0, 0, 0, 0, 0, 0);", 0},
      {"", "IMSTARSR(KWDB.S.P, -5, 0, 1, 0, 0, 0, 0, 0, 0);", 0},
      {"KWDB.S.P.ANIM := 1;", "IMSTARSR(KWDB.S.P, 100, 129, 1, 0, 0, 0, 0, 0, 0);", 0},
      {"KWDB.S.P.ANIM := 1;", "IMSTARSR(KWDB.S.P, 100, 128, 1, 0, 0, 0, 0, 0, 0);", 100},
      {"", "IMSTARSR(KWDB.S.E, 100, 0, 1, 0, 0, 0, 0, 0, 0);", 0},
      {"", "IMSTARSR(KWDB.S.Q, 100, 0, 1, 0, 0, 0, 0, 0, 0);", 0},
      // The pool holds 5001 stars; the rest are dropped without an error.
      {"", "IMSTARSR(KWDB.S.P, 20000, 0, 1, 0, 0, 0, 0, 0, 0);", TKwDB::kStarCount},
  };
  for (const auto& c : cases) {
    root->ClearStars();
    Run(*root, std::string("KWDB.S.P.ANIM := 0;") + c.setup);
    EXPECT_EQ(Result(c.spray), "none") << c.spray;
    EXPECT_EQ(ActiveStars(), c.stars) << c.setup << c.spray;
    for (const TStar& s : root->Stars()) {
      if (s.Active) {
        ASSERT_EQ(s.Layer, 1000) << "the default layer";
      }
    }
  }
  // The frame's pixels at unit size from the element's corner (GetAbsX,
  // GetAbsY), whatever its scale: centred at (100, 50) at scale 2, the
  // corner is (90, 40).
  root->ClearStars();
  Run(*root, "KWDB.S.P.POSHOR := 1; KWDB.S.P.POSVERT := 1; KWDB.S.P.SCALE := 2;");
  ASSERT_EQ(Image("S.P").GetAbsX(), 90);
  ASSERT_EQ(Image("S.P").GetAbsY(), 40);
  Run(*root, "IMSTARSR(KWDB.S.P, 100, 1, 1, 0, 0, 0, 0, 0, 0);");
  EXPECT_GT(ActiveStars(), 0u);
  for (const TStar& s : root->Stars()) {
    if (s.Active) {
      EXPECT_TRUE(s.X >= 90 && s.X < 95 && s.Y >= 40 && s.Y < 50) << s.X << ", " << s.Y;
    }
  }
}

}  // namespace
}  // namespace kw::test
