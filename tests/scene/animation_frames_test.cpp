// The frame table of animations: frame counts, linear paths, Rep, actors
// leaving, holding their place and cross-fading, direction patterns, spline
// paths through the keys, the bounds of the table, and when it is built.
#include <cmath>
#include <limits>

#include "animation_fixture.h"

namespace kw::test {
namespace {

using AnimationFrames = TAnimationTest;

// One actor "A" at (x, y) in a key of `count` + 1 frames.
std::string KeyWithA(int key, int count, double x, double y, const std::string& actorProps = "",
                     const std::string& keyProps = "") {
  return KeyJson(key, count, ActorJson(key * 10, "A", x, y, actorProps), keyProps);
}

TEST_F(AnimationFrames, EveryKeyAddsItsCountPlusOneFrames) {
  const struct {
    std::vector<int> counts;
    int frames;
  } cases[] = {{{9, 4}, 15}, {{0}, 1}, {{0, 0, 0}, 3}, {{}, 0}, {{65535}, 65536}, {{65535, 1}, 65538}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.counts));
    std::string keys;
    for (size_t i = 0; i < c.counts.size(); ++i) keys += (i ? "," : "") + KeyWithA(int(10 + i), c.counts[i], 0, 0);
    LoadAnimations(AnimJson(3, "An", "", keys));
    EXPECT_EQ(Anim("S.An").FrameCount(), c.frames);
    size_t records = 0;
    for (int r = 0; r < c.frames; ++r) records += Anim("S.An").Frames().Row(r).size();
    EXPECT_EQ(records, size_t(c.frames)) << "one actor in every frame";
  }
}

// Two keys of 10 and 5 frames; the actor moves from (0, 0) to (100, 50)
// over the first key and holds still over the last (no key follows it), or
// goes back towards the first pose with Rep. Records hold the centre of
// the 4 × 2 picture relative to the animation.
TEST_F(AnimationFrames, ActorsMoveLinearlyTowardsTheNextKey) {
  const struct {
    bool rep;
    int row;
    double x, y;
  } cases[] = {
      {false, 0, 2, 1},    {false, 5, 52, 26},  {false, 9, 92, 46},
      {false, 10, 102, 51}, {false, 14, 102, 51},  // the second key's pose from frame 10 on
      {true, 9, 92, 46},    {true, 10, 102, 51},   {true, 12, 62, 31}, {true, 14, 22, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rep ? "Rep, " : "") + "row " + std::to_string(c.row));
    LoadAnimations(AnimJson(3, "An", c.rep ? R"("Rep": true, "X": 300, "Y": 200)" : R"("X": 300, "Y": 200)",
                            KeyWithA(10, 9, 0, 0) + "," + KeyWithA(11, 4, 100, 50)));
    const TKwAnim& anim = Anim("S.An");
    ASSERT_EQ(anim.FrameCount(), 15);
    ASSERT_EQ(anim.Frames().Row(c.row).size(), 1u);
    const TAnimFrame& r = anim.Frames().Row(c.row)[0];
    EXPECT_DOUBLE_EQ(r.X, c.x);
    EXPECT_DOUBLE_EQ(r.Y, c.y);
    EXPECT_EQ(r.Image, Image("S.An.K10.A").Picture());
  }
}

// Scale, the axis scales, the turn and the opacity move with the actor;
// the centre follows the scale.
TEST_F(AnimationFrames, ScaleTurnAndOpacityAreInterpolated) {
  LoadAnimations(AnimJson(3, "An", "",
                          KeyWithA(10, 3, 0, 0, R"("hxColor": 1193046, "hxTrans": 255, "ScaleY": 1)") + "," +
                              KeyWithA(11, 0, 0, 0, R"("Scale": 2, "Angle": 40, "ScaleY": 3, "hxTrans": 55)")));
  const TAnimFrame& r = Anim("S.An").Frames().Row(2)[0];  // t = 2/4
  EXPECT_DOUBLE_EQ(r.Scale, 1.5);
  EXPECT_DOUBLE_EQ(r.Angle, 20);
  EXPECT_DOUBLE_EQ(r.ScaleY, 2);
  EXPECT_DOUBLE_EQ(r.X, 4 * 0.5 * 1.5);
  EXPECT_EQ(r.Colour, 155u << 24 | 1193046u) << "opacity Round(-200 × 0.5) + 255, the first key's tint";
  EXPECT_EQ(r.Effect, 0x504u);
}

