/*
 * Turns record file bytes into a JSON array by stepping a TStateRecordReader until End or
 * Truncated, one object per step, with names and texts converted from Windows-1251 to UTF-8.
 */
#include "scene/state_record_json.h"

#include <cmath>
#include <string>

#include "platform/base/codepage.h"
#include "scene/state_record.h"

namespace kw {

namespace {

// Two lower-case hex digits per byte, high nibble first, with the bytes in file order.
std::string Hex(const TExtended& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

nlohmann::json RecordJson(const TStateRecord& r) {
  nlohmann::json o = {{"key", r.Key}, {"name", Utf8FromCp1251(r.Name)}, {"type", std::string(1, r.Type)}};
  switch (r.Type) {
    case rtExtended:
      // JSON has no infinities or NaNs, so those become null and always get the raw bytes as well.
      o["value"] = std::isfinite(r.Real) ? nlohmann::json(r.Real) : nlohmann::json();
      if (!std::isfinite(r.Real) || !ExtendedIsDouble(r.Extended)) o["extended"] = Hex(r.Extended);
      break;
    case rtString:
      o["value"] = Utf8FromCp1251(r.Text);
      break;
    default:
      // The I, W and O types all carry their value in Integer.
      o["value"] = r.Integer;
      break;
  }
  return o;
}

}  // namespace

nlohmann::json StateRecordsToJson(std::string_view bytes) {
  nlohmann::json list = nlohmann::json::array();
  TStateRecordReader reader(bytes);
  TStateRecord r;
  for (;;) {
    // Taken before Next: on Truncated, this is the broken record's offset.
    const size_t at = reader.Position();
    switch (reader.Next(r)) {
      case TStateRecordReader::Record:
        list.push_back(RecordJson(r));
        break;
      case TStateRecordReader::UnknownType:
        list.push_back({{"key", r.Key}, {"name", Utf8FromCp1251(r.Name)}, {"type", int(uint8_t(r.Type))},
                        {"unknown", true}});
        break;
      case TStateRecordReader::Truncated:
        list.push_back({{"truncated_at", at}});
        return list;
      case TStateRecordReader::End:
        return list;
    }
  }
}

}  // namespace kw
