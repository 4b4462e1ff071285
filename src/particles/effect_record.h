// The effect record: the fixed 136-byte description of a particle effect
// that an effect file holds (its first 136 bytes, little-endian, no header).
// docs/particles.md gives the layout field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kw {

constexpr size_t kEffectRecordSize = 136;

// Two bounds of a random value, in either order.
struct TEffectRange {
  float A = 0, B = 0;
  bool operator==(const TEffectRange&) const = default;
};

// A value that runs from birth to the middle time and on to death; the
// variation (0 to 1) moves the birth value toward the middle one at random.
struct TEffectPhases {
  float Birth = 0, Middle = 0, Death = 0, Variation = 0;
  bool operator==(const TEffectPhases&) const = default;
};

struct TEffectRecord {
  int32_t BirthPattern = 0;
  // Negative, or equal to the birth pattern: the pattern stays fixed.
  int32_t DeathPattern = 0;
  uint32_t Effect = 0;      // the effect word the particles are drawn with
  int32_t Rate = 0;         // particles per second
  float Duration = 0;       // seconds of emission; 0 or less: never emits
  TEffectRange Life;        // seconds
  float Direction = 0;      // radians: 0 down the screen, pi/2 to the right
  float Spread = 0;         // radians, centred on the direction
  uint8_t Relative = 0;     // direction turned by the emitter's motion
  TEffectRange Speed;       // pixels per second
  TEffectRange Gravity;
  TEffectRange Radial;      // acceleration away from the emitter
  TEffectRange Tangential;  // acceleration across that
  TEffectPhases Size;       // drawing scale
  TEffectPhases Spin;       // radians
  uint32_t ColourBirth = 0, ColourMiddle = 0, ColourDeath = 0;  // 0xAABBGGRR
  float ColourVariation = 0;  // red, green, blue
  float AlphaVariation = 0;
  float MiddleTime = 0;       // fraction of the life
  uint8_t NewestFirst = 0;    // draw the newest particles first

  bool operator==(const TEffectRecord&) const = default;
};

// The record of the first kEffectRecordSize bytes of `bytes`; a shorter run
// leaves the missing fields 0. A real that is not a number reads as 0 and
// an infinite one as the largest finite real of its sign, so that no step
// or draw ever starts from a value without a size.
TEffectRecord DecodeEffectRecord(std::span<const uint8_t> bytes);
// The record's 136 bytes (reserved and padding bytes 0).
std::string EncodeEffectRecord(const TEffectRecord& record);

}  // namespace kw