// An actor whose Id the next key lacks is not drawn during its key; an
// actor without Id, or at the last key without Rep, holds still; an actor
// without a picture is left out.
TEST_F(AnimationFrames, ActorsWithoutPartnerLeaveOrHoldStill) {
  LoadAnimations(AnimJson(3, "An", "",
                          KeyJson(10, 1,
                                  ActorJson(100, "A", 0, 0) + "," + ActorJson(101, "B", 10, 0) + "," +
                                      ActorJson(102, "", 20, 0) + "," +
                                      ActorJson(103, "C", 30, 0, R"("imImage": "missing.bmp")")) +
                              "," + KeyJson(11, 1, ActorJson(110, "a", 50, 0) + "," + ActorJson(111, "C", 0, 0))));
  const TKwAnim& anim = Anim("S.An");
  auto row = anim.Frames().Row(1);
  ASSERT_EQ(row.size(), 2u) << "A (partner a, any case) and the unnamed actor; B leaves, C has no picture";
  EXPECT_DOUBLE_EQ(row[0].X, 25 + 2) << "A halfway to a";
  EXPECT_DOUBLE_EQ(row[1].X, 20 + 2) << "the unnamed actor holds still";
  row = anim.Frames().Row(3);
  ASSERT_EQ(row.size(), 2u) << "the last key's actors hold still";
  EXPECT_DOUBLE_EQ(row[0].X, 50 + 2);
  EXPECT_DOUBLE_EQ(row[1].X, 0 + 2);
}

// An actor that changes pattern (or picture) shows its first pose, unmoved,
// for the whole key; with the key's Morph the two cross-fade, the first
// alone at j = 0, the second alone at j = Count.
TEST_F(AnimationFrames, ChangingPatternHoldsOrCrossFades) {
  const std::string first = R"("imImage": "strip.bmp", "Anim": 0, "hxTrans": 200)";
  const std::string second = R"("imImage": "strip.bmp", "Anim": 2, "Scale": 2)";
  for (int count : {1, 4, 5, 9}) {
    SCOPED_TRACE(count);
    LoadAnimations(AnimJson(3, "An", "",
                            KeyWithA(10, count, 0, 0, first) + "," + KeyWithA(11, 0, 100, 40, second)));
    const auto held = Anim("S.An").Frames().Row(count);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_DOUBLE_EQ(held[0].X, 1) << "held at the first key's place";
    EXPECT_EQ(held[0].Pattern, 0);
    EXPECT_EQ(held[0].Colour >> 24, 200u);

    LoadAnimations(AnimJson(3, "An", "",
                            KeyWithA(10, count, 0, 0, first, R"("Morph": true)") + "," +
                                KeyWithA(11, 0, 100, 40, second)));
    const TKwAnim& anim = Anim("S.An");
    for (int j = 0; j < count + 1; ++j) {
      SCOPED_TRACE(j);
      const auto row = anim.Frames().Row(j);
      ASSERT_EQ(row.size(), 2u);
      EXPECT_EQ(row[0].Pattern, 0);
      EXPECT_DOUBLE_EQ(row[0].X, 1);
      EXPECT_EQ(row[1].Pattern, 2);
      EXPECT_DOUBLE_EQ(row[1].X, 102) << "the second at its own place and scale";
      EXPECT_DOUBLE_EQ(row[1].Scale, 2);
      const uint32_t a = row[0].Colour >> 24, b = row[1].Colour >> 24;
      if (j == 0) {
        EXPECT_EQ(a, 200u);
        EXPECT_EQ(b, 0u);
      } else if (j == count) {
        EXPECT_EQ(a, 0u);
        EXPECT_EQ(b, 255u);
      } else {
        EXPECT_TRUE(a > 0 && a < 200 && b > 0 && b < 255) << a << " " << b;
      }
    }
  }
}

// Count 0 gives one frame, where the cross-fade's formulas divide zero by
// zero: that frame shows the first picture alone.
TEST_F(AnimationFrames, ACrossFadeOfOneFrameShowsTheFirstPicture) {
  LoadAnimations(AnimJson(3, "An", "",
                          KeyWithA(10, 0, 0, 0, R"("imImage": "strip.bmp", "Anim": 0)", R"("Morph": true)") + "," +
                              KeyWithA(11, 0, 0, 0, R"("imImage": "strip.bmp", "Anim": 1)")));
  const auto row = Anim("S.An").Frames().Row(0);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0].Colour >> 24, 255u);
  EXPECT_EQ(row[1].Colour >> 24, 0u);
}

