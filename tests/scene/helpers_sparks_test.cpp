// The spark helpers on a known picture: where their stars start, in which
// colour, scale and steps; the grids' bounds and thresholds; pictures that
// give no sparks and arguments that are ignored.
#include "drawn_scene_fixture.h"

namespace kw::test {
namespace {

// A 20 × 12 picture, transparent but for a few pixels on the grids: (0, 0)
// and (15, 0) opaque, (10, 10) just above the threshold of 100, (6, 6)
// exactly at it.
constexpr uint32_t kCornerColour = 0xFF123456, kRightColour = 0xC8ABCDEF, kLowColour = 0x65010203;

TBitmap32 GridPicture() {
  TBitmap32 p(20, 12, 0);
  p.At(0, 0) = kCornerColour;
  p.At(15, 0) = kRightColour;
  p.At(10, 10) = kLowColour;
  p.At(6, 6) = 0x64FFFFFF;
  return p;
}

// Every column: two transparent rows, an opaque rim of two rows, then a
// hollow of alpha 50 to the bottom.
TBitmap32 RimPicture() {
  TBitmap32 p(4, 10, 0x32FFFFFF);
  for (int x = 0; x < 4; ++x) {
    p.At(x, 0) = p.At(x, 1) = 0;
    p.At(x, 2) = p.At(x, 3) = 0xFF00FF00;
  }
  return p;
}

struct TSparkAt {
  int X, Y;
  int64_t Colour;  // -1: random
};

struct TSparkCase {
  const char* Name;
  const char* Call;  // the script, on the image P at (100, 50)
  bool Rim;          // RimPicture instead of GridPicture
  std::vector<TSparkAt> Sparks;
  double ScaleLow, ScaleStep, YStep;
};

void PrintTo(const TSparkCase& c, std::ostream* os) { *os << c.Name; }

class SparkHelpers : public TDrawnSceneTest, public ::testing::WithParamInterface<TSparkCase> {
 protected:
  void LoadPicture(const TBitmap32& picture) {
    WritePicture("p.bmp", picture);
    LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "p.bmp", "rX": 100, "rY": 50)")));
    Image("S.P").LoadResources();
  }
  std::vector<TStar> Active() const {
    std::vector<TStar> out;
    for (const TStar& s : root->Stars())
      if (s.Active) out.push_back(s);
    return out;
  }
};

TEST_P(SparkHelpers, StartWhereThePictureSays) {
  const TSparkCase& c = GetParam();
  LoadPicture(c.Rim ? RimPicture() : GridPicture());
  int error = -1;
  Run(*root, c.Call, &error);
  EXPECT_EQ(error, 0);
  const std::vector<TStar> stars = Active();
  ASSERT_EQ(stars.size(), c.Sparks.size());
  for (size_t i = 0; i < stars.size(); ++i) {
    const TStar& s = stars[i];
    const TSparkAt& want = c.Sparks[i];
    SCOPED_TRACE(i);
    if (want.X >= 0) EXPECT_EQ(s.X, 100 + want.X);
    else EXPECT_TRUE(s.X >= 100 && s.X < 104) << s.X;  // a random column
    EXPECT_EQ(s.Y, 50 + want.Y);
    if (want.Colour >= 0) EXPECT_EQ(s.Colour, uint32_t(want.Colour));
    else EXPECT_LT(s.Colour, 0xFFFFFFu);
    EXPECT_EQ(s.Pattern, 2);
    EXPECT_EQ(s.Layer, 1000);
    EXPECT_EQ(s.DrawFx, 260);
    EXPECT_GE(s.Scale, c.ScaleLow);
    EXPECT_LT(s.Scale, c.ScaleLow + 0.5);
    EXPECT_EQ(s.ScaleStep, c.ScaleStep);
    EXPECT_EQ(s.XStep, 0);
    EXPECT_EQ(s.YStep, c.YStep);
    EXPECT_TRUE(s.AngleStep >= -5 && s.AngleStep <= 4) << s.AngleStep;
    EXPECT_TRUE(s.Angle >= 0 && s.Angle < 360) << s.Angle;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SparkHelpers,
    ::testing::Values(
        // Grid 10: (0, 0) and (10, 10); x = 20 lies just outside the frame.
        TSparkCase{"StarsAll", "STARSALL(KWDB.S.P);", false,
                   {{0, 0, 0x123456}, {10, 10, 0x010203}}, 1.5, -0.015, 0},
        // Grid 3: (0, 0) and (15, 0); (6, 6) has alpha 100, not above it.
        TSparkCase{"StarsAll2", "STARSALL2(KWDB.S.P);", false,
                   {{0, 0, 0x123456}, {15, 0, 0xABCDEF}}, 0.5, -0.015, 0},
        // Grid 5, columns first, all in the colour given.
        TSparkCase{"StarsAll3", "STARSALL3(KWDB.S.P, 255);", false,
                   {{0, 0, 255}, {10, 10, 255}, {15, 0, 255}}, 1.5, -0.03, 0},
        TSparkCase{"StarsAll3WithOneArgument", "STARSALL3(KWDB.S.P);", false, {}, 0, 0, 0},
        TSparkCase{"StarsAll3WithAWord", "STARSALL3(KWDB.S.P, 'red');", false, {}, 0, 0, 0},
        // Below the rim (rows 2 and 3) the first pixel under the threshold.
        TSparkCase{"StarsToUp", "STARSTOUP(KWDB.S.P);", true, {{-1, 4, -1}}, 0.5, -0.02, -1},
        TSparkCase{"StarsToUpThreshold200", "STARSTOUP(KWDB.S.P, 200);", true, {{-1, 4, -1}}, 0.5, -0.02, -1},
        // Nothing is below 30 under the rim; nothing is above 255.
        TSparkCase{"StarsToUpNoHollow", "STARSTOUP(KWDB.S.P, 30);", true, {}, 0, 0, 0},
        TSparkCase{"StarsToUpNothingAbove", "STARSTOUP(KWDB.S.P, 255);", true, {}, 0, 0, 0},
        TSparkCase{"StarsToUpNegative", "STARSTOUP(KWDB.S.P, -1);", true, {}, 0, 0, 0},
        TSparkCase{"StarsTopToUp", "STARSTOPTOUP(KWDB.S.P);", true, {{-1, 2, -1}}, 0.5, -0.02, -1},
        // Not an image: the screen, a number, nothing.
        TSparkCase{"NotAnImage", "STARSALL(KWDB.S); STARSALL2(5); STARSALL3(KWDB.S, 1); STARSTOUP; STARSTOPTOUP(0);",
                   false, {}, 0, 0, 0}));

TEST_F(SparkHelpers, ATransparentPictureGivesNoSparks) {
  LoadPicture(TBitmap32(30, 30, 0x64FFFFFF));
  Run(*root, "STARSALL(KWDB.S.P); STARSALL2(KWDB.S.P); STARSALL3(KWDB.S.P, 1); STARSTOPTOUP(KWDB.S.P);");
  EXPECT_TRUE(Active().empty());
}

TEST_F(SparkHelpers, AnEdgeInTheLastRowGivesNoSpark) {
  TBitmap32 p(3, 5, 0);
  for (int x = 0; x < 3; ++x) p.At(x, 4) = 0xFFFFFFFF;
  LoadPicture(p);
  Run(*root, "STARSTOUP(KWDB.S.P); STARSTOUP(KWDB.S.P, 0);");
  EXPECT_TRUE(Active().empty());
  Run(*root, "STARSTOPTOUP(KWDB.S.P);");
  ASSERT_EQ(Active().size(), 1u);
  EXPECT_EQ(Active()[0].Y, 54);
}

TEST_F(SparkHelpers, TheCurrentFrameIsRead) {
  // Two frames side by side (a frame file cuts them): frame 1 has one
  // opaque pixel at (5, 0) and frame 0 none.
  TBitmap32 p(20, 10, 0);
  p.At(15, 0) = 0xFF0000FF;
  WritePicture("f.bmp", p);
  WriteGameFile("f.an", "2\r\n1\r\n");
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "f.bmp", "rX": 100, "rY": 50)")));
  Image("S.P").LoadResources();
  Run(*root, "STARSALL(KWDB.S.P);");
  EXPECT_TRUE(Active().empty());
  Run(*root, "KWDB.S.P.ANIM := 1; STARSALL3(KWDB.S.P, 7);");
  ASSERT_EQ(Active().size(), 1u);
  EXPECT_EQ(Active()[0].X, 105);
}

TEST_F(SparkHelpers, AnImageWithoutAPictureGivesNoSparks) {
  LoadScene(GameJson(ElementJson("TKwImage", 3, "P", R"("imImage": "missing.bmp")")));
  Image("S.P").LoadResources();
  Run(*root, "STARSALL(KWDB.S.P); STARSTOUP(KWDB.S.P); STARSTOPTOUP(KWDB.S.P);");
  EXPECT_TRUE(Active().empty());
}

}  // namespace
}  // namespace kw::test
