// A particle system's births, steps and emitter, observed through its
// particles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "particles/particle_system.h"

namespace kw {
namespace {

// Thirty steps a second; with it, a rate of 30 gives exactly one birth each step.
constexpr float kTick = 1.0f / 30;

// An effect with fixed values (equal bounds give no randomness): particles
// of life 1 s that stand still, white, emitting for 10 s.
TEffectRecord Steady(int32_t rate) {
  TEffectRecord r;
  r.Rate = rate;
  r.Duration = 10;
  r.Life = {1, 1};
  r.Size = {1, 1, 1, 0};
  r.ColourBirth = r.ColourMiddle = r.ColourDeath = 0xFFFFFFFF;
  r.MiddleTime = 0.5f;
  return r;
}

// The record must be set before Start; the capacity is the most particles the system holds at
// once.
TXParticleSystem Started(const TEffectRecord& record, size_t capacity = 100) {
  TXParticleSystem system(capacity, 7);
  system.SetRecord(record);
  system.Start();
  return system;
}

// One particle of `record` (its rate and duration replaced), born at age 0
// at the emitter; emission then stops.
TXParticleSystem OneParticle(TEffectRecord record) {
  record.Rate = 1;
  record.Duration = 10;
  TXParticleSystem system = Started(record, 4);
  system.Step(1);
  system.Stop(false);
  return system;
}

TEST(ParticleBirths, RateTenAtThirtyStepsASecondBearsOneEveryThirdStep) {
  // Births are rate × dt = 1/3 a step, with the rounding remainder carried: 1/3 rounds to 0; 2/3
  // rounds to 1, leaving -1/3; the next 0 gives 0. So a particle appears on the 2nd, 5th and 8th
  // steps.
  TXParticleSystem system = Started(Steady(10));
  std::vector<size_t> counts;
  for (int i = 0; i < 9; ++i) {
    system.Step(kTick);
    counts.push_back(system.Count());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 1, 2, 2, 2, 3, 3}));
}

TEST(ParticleBirths, TheRemainderCarriesAndHalvesRoundToEven) {
  struct TCase {
    int32_t rate;
    float dt;
    std::vector<size_t> counts;
  };
  const TCase cases[] = {
      {2, 0.25f, {0, 1, 1, 2, 2, 3}},  // 0.5 -> 0, 1.0 -> 1, 0.5 -> 0, ...
      {6, 0.25f, {2, 3, 5, 6, 8, 9}},  // 1.5 -> 2, remainder -0.5: 1.0 -> 1, ...
      {30, kTick, {1, 2, 3, 4, 5, 6}},
      {-30, kTick, {0, 0, 0, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    TEffectRecord r = Steady(c.rate);
    // A life of 100 s keeps every particle alive, so the counts show births alone.
    r.Life = {100, 100};
    TXParticleSystem system = Started(r);
    std::vector<size_t> counts;
    for (size_t i = 0; i < c.counts.size(); ++i) {
      system.Step(c.dt);
      counts.push_back(system.Count());
    }
    EXPECT_EQ(counts, c.counts) << "rate " << c.rate;
  }
}

TEST(ParticleBirths, EmissionNeedsADurationAndEndsWithIt) {
  for (float duration : {0.0f, -1.0f}) {
    TXParticleSystem system = Started([&] {
      TEffectRecord r = Steady(300);
      r.Duration = duration;
      return r;
    }());
    // Right after Start, a duration of zero or less already means no emission.
    EXPECT_FALSE(system.Emitting());
    system.Step(kTick);
    EXPECT_EQ(system.Count(), 0u);
  }
  TEffectRecord r = Steady(30);
  // At 30 a second, the first two ticks (about 0.033 and 0.067 s) each bear one particle. The
  // third reaches 0.1 s, which is past 0.09, and bears none. The life of 1 s keeps both alive to
  // the end.
  r.Duration = 0.09f;
  TXParticleSystem system = Started(r);
  for (int i = 0; i < 5; ++i) system.Step(kTick);
  EXPECT_FALSE(system.Emitting());
  EXPECT_EQ(system.Count(), 2u) << "the step that reaches the duration bears nothing";
}

TEST(ParticleBirths, TheCapacityBoundsEveryRate) {
  for (int32_t rate : {10000, std::numeric_limits<int32_t>::max()}) {
    TEffectRecord r = Steady(rate);
    // A near-infinite duration keeps emission going, so only the capacity limits the count.
    r.Duration = 3e38f;
    TXParticleSystem system = Started(r, 50);
    system.Step(kTick);
    EXPECT_EQ(system.Count(), 50u);
    // The test expects deaths to be handled before births in one step, so a step that kills all 50
    // also fills all 50 places again.
    system.Step(1e30f);  // everyone dies; the room is filled again at once
    EXPECT_EQ(system.Count(), 50u);
  }
}

TEST(ParticleSteps, DeathsKeepTheOthersInBirthOrder) {
  TEffectRecord r = Steady(30);
  // Lives are drawn between 0.05 and 0.3 s, so particles die out of birth order. The ages must
  // still not increase along the list, and no particle that is still held may have reached its
  // life.
  r.Life = {0.05f, 0.3f};
  TXParticleSystem system = Started(r);
  for (int i = 0; i < 12; ++i) {
    system.Step(kTick);
    const auto particles = system.Particles();
    for (size_t k = 1; k < particles.size(); ++k) EXPECT_GE(particles[k - 1].Age, particles[k].Age);
    for (const TParticle& p : particles) EXPECT_LT(p.Age, p.Life);
  }
}

TEST(ParticleSteps, PatternsRunFromBirthToBeforeDeath) {
  TEffectRecord r = Steady(1);
  r.BirthPattern = 2;
  r.DeathPattern = 5;
  TXParticleSystem system = OneParticle(r);
  ASSERT_EQ(system.Count(), 1u);
  std::vector<int> shown;
  // Each pattern value is recorded, truncated to an integer, once when it first appears, until the
  // particle dies. The death pattern 5 is expected never to show.
  while (system.Count() > 0) {
    const int pattern = int(system.Particles()[0].Pattern);
    if (shown.empty() || shown.back() != pattern) shown.push_back(pattern);
    system.Step(kTick);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4}));
}

