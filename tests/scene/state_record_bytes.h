// Record-file bytes for the saved-state tests: integers written out by
// hand, and records made field by field.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "scene/state_record.h"

namespace kw::test {

// The four little-endian bytes of an int32.
inline std::string Le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[size_t(i)] = char(uint8_t(uint32_t(v) >> (8 * i)));
  return s;
}

inline TStateRecord MakeRecord(int32_t key, std::string name, char type, int32_t integer = 0, double real = 0,
                               std::string text = "") {
  TStateRecord r;
  r.Key = key;
  r.Name = std::move(name);
  r.Type = type;
  r.Integer = integer;
  r.Extended = ExtendedFromDouble(real);
  r.Text = std::move(text);
  return r;
}

}  // namespace kw::test
