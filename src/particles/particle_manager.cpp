/*
 * Builds each new system with the current shared texture and a 64-bit seed of its own.
 */
#include "particles/particle_manager.h"

namespace kw {

TXParticleManager::TXParticleManager(TCanvas& canvas, uint64_t seed) : canvas_(canvas) { seeds_.Seed(seed); }

std::unique_ptr<TXParticleSystem> TXParticleManager::CreateSystem(size_t capacity) {
  // Drawn apart first, so the high half always takes the earlier draw.
  const uint64_t high = seeds_.Next();
  const uint64_t seed = high << 32 | seeds_.Next();
  auto system = std::make_unique<TXParticleSystem>(capacity, seed);
  system->SetTexture(texture_);
  return system;
}

}  // namespace kw