TEST(ParticleSteps, AFixedPatternStaysPut) {
  // A death pattern of -1, or one equal to the birth pattern, both leave the pattern at 2.
  for (int32_t death : {-1, 2}) {
    TEffectRecord r = Steady(30);
    r.BirthPattern = 2;
    r.DeathPattern = death;
    TXParticleSystem system = Started(r);
    for (int i = 0; i < 20; ++i) system.Step(kTick);
    for (const TParticle& p : system.Particles()) EXPECT_EQ(p.Pattern, 2);
  }
}

TEST(ParticleSteps, ColoursStopAt255AndAlphaAt254) {
  // Variations above 1 drive the birth colour past the middle one.
  TEffectRecord r = Steady(3000);
  r.ColourBirth = 0x80808080;
  r.ColourMiddle = r.ColourDeath = 0xFFFFFFFF;
  // 3000 a second over one tick bears 100 particles, which fills the capacity of 100. The test
  // expects more than half of them to reach the clamp, with channel 0 at 255 and alpha at 254.
  r.ColourVariation = r.AlphaVariation = 4;
  TXParticleSystem system = Started(r);
  system.Step(kTick);
  int overshot = 0;
  for (const TParticle& p : system.Particles()) {
    for (int c = 0; c < 3; ++c) EXPECT_LE(p.Colour[c], 255);
    EXPECT_TRUE(p.Colour[3] <= 254 || p.Colour[3] == 255);
    overshot += p.Colour[0] == 255 && p.Colour[3] == 254;
  }
  EXPECT_GT(overshot, 50);
}

TEST(ParticleSteps, ValuesRunToTheMiddleAndOnToDeath) {
  TEffectRecord r = Steady(1);
  r.Life = {1, 1};
  r.MiddleTime = 0.5f;
  r.Size = {1, 3, 0, 0};
  r.Spin = {0, 1, 3, 0};
  r.ColourBirth = 0xFF000000;
  r.ColourMiddle = 0xFF0000FF;  // red 255 at the middle
  r.ColourDeath = 0xFF000000;
  TXParticleSystem system = OneParticle(r);
  const TParticle& p = system.Particles()[0];
  // Size runs from 1 to 3 over the first 0.5 s at 4 a second: 1 + 4 × 0.25 = 2. Spin runs from 0
  // to 1 at 2 a second, giving 0.5. Channel 0 runs from 0 to 255 at 510 a second, giving 127.5.
  system.Step(0.25f);  // age 0.25
  EXPECT_FLOAT_EQ(p.Size, 2);
  EXPECT_FLOAT_EQ(p.Spin, 0.5f);
  EXPECT_FLOAT_EQ(p.Colour[0], 127.5f);
  system.Step(0.25f);  // age 0.5: the middle is reached; on toward death
  // The step that crosses the middle still used the first speeds: size 2 + 1 = 3, spin 1. The new
  // speeds then cover the last 0.5 s: size (0 − 3) / 0.5 = −6 and spin (3 − 1) / 0.5 = 4.
  EXPECT_FLOAT_EQ(p.Size, 3);
  EXPECT_FLOAT_EQ(p.SizeSpeed, -6);
  EXPECT_FLOAT_EQ(p.SpinSpeed, 4);
  // The colour's new change, from where it stood before this step, already
  // applies to the step that crossed the middle.
  EXPECT_FLOAT_EQ(p.ColourSpeed[0], -255);
  // Channel 0 runs from 127.5 toward 0 over 0.5 s, at −255 a second, so after 0.25 s it is 127.5 −
  // 63.75 = 63.75.
  EXPECT_FLOAT_EQ(p.Colour[0], 63.75f);
  system.Step(0.25f);  // age 0.75
  // After 0.25 s more: size 3 − 6 × 0.25 = 1.5, spin 1 + 4 × 0.25 = 2, and channel 0 reaches 0.
  EXPECT_FLOAT_EQ(p.Size, 1.5f);
  EXPECT_FLOAT_EQ(p.Spin, 2);
  EXPECT_FLOAT_EQ(p.Colour[0], 0);
}

