/*
 * Mixes integer lattice coordinates and a seed into 32-bit hashes, then builds smooth value noise
 * from the hashes at a cell's four corners and sums octaves of it. TRandom steps a counter through
 * a mix. Only the generator's counter is state, so equal seeds and inputs always give equal
 * output.
 */
#include "noise.h"

#include <cmath>

namespace art {

uint32_t LatticeHash(int x, int y, uint32_t seed) {
  uint32_t h = seed ^ (uint32_t(x) * 0x27D4EB2Du) ^ (uint32_t(y) * 0x165667B1u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float Noise(float x, float y, uint32_t seed) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  // Each corner keeps the hash's low 16 bits scaled to 0..1. The weights 3f²−2f³ have zero slope
  // at lattice points, so cells join without creases; fx 0.5 gives sx 0.5.
  auto corner = [&](int dx, int dy) { return float(LatticeHash(ix + dx, iy + dy, seed) & 0xFFFF) / 65535.0f; };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
  float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
  return top + (bottom - top) * sy;
}

float Fractal(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int i = 0; i < octaves; ++i) {
    // Seeds step by 101 per octave, so octaves do not repeat one another. Dividing by the summed
    // weights keeps the result in 0..1; three octaves weigh 1 + 0.5 + 0.25 = 1.75.
    sum += Noise(x, y, seed + uint32_t(i) * 101u) * amplitude;
    weight += amplitude;
    amplitude /= 2;
    x *= 2;
    y *= 2;
  }
  return sum / weight;
}

// splitmix32: a counter through a strong mix.
float TRandom::Next() {
  uint32_t z = (state_ += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  // The top 24 bits over 2^24 give values in [0, 1); the result never reaches 1.
  return float(z >> 8) / 16777216.0f;
}

}  // namespace art
