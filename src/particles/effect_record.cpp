/*
 * Converts between the 136-byte effect record and TEffectRecord. Decoding and encoding both drive
 * VisitFields with a lambda chosen by field type: floats pass as their bit patterns, uint8_t
 * fields as one byte, and the other fields as 32-bit little-endian words.
 */
#include "particles/effect_record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/byte_reader.h"

namespace kw {

namespace {

float FiniteReal(uint32_t bits) {
  const float value = std::bit_cast<float>(bits);
  // Infinities clamp to the largest finite float of their sign.
  if (std::isnan(value)) return 0;
  constexpr float kLargest = std::numeric_limits<float>::max();
  return std::clamp(value, -kLargest, kLargest);
}

// The fields in file order; the reader and the writer both walk it, so the
// two can never disagree about the layout.
template <class TRecord, class TVisitor>
void VisitFields(TRecord& r, TVisitor&& field) {
  field(r.BirthPattern);
  field(r.DeathPattern);
  // The reserved word and padding are locals set to 0, so decoding drops them and encoding writes
  // zeros.
  uint32_t reserved = 0;
  field(reserved);
  field(r.Effect);
  field(r.Rate);
  field(r.Duration);
  field(r.Life.A), field(r.Life.B);
  field(r.Direction);
  field(r.Spread);
  field(r.Relative);
  std::array<uint8_t, 3> padding{};
  for (uint8_t& b : padding) field(b);
  for (auto* range : {&r.Speed, &r.Gravity, &r.Radial, &r.Tangential}) field(range->A), field(range->B);
  for (auto* phases : {&r.Size, &r.Spin}) {
    field(phases->Birth), field(phases->Middle), field(phases->Death), field(phases->Variation);
  }
  field(r.ColourBirth), field(r.ColourMiddle), field(r.ColourDeath);
  field(r.ColourVariation);
  field(r.AlphaVariation);
  field(r.MiddleTime);
  field(r.NewestFirst);
  for (uint8_t& b : padding) field(b);
}

}  // namespace

TEffectRecord DecodeEffectRecord(std::span<const uint8_t> bytes) {
  std::array<uint8_t, kEffectRecordSize> whole{};
  // A shorter run leaves the zero tail, and bytes past 136 are ignored.
  if (!bytes.empty()) std::memcpy(whole.data(), bytes.data(), std::min(bytes.size(), whole.size()));
  TByteReader reader(whole);
  TEffectRecord record;
  // Words convert into int32_t fields by wrap-around, so 0xFFFFFFFF reads as -1.
  VisitFields(record, [&reader](auto& value) {
    using T = std::remove_reference_t<decltype(value)>;
    if constexpr (std::is_same_v<T, float>) value = FiniteReal(reader.U32());
    else if constexpr (std::is_same_v<T, uint8_t>) value = reader.U8();
    else value = T(reader.U32());
  });
  return record;
}

std::string EncodeEffectRecord(const TEffectRecord& record) {
  std::string out;
  out.reserve(kEffectRecordSize);
  // VisitFields needs a mutable record, so a copy is walked.
  TEffectRecord copy = record;
  VisitFields(copy, [&out](auto& value) {
    using T = std::remove_reference_t<decltype(value)>;
    uint32_t bits = 0;
    if constexpr (std::is_same_v<T, float>) bits = std::bit_cast<uint32_t>(value);
    else bits = uint32_t(value);
    // Lowest byte first: a Rate of 300 (0x12C) writes 2C 01 00 00.
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(char(uint8_t(bits >> (8 * i))));
  });
  return out;
}

}  // namespace kw