// Pattern -1 picks one of sixteen directions from the actor's turn plus
// the animation's; the record keeps the rest of the turn.
TEST_F(AnimationFrames, PatternMinusOneTakesADirection) {
  const struct {
    double animAngle, angle;
    int anim;
    int pattern;
    double rest;
  } cases[] = {
      {0, 100, -1, 4, 10},    {0, 0, -1, 0, 0},       {0, 359, -1, 15, 21.5}, {0, -10, -1, 15, 12.5},
      {30, 0, -1, 1, 7.5},    {0, 720.5, -1, 0, 0.5}, {0, 200000, -1, 0, 0},  {0, 11.25, -1, 0, 11.25},
      {0, 100, 2, 2, 100},  // other patterns keep their angle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.animAngle) + " + " + std::to_string(c.angle));
    LoadAnimations(AnimJson(3, "An", R"("Angle": )" + std::to_string(c.animAngle),
                            KeyWithA(10, 0, 0, 0, R"("Anim": )" + std::to_string(c.anim) + R"(, "Angle": )" +
                                                      std::to_string(c.angle))));
    const TAnimFrame& r = Anim("S.An").Frames().Row(0)[0];
    EXPECT_EQ(r.Pattern, c.pattern);
    EXPECT_NEAR(r.Angle, c.rest, 1e-9);
  }
}

// Three keys with Interpol on the animation and the actor: the actor runs
// along one smooth curve through its three key positions (with three
// points, parabolically terminated, the parabola); with two keys the path
// is the straight line of the linear case.
TEST_F(AnimationFrames, SplinePathsPassThroughTheKeyPositions) {
  LoadAnimations(AnimJson(3, "An", R"("Interpol": true, "X": 50)",
                          KeyWithA(10, 9, 0, 0) + "," + KeyWithA(11, 9, 100, 100) + "," + KeyWithA(12, 0, 200, 0)));
  const TKwAnim& anim = Anim("S.An");
  ASSERT_EQ(anim.FrameCount(), 21);
  const struct {
    int row;
    double x, y;
  } points[] = {{0, 2, 1}, {10, 102, 101}, {20, 202, 1}, {5, 52, 76}, {15, 152, 76}, {2, 22, 37}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.row);
    const TAnimFrame& r = anim.Frames().Row(p.row)[0];
    EXPECT_NEAR(r.X, p.x, 1e-9);
    EXPECT_NEAR(r.Y, p.y, 1e-9) << "y = 1 + 20 t - t², not the straight line";
  }

  for (const char* interpol : {R"("Interpol": true)", R"("Interpol": false)"}) {
    LoadAnimations(AnimJson(3, "An", interpol,
                            KeyWithA(10, 9, 0, 0, R"("Angle": 10)") + "," +
                                KeyWithA(11, 0, 100, 30, R"("Angle": 30, "Scale": 2)")));
    for (int row = 0; row < 10; ++row) {
      const TAnimFrame& r = Anim("S.An").Frames().Row(row)[0];
      const double t = row / 10.0, scale = 1 + t;
      EXPECT_NEAR(r.X, 100 * t + 2 * scale, 1e-9) << interpol << " row " << row;
      EXPECT_NEAR(r.Y, 30 * t + 1 * scale, 1e-9);
      EXPECT_NEAR(r.Angle, 10 + 20 * t, 1e-9);
      EXPECT_NEAR(r.Scale, scale, 1e-9);
    }
  }
}

// The actor's own Interpol off keeps it on straight lines; InterpolSc off
// keeps the spline for the place and the turn only.
TEST_F(AnimationFrames, TheActorsFlagsChooseWhatFollowsTheSpline) {
  const std::string keys2 = R"("Scale": 3)";
  for (const char* flags : {R"("Interpol": false)", R"("InterpolSc": false)"}) {
    SCOPED_TRACE(flags);
    LoadAnimations(AnimJson(3, "An", R"("Interpol": true)",
                            KeyWithA(10, 9, 0, 0, flags) + "," + KeyWithA(11, 9, 100, 100, std::string(flags) + ", " + keys2) +
                                "," + KeyWithA(12, 0, 200, 0, flags)));
    const TAnimFrame& r = Anim("S.An").Frames().Row(5)[0];
    EXPECT_DOUBLE_EQ(r.Scale, 2) << "the scale is linear in both";
    if (std::string(flags).find("InterpolSc") != std::string::npos) {
      EXPECT_GT(r.Y, 60) << "the place follows the curve";
    } else {
      EXPECT_DOUBLE_EQ(r.Y, 50 + 2);
    }
  }
}

