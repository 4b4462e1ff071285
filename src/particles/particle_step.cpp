// A particle system's time: births and the step of every live particle.
//
// Speeds are changes per second toward a target reached after a span of
// time: toward the middle values over the middle time, then toward the
// death values over the rest of the life. A span that is not above 0 gives
// speed 0 (the value does not move in a phase without length), and a
// middle time that is not above 0 counts as reached at birth: such a
// particle heads for its death values from the start, over its whole life.
// So a middle fraction of 0 runs birth to death, one of 1 (or more) birth
// to middle, and a life of 0 never divides.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "particles/particle_system.h"

namespace kw {

namespace {

float PerSecond(float change, float span) { return span > 0 ? change / span : 0.0f; }

// A red, green or blue channel held to 0 to 255; not a number gives 0.
float ClampChannel(float value) { return value > 0 ? std::min(value, 255.0f) : 0.0f; }
// Alpha held to 0 and, above 255, to 254 (255 itself stays).
float ClampAlpha(float value) { return value > 0 ? (value > 255 ? 254.0f : value) : 0.0f; }
float ClampColour(float value, int channel) { return channel == 3 ? ClampAlpha(value) : ClampChannel(value); }

// Channel 0 red, 1 green, 2 blue, 3 alpha of a colour word 0xAABBGGRR.
float Channel(uint32_t colour, int channel) { return float((colour >> (8 * channel)) & 0xFF); }

}  // namespace

float TXParticleSystem::Random(float a, float b) {
  const double low = std::min(a, b), high = std::max(a, b);
  const double unit = double(random_.Next() >> 8) * (1.0 / 16777216.0);  // [0, 1), 24 bits
  const float value = float(low + (high - low) * unit);
  // Rounding to 32 bits must not reach the upper bound.
  return value < high || !(high > low) ? value : std::nextafter(float(high), float(low));
}

void TXParticleSystem::TowardDeath(TParticle& p, float rest) const {
  p.SpinSpeed = PerSecond(record_.Spin.Death - p.Spin, rest);
  p.SizeSpeed = PerSecond(record_.Size.Death - p.Size, rest);
  for (int c = 0; c < 4; ++c) p.ColourSpeed[c] = PerSecond(Channel(record_.ColourDeath, c) - p.Colour[c], rest);
}

void TXParticleSystem::Birth() {
  if (count_ >= particles_.size() || emitters_.empty()) return;
  const TEffectRecord& r = record_;
  TParticle& p = particles_[count_];
  p = TParticle{};
  p.Life = Random(r.Life.A, r.Life.B);
  p.Middle = p.Life * r.MiddleTime;

  // Spread along the emitter's way since the last step, at one of the
  // emission points.
  const float along = Random(1, 0);
  const TParticlePoint& point = emitters_[emitters_.size() > 1 ? random_.Next() % emitters_.size() : 0];
  p.X = previous_.X + (position_.X - previous_.X) * along + point.X;
  p.Y = previous_.Y + (position_.Y - previous_.Y) * along + point.Y;
  p.SpawnX = position_.X - p.X;
  p.SpawnY = position_.Y - p.Y;

  // Angles of vectors (dx, dy) count from straight down: tan = dx / dy.
  float angle = Random(r.Spread, 0) + r.Direction + rotation_ - r.Spread / 2;
  if (r.Relative) angle += std::atan2(previous_.X - position_.X, previous_.Y - position_.Y);
  const float speed = Random(r.Speed.A, r.Speed.B);
  p.VX = std::sin(angle) * speed;
  p.VY = std::cos(angle) * speed;
  p.Gravity = Random(r.Gravity.A, r.Gravity.B);
  p.Radial = Random(r.Radial.A, r.Radial.B);
  p.Tangential = Random(r.Tangential.A, r.Tangential.B);

  p.Size = Random(r.Size.Birth + (r.Size.Middle - r.Size.Birth) * r.Size.Variation, r.Size.Birth);
  p.SizeSpeed = PerSecond(r.Size.Middle - p.Size, p.Middle);
  p.Spin = Random(r.Spin.Birth + (r.Spin.Middle - r.Spin.Birth) * r.Spin.Variation, r.Spin.Birth);
  p.SpinSpeed = PerSecond(r.Spin.Middle - p.Spin, p.Middle);

  p.Pattern = float(r.BirthPattern);
  const bool fixedPattern = r.DeathPattern < 0 || r.DeathPattern == r.BirthPattern;
  p.PatternSpeed = fixedPattern ? 0.0f : PerSecond(float(double(r.DeathPattern) - r.BirthPattern), p.Life);

  const float colourShare = Random(r.ColourVariation, 0), alphaShare = Random(r.AlphaVariation, 0);
  for (int c = 0; c < 4; ++c) {
    const float birth = Channel(r.ColourBirth, c), middle = Channel(r.ColourMiddle, c);
    p.Colour[c] = ClampColour(birth + (c == 3 ? alphaShare : colourShare) * (middle - birth), c);
    p.ColourSpeed[c] = PerSecond(middle - p.Colour[c], p.Middle);
  }
  if (!(p.Middle > 0)) TowardDeath(p, p.Life);
  ++count_;
}

void TXParticleSystem::Step(float dt) {
  if (!std::isfinite(dt)) return;
  if (emissionTime_ >= 0) {
    emissionTime_ += dt;
    if (emissionTime_ >= record_.Duration) emissionTime_ = -1;
  }

  // Dead particles drop out and the living move up, keeping birth order.
  size_t live = 0;
  const float push = 10 * dt;
  for (size_t i = 0; i < count_; ++i) {
    TParticle& p = particles_[i];
    const float before = p.Age;
    p.Age += dt;
    if (p.Age >= p.Life) continue;
    const bool crossing = before < p.Middle && p.Middle <= p.Age;

    // Radial acceleration pushes away from where the emitter stood at the
    // particle's birth, carried along with the emitter; tangential turns
    // across that.
    float nx = p.X - (position_.X + p.SpawnX), ny = p.Y - (position_.Y + p.SpawnY);
    const float length = std::sqrt(nx * nx + ny * ny);
    if (length > 0) {
      nx /= length;
      ny /= length;
    } else {
      nx = ny = 0;
    }
    p.VX += (nx * p.Radial - ny * p.Tangential) * push;
    p.VY += (ny * p.Radial + nx * p.Tangential) * push;
    p.VY += p.Gravity * push;

    p.X += p.VX * dt;
    p.Y += p.VY * dt;
    p.Spin += p.SpinSpeed * dt;
    p.Size += p.SizeSpeed * dt;
    p.Pattern += p.PatternSpeed * dt;
    if (crossing) TowardDeath(p, p.Life - p.Middle);
    for (int c = 0; c < 4; ++c) p.Colour[c] = ClampColour(p.Colour[c] + p.ColourSpeed[c] * dt, c);

    if (live != i) particles_[live] = p;
    ++live;
  }
  count_ = live;

  if (emissionTime_ >= 0) {
    // Whole particles are born; the part left over (which may be negative
    // after rounding up) carries to the next step.
    const double due = double(dt) * record_.Rate + remainder_;
    const double born = std::nearbyint(due);  // halves to even
    remainder_ = float(due - born);
    const double room = double(particles_.size() - count_);
    for (double n = std::min(born, room); n >= 1; --n) Birth();
  }
  previous_ = position_;
}

}  // namespace kw
