// Deterministic randomness for the demo's pictures: lattice hashes, value
// noise and a fixed-seed generator, so every run draws the same bytes.
#pragma once

#include <cstdint>

namespace art {

// A well-mixed 32-bit hash of a lattice point.
uint32_t LatticeHash(int x, int y, uint32_t seed);

// Value noise in 0..1 with smooth steps between lattice points one unit
// apart; `Fractal` sums octaves of it, each twice as fine and half as strong.
float Noise(float x, float y, uint32_t seed);
float Fractal(float x, float y, uint32_t seed, int octaves);

// A fixed-seed generator for the stars, leaves and flowers.
class TRandom {
 public:
  explicit TRandom(uint32_t seed) : state_(seed) {}
  float Next();  // 0..1
  float Range(float low, float high) { return low + (high - low) * Next(); }

 private:
  uint32_t state_;
};

}  // namespace art
