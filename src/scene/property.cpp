/*
 * Helpers for typed property values: which types hold integers or reals, the short code of each
 * type, raw integers narrowed to a type's width, a case-insensitive lookup of a property by name
 * in a table, and a variant value read as an integer, a real or a string, with a fallback when it
 * holds another kind.
 */
#include "scene/property.h"

#include <cmath>

#include "platform/base/codepage.h"

namespace kw {

// Bool and Enum count as integer types, so they are narrowed and read as integers like the numeric
// kinds.
bool IsIntegerType(TPropType type) {
  switch (type) {
    case TPropType::Int:
    case TPropType::UInt:
    case TPropType::Byte:
    case TPropType::Word:
    case TPropType::Bool:
    case TPropType::Enum:
      return true;
    default:
      return false;
  }
}

bool IsRealType(TPropType type) { return type == TPropType::Real || type == TPropType::Extended; }

const char* PropTypeCode(TPropType type) {
  switch (type) {
    case TPropType::Int: return "i";
    case TPropType::UInt: return "u";
    case TPropType::Byte: return "i8";
    case TPropType::Word: return "i16";
    case TPropType::Bool: return "b";
    case TPropType::Enum: return "e";
    case TPropType::Real: return "d";
    case TPropType::Extended: return "dx";
    case TPropType::String: return "s";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

// Wraps rather than clamps, keeping only the type's width: for Int, 0xFFFFFFFF gives -1; for Byte,
// 300 gives 44; for UInt, -1 gives 4294967295. Real, Extended and String pass through unchanged.
int64_t NormaliseInteger(TPropType type, int64_t raw) {
  switch (type) {
    case TPropType::Int:
    case TPropType::Enum:
      return int32_t(uint32_t(raw));
    case TPropType::UInt:
      return uint32_t(raw);
    case TPropType::Byte:
    case TPropType::Bool:
      return uint8_t(raw);
    case TPropType::Word:
      return uint16_t(raw);
    default:
      return raw;
  }
}

// The first name that matches wins; -1 when there is none.
int FindProperty(TPropTable table, std::string_view name) {
  for (size_t i = 0; i < table.size(); ++i)
    if (AsciiEqualNoCase(table[i].Name, name)) return int(i);
  return -1;
}

int64_t PropInt(const TPropValue& value) {
  if (auto* i = std::get_if<int64_t>(&value)) return *i;
  if (auto* d = std::get_if<double>(&value)) {
    // Out-of-range reals never reach an integer field as undefined values.
    if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return 0;
    // Truncates toward zero: -2.7 gives -2.
    return int64_t(*d);
  }
  return 0;
}

double PropReal(const TPropValue& value) {
  if (auto* d = std::get_if<double>(&value)) return *d;
  if (auto* i = std::get_if<int64_t>(&value)) return double(*i);
  return 0.0;
}

// A real gives an empty string, not its digits.
std::string PropString(const TPropValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  return {};
}

}  // namespace kw
