/*
 * Reads and writes the game file's encoding. The root check reads only the root record's counted
 * class name. The Append writers produce little-endian ints, doubles and counted strings.
 * LoadRecord sets the element's properties in table order from the record's values, then hands
 * each nested child record to a child made by CreateChild, one level deeper. Any error stops that
 * element's reading and keeps the values already set.
 */
#include "scene/game_file.h"

#include <bit>
#include <exception>
#include <fstream>

#include "platform/base/byte_reader.h"
#include "platform/base/log.h"
#include "scene/element.h"

namespace kw {

std::string_view ChildClassName(std::string_view record) {
  if (record.empty()) return {};
  const size_t length = uint8_t(record[0]);
  // The name starts after the 4-byte count, so a record of 4 bytes or fewer has none; substr cuts
  // a length that runs past the end.
  if (record.size() <= 4) return {};
  return record.substr(4, length);
}

namespace {

constexpr std::string_view kRootClassName = "TKwDB";

}  // namespace

bool BeginsWithRootRecord(std::string_view bytes) {
  TByteReader in(bytes);
  const std::string_view name = in.CountedChars();
  return !in.Failed() && name == kRootClassName;
}

bool FileBeginsWithRootRecord(const std::filesystem::path& file) {
  // The count and the name are all it takes.
  std::ifstream in(file, std::ios::binary);
  // Four count bytes plus the five name bytes: a file shorter than nine bytes fails the read and
  // is no game.
  std::string head(4 + kRootClassName.size(), '\0');
  if (!in.read(head.data(), std::streamsize(head.size()))) return false;
  return BeginsWithRootRecord(head);
}

void AppendInt32(std::string& out, int32_t value) {
  const uint32_t v = uint32_t(value);
  // Lowest byte first: 0x01020304 is written as 04 03 02 01.
  const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.append(bytes, 4);
}

void AppendDouble(std::string& out, double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(char(bits >> (8 * i)));
}

void AppendString(std::string& out, std::string_view bytes) {
  AppendInt32(out, int32_t(bytes.size()));
  out.append(bytes);
}

namespace {

// Reads property `type` into `value`; false at the end of the record.
bool ReadValue(TByteReader& in, TPropType type, TPropValue& value) {
  if (type == TPropType::String) {
    const std::string_view bytes = in.CountedChars();
    if (in.Failed()) return false;
    value = std::string(bytes);
  } else if (IsRealType(type)) {
    const double d = in.F64();
    if (in.Failed()) return false;
    value = d;
  } else {
    const int32_t raw = in.I32();
    if (in.Failed()) return false;
    value = NormaliseInteger(type, raw);
  }
  return true;
}

}  // namespace

void TKwElement::LoadFromData(std::string_view record) { LoadRecord(record, 1); }

void TKwElement::LoadRecord(std::string_view record, int depth) {
  // Hostile files must not exhaust the stack.
  if (depth > kMaxRecordNesting) {
    KwLog("game file: %s record nested deeper than %d levels skipped", ClassName(), kMaxRecordNesting);
    return;
  }
  TByteReader in(record);
  const TPropTable props = Properties();
  size_t k = 0;
  try {
    in.CountedChars();  // the class name: whoever created this element chose its class
    const int32_t count = in.I32();
    if (in.Failed()) {
      KwLog("game file: %s record ends in its header", ClassName());
      return;
    }
    // A negative count reads no values, and a count above the table's size is capped: a count of 5
    // for a class with 3 properties reads 3.
    const size_t wanted = count < 0 ? 0 : std::min(size_t(count), props.size());
    TPropValue value;
    for (; k < wanted; ++k) {
      if (!ReadValue(in, props[k].Type, value)) {
        KwLog("game file: %s \"%s\": record ends in property %s", ClassName(), Id.c_str(), props[k].Name);
        return;
      }
      props[k].Set(*this, value);
    }
    // From here the catch names "a child record" instead of a property.
    k = props.size();  // past the values: errors now belong to child records
    while (!in.AtEnd()) {
      const std::string_view child = in.CountedChars();
      if (in.Failed()) {
        KwLog("game file: %s \"%s\": child record runs past the end", ClassName(), Id.c_str());
        return;
      }
      // CountedChars has already moved past the child's bytes, so a child CreateChild does not
      // make is skipped whole.
      if (TKwElement* element = CreateChild(ChildClassName(child))) element->LoadRecord(child, depth + 1);
    }
  } catch (const std::exception& error) {
    // A setter rejected a value, or memory ran out: what was read stays.
    KwLog("game file: %s \"%s\": reading stopped at %s: %s", ClassName(), Id.c_str(),
          k < props.size() ? props[k].Name : "a child record", error.what());
  }
}

}  // namespace kw
