/*
 * Converts doubles to and from the 10-byte x87 extended reals of the record file, filters the
 * names that are never saved, and writes and reads records in the layout of state_record.h.
 * AppendStateRecord and TStateRecordReader::Next mirror each other; the reader moves one offset
 * through a string_view and shrinks the view when a record breaks off.
 */
#include "scene/state_record.h"

#include <bit>
#include <cstring>
#include <limits>

namespace kw {

namespace {

constexpr int kExtendedBias = 16383;
constexpr uint64_t kTopBit = uint64_t(1) << 63;

void PutInt32(std::string& out, int32_t value) {
  const uint32_t u = uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(char(uint8_t(u >> shift)));
}

// Bytes 0 to 7 hold the significand little-endian; bytes 8 and 9 hold the 15-bit exponent, with
// the sign in the top bit.
TExtended Pack(bool negative, uint32_t exponent, uint64_t significand) {
  TExtended b{};
  for (int i = 0; i < 8; ++i) b[size_t(i)] = uint8_t(significand >> (8 * i));
  const uint32_t top = (negative ? 0x8000u : 0u) | (exponent & 0x7FFFu);
  b[8] = uint8_t(top);
  b[9] = uint8_t(top >> 8);
  return b;
}

}  // namespace

TExtended ExtendedFromDouble(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const uint32_t exponent = uint32_t(bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  // Infinity or NaN: the exponent is all ones, the integer bit is set, and the 52 fraction bits
  // move to the top of the significand.
  if (exponent == 0x7FF) return Pack(negative, 0x7FFF, kTopBit | (fraction << 11));
  if (exponent == 0) {
    if (fraction == 0) return Pack(negative, 0, 0);
    // A subnormal double is a normal extended real.
    const int shift = std::countl_zero(fraction);
    // After the shift the leading bit sits at bit 63; a subnormal equals fraction * 2^-1074, so
    // the exponent is 16383 + 63 - 1074 - shift = 15372 - shift.
    return Pack(negative, uint32_t(15372 - shift), fraction << shift);
  }
  // Normal: the exponent is rebiased and the implicit leading 1 is made explicit, e.g. 1.0
  // (exponent 1023) becomes exponent 16383 with significand 2^63.
  return Pack(negative, exponent + (kExtendedBias - 1023), kTopBit | (fraction << 11));
}

double DoubleFromExtended(const TExtended& b) {
  uint64_t m = 0;
  for (int i = 7; i >= 0; --i) m = (m << 8) | b[size_t(i)];
  const uint32_t top = uint32_t(b[8]) | (uint32_t(b[9]) << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int exponent = int(top & 0x7FFFu);
  const uint64_t sign = negative ? kTopBit : 0;
  if (exponent == 0x7FFF) {
    // Apart from the integer bit, a zero significand is an infinity; any other significand gives a
    // quiet NaN that keeps only the sign.
    if ((m << 1) == 0) return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return std::bit_cast<double>(sign | 0x7FF8000000000000ull);
  }
  if (m == 0) return std::bit_cast<double>(sign);
  // value = m * 2^(e - bias - 63), the denormal exponent 0 counting as 1.
  const int lz = std::countl_zero(m);
  m <<= lz;
  const int lead = (exponent == 0 ? 1 : exponent) - kExtendedBias - lz;  // exponent of the leading bit
  // Bits of m below the double's last place: 11 for a normal result, more
  // for a subnormal one.
  const int drop = lead >= -1022 ? 11 : 11 + (-1022 - lead);
  // The value lies below 2^-1075, half the least subnormal, so it rounds to a signed zero.
  if (drop > 64) return std::bit_cast<double>(sign);
  uint64_t kept = drop == 64 ? 0 : m >> drop;
  const uint64_t rest = drop == 64 ? m : m & ((uint64_t(1) << drop) - 1);
  const uint64_t half = uint64_t(1) << (drop - 1);
  // Round to nearest, ties to even: e.g. with drop 11, a rest of exactly 1024 rounds up only when
  // kept is odd.
  if (rest > half || (rest == half && (kept & 1))) ++kept;
  if (lead < -1022) return std::bit_cast<double>(sign | kept);  // 2^52 after rounding is the least normal
  int resultLead = lead;
  // Rounding carried into bit 53, so shift back and raise the exponent, which may then overflow to
  // infinity below.
  if (kept >> 53) {
    kept >>= 1;
    ++resultLead;
  }
  if (resultLead > 1023) return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  return std::bit_cast<double>(sign | (uint64_t(resultLead + 1023) << 52) | (kept & ((uint64_t(1) << 52) - 1)));
}

bool IsUnsavedName(std::string_view name) {
  static constexpr std::string_view kNames[] = {"NOTSAVE", "ID", "CURKEY", "FILERS", "INTERPOL", "INTERPOLSC",
                                                "MSKEEP", "KEY"};
  if (name.starts_with("EX")) return true;
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

// A NaN with a payload, or a value needing more than 53 significant bits or lying outside the
// double range, fails this round trip.
bool ExtendedIsDouble(const TExtended& bytes) { return ExtendedFromDouble(DoubleFromExtended(bytes)) == bytes; }

void AppendStateRecord(std::string& out, const TStateRecord& r) {
  PutInt32(out, r.Key);
  PutInt32(out, int32_t(r.Name.size()));
  out += r.Name;
  out.push_back(r.Type);
  switch (r.Type) {
    case rtInteger:
    case rtElement:
      PutInt32(out, r.Integer);
      break;
    case rtWord:
      // Only the low 16 bits of Integer are written.
      out.push_back(char(uint8_t(r.Integer)));
      out.push_back(char(uint8_t(uint32_t(r.Integer) >> 8)));
      break;
    case rtExtended:
      out.append(reinterpret_cast<const char*>(r.Extended.data()), r.Extended.size());
      break;
    case rtString:
      PutInt32(out, int32_t(r.Text.size()));
      out += r.Text;
      break;
    // An unknown type writes no value bytes; the reader then reports UnknownType.
    default:
      break;
  }
}

bool TStateRecordReader::ReadInt32(int32_t& out) {
  if (bytes_.size() - at_ < 4) return false;
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | uint8_t(bytes_[at_ + size_t(i)]);
  out = int32_t(u);
  at_ += 4;
  return true;
}

// A length of 0 or less reads no bytes.
bool TStateRecordReader::ReadBytes(int32_t count, std::string& out) {
  out.clear();
  if (count <= 0) return true;
  // The length is checked against the bytes left before anything is copied, so a huge length
  // allocates nothing.
  if (bytes_.size() - at_ < size_t(count)) return false;
  out.assign(bytes_.substr(at_, size_t(count)));
  at_ += size_t(count);
  return true;
}

TStateRecordReader::TStep TStateRecordReader::Next(TStateRecord& r) {
  if (at_ >= bytes_.size()) return End;
  const size_t start = at_;
  auto broken = [&] {
    at_ = start;
    // Cutting the view at start makes every later call return End.
    bytes_ = bytes_.substr(0, start);  // nothing more is read
    return Truncated;
  };
  int32_t nameLength = 0;
  if (!ReadInt32(r.Key) || !ReadInt32(nameLength) || !ReadBytes(nameLength, r.Name)) return broken();
  if (at_ >= bytes_.size()) return broken();
  r.Type = bytes_[at_++];
  // The same record object is reused across calls, so the value fields are cleared to keep the
  // previous record's value from showing through.
  r.Integer = 0;
  r.Extended = {};
  r.Real = 0;
  r.Text.clear();
  switch (r.Type) {
    case rtInteger:
    case rtElement:
      if (!ReadInt32(r.Integer)) return broken();
      return Record;
    case rtWord:
      if (bytes_.size() - at_ < 2) return broken();
      r.Integer = int32_t(uint8_t(bytes_[at_]) | (uint32_t(uint8_t(bytes_[at_ + 1])) << 8));
      at_ += 2;
      return Record;
    case rtExtended:
      if (bytes_.size() - at_ < r.Extended.size()) return broken();
      std::memcpy(r.Extended.data(), bytes_.data() + at_, r.Extended.size());
      at_ += r.Extended.size();
      r.Real = DoubleFromExtended(r.Extended);
      return Record;
    case rtString: {
      int32_t length = 0;
      if (!ReadInt32(length) || !ReadBytes(length, r.Text)) return broken();
      return Record;
    }
    default:
      // No value bytes are skipped: the next call reads a key from the bytes right after the type
      // byte.
      return UnknownType;
  }
}

}  // namespace kw
