/*
 * Turns a game-file record into its class name, typed property values and child records without
 * building elements, and turns such a record back into bytes. Decode reads a counted class name
 * and a value count, finds the class by exact name, reads each value by the type of the property
 * at the same index, then reads the rest as counted child records, decoding each in turn. Any
 * short read, unknown class or impossible count keeps the whole record as raw bytes. Encode writes
 * raw records back unchanged and otherwise follows Decode's steps in the same order.
 */
#include "scene/game_record.h"

#include "platform/base/byte_reader.h"
#include "scene/class_registry.h"
#include "scene/game_file.h"

namespace kw {

// Keeps only the low 32 bits, so a "u" value of 4294967295 and a signed value of -1 both write the
// bytes FF FF FF FF.
int32_t RawInt32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

namespace {

TGameRecord MakeRaw(std::string_view bytes) {
  TGameRecord record;
  TByteReader in(bytes);
  record.ClassName = std::string(in.CountedChars());
  record.IsRaw = true;
  record.Raw = std::string(bytes);
  return record;
}

TGameRecord Decode(std::string_view bytes, int depth) {
  // The depth check bounds the recursion on nested children; a record past the limit is kept whole
  // as raw bytes rather than refused.
  if (depth > kMaxRecordNesting) return MakeRaw(bytes);
  TByteReader in(bytes);
  const std::string_view name = in.CountedChars();
  const int32_t count = in.I32();
  if (in.Failed()) return MakeRaw(bytes);
  const TClassInfo* info = FindClassExact(name);
  // Values are matched to Properties by index, so a count above the class's property count could
  // not be typed; Encode relies on this too.
  if (!info || count < 0 || size_t(count) > info->Properties.size()) return MakeRaw(bytes);

  TGameRecord record;
  record.ClassName = std::string(name);
  record.Class = info;
  record.Values.reserve(size_t(count));
  for (int32_t k = 0; k < count; ++k) {
    const TPropType type = info->Properties[size_t(k)].Type;
    if (type == TPropType::String) record.Values.emplace_back(std::string(in.CountedChars()));
    else if (IsRealType(type)) record.Values.emplace_back(in.F64());
    else if (type == TPropType::UInt) record.Values.emplace_back(int64_t(in.U32()));
    else record.Values.emplace_back(int64_t(in.I32()));
    // A value that runs past the end turns the whole record raw, not just the values read so far.
    if (in.Failed()) return MakeRaw(bytes);
  }
  // Every byte after the values belongs to counted child records; a child that cannot be decoded
  // becomes raw on its own, and its parent stays decoded.
  while (!in.AtEnd()) {
    const std::string_view child = in.CountedChars();
    if (in.Failed()) return MakeRaw(bytes);
    record.Children.push_back(Decode(child, depth + 1));
  }
  return record;
}

void Encode(const TGameRecord& record, std::string& out) {
  if (record.IsRaw) {
    out += record.Raw;
    return;
  }
  AppendString(out, record.ClassName);
  AppendInt32(out, int32_t(record.Values.size()));
  for (size_t k = 0; k < record.Values.size(); ++k) {
    // Decode always sets Class on a record it does not keep raw; a record built without one writes
    // every value as a 32-bit integer.
    const TPropType type = record.Class ? record.Class->Properties[k].Type : TPropType::Int;
    const TPropValue& v = record.Values[k];
    if (type == TPropType::String) AppendString(out, PropString(v));
    else if (IsRealType(type)) AppendDouble(out, PropReal(v));
    else AppendInt32(out, RawInt32(PropInt(v)));
  }
  for (const TGameRecord& child : record.Children) {
    // The child goes into a buffer of its own so AppendString can put its length in front, as
    // CountedChars expects when decoding.
    std::string bytes;
    Encode(child, bytes);
    AppendString(out, bytes);
  }
}

}  // namespace

// The top record counts as depth 1.
TGameRecord DecodeGameRecord(std::string_view bytes) { return Decode(bytes, 1); }

std::string EncodeGameRecord(const TGameRecord& record) {
  std::string out;
  Encode(record, out);
  return out;
}

std::string RecordString(const TGameRecord& record, std::string_view name) {
  if (record.IsRaw || !record.Class) return {};
  const int index = FindProperty(record.Class->Properties, name);
  // A class property that the file did not store, because fewer values were stored, gives empty.
  if (index < 0 || size_t(index) >= record.Values.size()) return {};
  const std::string* text = std::get_if<std::string>(&record.Values[size_t(index)]);
  // A property that holds a number rather than text also gives empty.
  return text ? *text : std::string();
}

}  // namespace kw