TEST(ParticleSteps, PhasesWithoutLengthNeverDivideByZero) {
  struct TCase {
    float middleFraction, life;
    float sizeAfterHalfLife;
  };
  // Middle fraction 0: the middle is reached at birth, the size runs from
  // birth (1) to death (5) over the life. Fraction 1: from birth to the
  // middle (3) over the life. Life 0: the particle dies at its first step.
  for (const TCase& c : {TCase{0, 1, 3}, TCase{1, 1, 2}, TCase{0, 0, -1}}) {
    TEffectRecord r = Steady(1);
    r.Life = {c.life, c.life};
    r.MiddleTime = c.middleFraction;
    r.Size = {1, 3, 5, 0};
    TXParticleSystem system = OneParticle(r);
    ASSERT_EQ(system.Count(), 1u);
    const TParticle& p = system.Particles()[0];
    for (float v : {p.SizeSpeed, p.SpinSpeed, p.PatternSpeed, p.ColourSpeed[0], p.ColourSpeed[3]})
      EXPECT_TRUE(std::isfinite(v));
    system.Step(0.5f);
    // A negative expected size marks the case with a life of 0, where the particle is gone after
    // its first step.
    if (c.sizeAfterHalfLife < 0) {
      EXPECT_EQ(system.Count(), 0u);
    } else {
      ASSERT_EQ(system.Count(), 1u);
      EXPECT_FLOAT_EQ(system.Particles()[0].Size, c.sizeAfterHalfLife) << c.middleFraction;
    }
  }
}

TEST(ParticleSteps, GravityAndRadialAccelerationMoveParticles) {
  TEffectRecord r = Steady(30);
  r.Gravity = {3, 3};
  TXParticleSystem system = Started(r);
  system.Step(kTick);
  // The particle born in the first tick is taken not to move in its birth step. Over the next 0.5
  // s, VY = 3 × 10 × 0.5 = 15, and Y = 15 × 0.5 = 7.5. That means the position moves with the
  // velocity after this step's gravity is added.
  system.Step(0.5f);
  const TParticle& p = system.Particles()[0];
  EXPECT_FLOAT_EQ(p.VY, 15);  // gravity × 10 × dt
  EXPECT_FLOAT_EQ(p.Y, 7.5f);
  EXPECT_EQ(p.X, 0);

  // A particle moving right is pushed further right by radial acceleration.
  r = Steady(30);
  // A direction of π/2 points right, so the particle starts with VX 10 and VY 0.
  r.Direction = float(M_PI / 2);
  r.Speed = {10, 10};
  r.Radial = {2, 2};
  system = Started(r);
  system.Step(kTick);
  system.Step(0.1f);
  system.Step(0.1f);
  const TParticle& q = system.Particles()[0];
  // The expected 12 counts one radial push of 2 × 10 × 0.1 across the two 0.1 s steps. The
  // particle starts at distance 0 from the emitter.
  EXPECT_NEAR(q.VX, 10 + 2 * 10 * 0.1f, 1e-4);
  EXPECT_NEAR(q.VY, 0, 1e-4);
}

TEST(ParticleEmitter, TheMotionFlagSendsParticlesAgainstTheMotion) {
  for (uint8_t relative : {0, 1}) {
    TEffectRecord r = Steady(300);
    r.Speed = {50, 50};
    r.Relative = relative;
    TXParticleSystem system = Started(r);
    // Moving the emitter 10 to the right gives the step a motion to emit against.
    system.Place({10, 0});  // the emitter moves to the right while emitting
    system.Step(kTick);
    ASSERT_GT(system.Count(), 0u);
    for (const TParticle& p : system.Particles()) {
      if (relative) {
        EXPECT_NEAR(p.VX, -50, 1e-3);
        EXPECT_NEAR(p.VY, 0, 1e-3);
      } else {
        EXPECT_NEAR(p.VY, 50, 1e-3) << "direction 0 points down the screen";
      }
    }
  }
}

