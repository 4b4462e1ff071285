// The values an animation offers to scripts beyond the base's: the pose
// of its actors in the current frame (KEYX, KEYY, KEYANG, KEYSCALE, KEYAN,
// KEYX[n], KEYY[n]) and its number of frames (COUNT).
#include <charconv>
#include <string_view>

#include "scene/animation_element.h"

namespace kw {

namespace {

// "KEYX[n]" / "KEYY[n]": the axis letter and the text of n, when the name
// has that form.
bool BracketName(std::string_view name, char& axis, std::string_view& digits) {
  if (name.size() < 7 || name.substr(0, 3) != "KEY" || name[4] != '[' || name.back() != ']') return false;
  axis = name[3];
  if (axis != 'X' && axis != 'Y') return false;
  digits = name.substr(5, name.size() - 6);
  return true;
}

bool ParseRecordNumber(std::string_view digits, int64_t& n) {
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

bool TKwAnim::GetValue(const std::string& name, TValue& value) {
  if (TKwElement::GetValue(name, value)) return true;
  if (name == "COUNT") return value = TValue::Integer(FrameCount()), true;
  const std::span<const TAnimFrame> row = frames_.Row(Pos);
  // A frame or record that does not exist reads as the byte 0.
  const TValue none = TValue::Byte(0);
  char axis = 0;
  std::string_view digits;
  if (BracketName(name, axis, digits)) {
    int64_t n = 0;
    if (!ParseRecordNumber(digits, n)) return false;
    if (n < 1 || uint64_t(n) > row.size()) return value = none, true;
    const TAnimFrame& r = row[size_t(n - 1)];
    value = axis == 'X' ? TValue::Float(GetAbsX() + r.X) : TValue::Float(GetAbsY() + r.Y);
    return true;
  }
  if (name != "KEYX" && name != "KEYY" && name != "KEYANG" && name != "KEYSCALE" && name != "KEYAN") return false;
  if (row.empty()) return value = none, true;
  const TAnimFrame& first = row.front();
  if (name == "KEYX") value = TValue::Float(GetAbsX() + first.X);
  else if (name == "KEYY") value = TValue::Float(GetAbsY() + first.Y);
  else if (name == "KEYANG") value = TValue::Float(first.Angle);
  else if (name == "KEYSCALE") value = TValue::Float(first.Scale);
  else value = TValue::Integer(first.Pattern);
  return true;
}

}  // namespace kw
