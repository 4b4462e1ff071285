// The particle manager: what every particle system of a game shares. It
// holds the canvas the systems draw on and the texture they draw from (the
// picture "particles.bmp", which the game root requests and hands over
// again whenever textures are rebuilt), and starts each new system with a
// random seed of its own drawn from one seeded generator, so that a run
// with a fixed seed repeats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "particles/particle_system.h"
#include "platform/base/pcg32.h"

namespace kw {

class TCanvas;
class TTexture;

class TXParticleManager {
 public:
  TXParticleManager(TCanvas& canvas, uint64_t seed);

  TCanvas& Canvas() const { return canvas_; }
  // The shared texture; none while the picture is not loaded. Systems made
  // earlier keep the texture they were given until it is handed to them
  // again.
  const TTexture* Texture() const { return texture_; }
  void SetTexture(const TTexture* texture) { texture_ = texture; }

  // A new, empty system of `capacity` particles holding the shared texture.
  std::unique_ptr<TXParticleSystem> CreateSystem(size_t capacity);

 private:
  TCanvas& canvas_;
  const TTexture* texture_ = nullptr;
  TPcg32 seeds_;
};

}  // namespace kw
