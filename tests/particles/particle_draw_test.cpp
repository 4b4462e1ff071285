// Drawing particles: tiny pixel tests on a small target.
#include <gtest/gtest.h>

#include "particles/particle_system.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/texture.h"

namespace kw {
namespace {

constexpr uint32_t kBack = 0xFF302010;
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00;

class ParticleDraw : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(white.LoadFromBitmap(TBitmap32(2, 2, 0xFFFFFFFF), 2, 2, 1, 4, 4, 1, false)); }

  // Particles of life 10 s that stand still at the emitter, drawn at size
  // `size` as opaque copies (effect 1), changing from `birth` to `middle`
  // colour over 5 s.
  static TEffectRecord Still(uint32_t birth, uint32_t middle, float size = 1) {
    TEffectRecord r;
    r.Rate = 1;
    r.Duration = 100;
    r.Life = {10, 10};
    r.MiddleTime = 0.5f;
    r.Size = {size, size, size, 0};
    r.ColourBirth = birth;
    r.ColourMiddle = r.ColourDeath = middle;
    r.Effect = 1;
    return r;
  }
  TXParticleSystem System(const TEffectRecord& r, TParticlePoint at) {
    TXParticleSystem system(8, 3);
    system.SetRecord(r);
    system.SetTexture(&white);
    system.Place(at);
    system.Start();
    return system;
  }
  int Changed() const {
    int n = 0;
    for (uint32_t p : target.Pixels) n += p != kBack;
    return n;
  }

  TTexture white;
  TBitmap32 target{32, 32, kBack};
  TCanvas canvas{target};
};

TEST_F(ParticleDraw, AParticleIsTheTextureAtItsPlaceInItsColourAndTheTint) {
  struct TCase {
    uint32_t tint, seen;
  };
  for (const TCase& c : {TCase{0xFFFFFFFF, kRed}, TCase{0xFF00FFFF, kRed}, TCase{0xFFFFFF00, 0xFF000000}}) {
    target.Pixels.assign(target.Pixels.size(), kBack);
    TXParticleSystem system = System(Still(kRed, kRed), {5, 5});
    system.Step(1);
    ASSERT_EQ(system.Count(), 1u);
    // Centred on the origin plus the particle: (15, 25) less half a 2 x 2.
    system.Draw(canvas, 10, 20, c.tint);
    EXPECT_EQ(Changed(), 4);
    for (int y : {24, 25})
      for (int x : {14, 15}) EXPECT_EQ(target.At(x, y), c.seen) << std::hex << c.tint;
  }
}

TEST_F(ParticleDraw, OldestFirstUnlessTheRecordSaysNewestFirst) {
  for (uint8_t newestFirst : {0, 1}) {
    TEffectRecord r = Still(kGreen, kRed);
    r.NewestFirst = newestFirst;
    TXParticleSystem system = System(r, {8, 8});
    system.Step(1);  // the first particle
    system.Step(1);  // it is a second old and a-fifth red; the second is born
    ASSERT_EQ(system.Count(), 2u);
    system.Draw(canvas, 0, 0, 0xFFFFFFFF);
    // Green 255 - 51 = 204, red 51.
    EXPECT_EQ(target.At(8, 8), newestFirst ? 0xFF00CC33u : kGreen);
  }
}

TEST_F(ParticleDraw, ParticlesOffTheTargetAreNotDrawn) {
  struct TCase {
    TParticlePoint at;
    float size;
    bool drawn;
  };
  for (const TCase& c : {TCase{{-100, 5}, 1, false}, TCase{{-0.5f, 5}, 4, true}, TCase{{5, 40}, 1, false},
                         TCase{{5, 33}, 4, true}, TCase{{1e30f, 5}, 1, false}}) {
    target.Pixels.assign(target.Pixels.size(), kBack);
    TXParticleSystem system = System(Still(kRed, kRed, c.size), c.at);
    system.Step(1);
    system.Draw(canvas, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ(Changed() > 0, c.drawn) << c.at.X << ", " << c.at.Y;
  }
}

TEST_F(ParticleDraw, NothingWithoutATexture) {
  TXParticleSystem system = System(Still(kRed, kRed), {5, 5});
  system.SetTexture(nullptr);
  system.Step(1);
  system.Draw(canvas, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(Changed(), 0);
}

}  // namespace
}  // namespace kw
