// Drawing a particle system: one turned, scaled sprite of the shared
// texture per live particle, skipping those wholly off the target.
#include <cmath>
#include <cstdint>

#include "particles/particle_system.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/texture.h"

namespace kw {

namespace {

// The pattern a particle shows: its value cut toward zero (not a number:
// pattern 0); the canvas clamps it into the texture's patterns.
int PatternOf(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return int(value);
}

// The particle's channels, each rounded, as a colour word 0xAABBGGRR. The
// step keeps every channel within 0 to 255.
uint32_t ColourWord(const float (&colour)[4]) {
  uint32_t word = 0;
  for (int c = 0; c < 4; ++c) word |= uint32_t(std::lrint(colour[c])) << (8 * c);
  return word;
}

}  // namespace

void TXParticleSystem::Draw(TCanvas& canvas, int32_t ox, int32_t oy, uint32_t colour) const {
  if (!texture_ || texture_->Empty()) return;
  const double w = texture_->PatternWidth(), h = texture_->PatternHeight();
  const double right = canvas.Width(), bottom = canvas.Height();
  auto drawOne = [&](const TParticle& p) {
    const double x = double(ox) + p.X, y = double(oy) + p.Y, s = p.Size;
    if (x + w * s < 0 || y + h * s < 0 || x - w * s > right || y - h * s > bottom) return;
    canvas.DrawRotated(texture_, PatternOf(p.Pattern), x, y, p.Spin, s, ColourWord(p.Colour) & colour,
                       record_.Effect);
  };
  if (record_.NewestFirst) {
    for (size_t i = count_; i-- > 0;) drawOne(particles_[i]);
  } else {
    for (size_t i = 0; i < count_; ++i) drawOne(particles_[i]);
  }
}

}  // namespace kw