// Many keys, or keys of the greatest Count, are cut at the table's bounds
// instead of growing it without end; what fits stays whole.
TEST_F(AnimationFrames, HugeAnimationsAreCutAtTheTablesBounds) {
  std::string keys;
  for (int i = 0; i < 40; ++i) keys += (i ? "," : "") + KeyJson(100 + i, 65535, "");
  LoadAnimations(AnimJson(3, "Empty", "", keys));
  EXPECT_EQ(Anim("S.Empty").FrameCount(), TAnimFrames::kMaxFrames) << "sixteen keys of 65536 frames fit";

  std::string actors;
  for (int i = 0; i < 20; ++i) actors += (i ? "," : "") + ActorJson(1000 + i, "A" + std::to_string(i), i, 0);
  LoadAnimations(AnimJson(3, "Crowd", "", KeyJson(10, 0, actors) + "," + KeyJson(11, 65535, actors)));
  EXPECT_EQ(Anim("S.Crowd").FrameCount(), 1) << "65536 frames of 20 actors exceed the records' bound";
  EXPECT_EQ(Anim("S.Crowd").Frames().Row(0).size(), 20u);

  keys.clear();
  for (int i = 0; i < 3000; ++i) keys += (i ? "," : "") + KeyWithA(10000 + i, 0, i % 7, 0);
  LoadAnimations(AnimJson(3, "Long", R"("Interpol": true, "Rep": true)", keys));
  EXPECT_EQ(Anim("S.Long").FrameCount(), 3000);
}

// A value no spline can pass through (not finite) leaves that actor's path
// straight instead of failing the build.
TEST_F(AnimationFrames, AnActorWithoutAFiniteSplineMovesInAStraightLine) {
  LoadAnimations(AnimJson(3, "An", R"("Interpol": true)",
                          KeyWithA(10, 9, 0, 0) + "," + KeyWithA(11, 9, 100, 100) + "," + KeyWithA(12, 0, 200, 0)));
  Image("S.An.K11.A").ScaleX = std::numeric_limits<long double>::infinity();
  TKwAnim& anim = Anim("S.An");
  anim.Build();
  ASSERT_EQ(anim.FrameCount(), 21);
  EXPECT_DOUBLE_EQ(anim.Frames().Row(5)[0].Y, 50 + 1) << "halfway along the straight line";
}

// Writing Pos wraps with Rep and holds at the last frame without; the
// rebuild writes Pos again against the new table.
TEST_F(AnimationFrames, PosIsHeldInsideTheTable) {
  LoadAnimations(AnimJson(3, "An", "", KeyWithA(10, 9, 0, 0) + "," + KeyWithA(11, 4, 10, 0)));
  TKwAnim& anim = Anim("S.An");
  const struct {
    bool rep;
    int32_t written, read;
  } cases[] = {{false, 3, 3}, {false, 15, 14}, {false, 1000, 14}, {true, 15, 0}, {true, 14, 14}, {false, -3, -3}};
  for (const auto& c : cases) {
    anim.Rep = c.rep;
    SetProp(anim, "Pos", int64_t(c.written));
    EXPECT_EQ(anim.Pos, c.read) << c.written;
  }
  anim.Rep = 0;
  anim.Pos = 14;
  SetProp(static_cast<TKwAnKey&>(At("S.An.K11")), "Count", int64_t(0));
  EXPECT_EQ(anim.FrameCount(), 11) << "writing Count rebuilds";
  EXPECT_EQ(anim.Pos, 10);
}

// While the game file is read nothing is built (Count is written once per
// key); initialising the tree builds the tables.
TEST_F(AnimationFrames, TablesAreBuiltOnceTheGameIsRead) {
  LoadScene(GameJson(AnimJson(3, "An", "", KeyWithA(10, 9, 0, 0) + "," + KeyWithA(11, 4, 10, 0))));
  EXPECT_EQ(Anim("S.An").FrameCount(), 0);
  root->InitPr();
  EXPECT_EQ(Anim("S.An").FrameCount(), 15);
  EXPECT_EQ(Anim("S.An").Frames().Row(0).size(), 0u) << "the pictures are only registered so far";
  Screen("S").LoadResources();
  EXPECT_EQ(Anim("S.An").Frames().Row(0).size(), 1u);
}

}  // namespace
}  // namespace kw::test
