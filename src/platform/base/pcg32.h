// PCG32 (XSH RR): a small, fast random generator defined by its algorithm
// alone, so a seed gives the same numbers on every machine and build. The
// scripts' Random and the particle systems draw from generators of this
// kind.
#pragma once

#include <cstdint>

namespace kw {

class TPcg32 {
 public:
  void Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + kIncrement;
    uint32_t xorshifted = uint32_t(((old >> 18) ^ old) >> 27);
    uint32_t rot = uint32_t(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }

 private:
  static constexpr uint64_t kIncrement = 1442695040888963407ull;
  uint64_t state_ = 0;
};

}  // namespace kw