TEST(ParticleEmitter, BirthsSpreadAlongTheWayWhileEmitting) {
  TXParticleSystem system = Started(Steady(3000));
  system.Place({100, 0});
  // Place while emitting keeps the previous position until the next step. The step then spreads
  // the 100 births along the path from 0 to 100.
  EXPECT_EQ(system.PreviousPosition().X, 0);
  system.Step(kTick);
  float low = 1e9f, high = -1e9f;
  for (const TParticle& p : system.Particles()) {
    low = std::min(low, p.X);
    high = std::max(high, p.X);
    // X is measured from the spawn point, so every X + SpawnX lands on the emitter's new place,
    // 100.
    EXPECT_FLOAT_EQ(p.X + p.SpawnX, 100);
  }
  EXPECT_LT(low, 10);
  EXPECT_GT(high, 90);
  EXPECT_EQ(system.PreviousPosition().X, 100);

  // Not emitting, or restarted there: new particles start at the place.
  system.Stop(true);
  // After Stop(true), Place moves the previous position at once, so nothing is spread.
  system.Place({300, 0});
  EXPECT_EQ(system.PreviousPosition().X, 300);
  system.Start();
  // RestartAt after Start puts every new particle exactly at 500.
  system.RestartAt({500, 0});
  system.Step(kTick);
  for (const TParticle& p : system.Particles()) EXPECT_EQ(p.X, 500);
}

TEST(ParticleEmitter, StopLetsParticlesLiveOutAndKillClearsThem) {
  TEffectRecord r = Steady(300);
  r.Life = {0.2f, 0.2f};
  TXParticleSystem system = Started(r);
  system.Step(kTick);
  const size_t before = system.Count();
  ASSERT_GT(before, 0u);
  system.Stop(false);
  EXPECT_FALSE(system.Emitting());
  // The oldest particles are only 2/30 s old, under their life of 0.2 s, so none have died yet.
  system.Step(kTick);
  EXPECT_EQ(system.Count(), before);
  // Six more ticks bring the oldest to 7/30 ≈ 0.233 s, past 0.2 s, so all have died.
  for (int i = 0; i < 6; ++i) system.Step(kTick);
  EXPECT_EQ(system.Count(), 0u);

  system.Start();
  system.Step(kTick);
  ASSERT_GT(system.Count(), 0u);
  system.Stop(true);
  EXPECT_EQ(system.Count(), 0u);
}

TEST(ParticleSteps, TimesThatAreNotFiniteAdvanceNothing) {
  TXParticleSystem system = Started(Steady(300));
  system.Step(kTick);
  const size_t count = system.Count();
  const float emitted = system.EmissionTime();
  for (float dt : {std::nanf(""), std::numeric_limits<float>::infinity()}) system.Step(dt);
  EXPECT_EQ(system.Count(), count);
  EXPECT_EQ(system.EmissionTime(), emitted);
  // The oldest particle was born during the first step at age 0, and a NaN or infinite step left
  // its age unchanged.
  EXPECT_EQ(system.Particles()[0].Age, 0);
}

TEST(ParticleSteps, ExtremeRecordsStayBoundedAndDrawable) {
  // Every real at the largest finite value (what infinite fields become).
  TEffectRecord r;
  const float big = std::numeric_limits<float>::max();
  for (float* f : {&r.Duration, &r.Life.A, &r.Life.B, &r.Direction, &r.Spread, &r.Speed.A, &r.Speed.B,
                   &r.Gravity.A, &r.Gravity.B, &r.Radial.A, &r.Radial.B, &r.Tangential.A, &r.Tangential.B,
                   &r.Size.Birth, &r.Size.Middle, &r.Size.Death, &r.Size.Variation, &r.Spin.Birth,
                   &r.Spin.Middle, &r.Spin.Death, &r.Spin.Variation, &r.ColourVariation, &r.AlphaVariation})
    *f = big;
  // A life running from −big to big, a middle fraction of almost zero and extreme pattern bounds
  // push each division and interpolation to its limits. The test asks only that the count and the
  // colours stay in bounds.
  r.Life.A = -big;
  r.MiddleTime = 1e-30f;
  r.Rate = std::numeric_limits<int32_t>::max();
  r.BirthPattern = std::numeric_limits<int32_t>::min();
  r.DeathPattern = std::numeric_limits<int32_t>::max();
  r.ColourBirth = 0xFFFFFFFF;
  TXParticleSystem system = Started(r, 64);
  for (int i = 0; i < 60; ++i) {
    system.Step(kTick);
    EXPECT_LE(system.Count(), 64u);
    for (const TParticle& p : system.Particles())
      for (float c : p.Colour) EXPECT_TRUE(c >= 0 && c <= 255);
  }
}

}  // namespace
}  // namespace kw
