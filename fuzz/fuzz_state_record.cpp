// The record file of saved progress on any bytes: the reader always moves
// on and ends, a record it read is written back to the same record, the JSON
// form is made, and applying the bytes to a small game never crashes, hangs
// or grows without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scene/game_root.h"
#include "scene/state_record.h"
#include "scene/state_record_json.h"

namespace {

void CheckReader(std::string_view bytes) {
  kw::TStateRecordReader reader(bytes);
  kw::TStateRecord record;
  for (;;) {
    const size_t at = reader.Position();
    const kw::TStateRecordReader::TStep step = reader.Next(record);
    if (step == kw::TStateRecordReader::End || step == kw::TStateRecordReader::Truncated) break;
    if (reader.Position() <= at) std::abort();  // no progress
    if (step != kw::TStateRecordReader::Record) continue;
    std::string again;
    kw::AppendStateRecord(again, record);
    kw::TStateRecordReader back(again);
    kw::TStateRecord copy;
    if (back.Next(copy) != kw::TStateRecordReader::Record || copy.Key != record.Key || copy.Name != record.Name ||
        copy.Type != record.Type || copy.Integer != record.Integer || copy.Text != record.Text ||
        copy.Extended != record.Extended || back.Next(copy) != kw::TStateRecordReader::End)
      std::abort();
  }
}

// A small game of every kind that saves values: keys 1 to 7.
void AddChild(kw::TKwElement& parent, const char* cls, int32_t key) {
  if (kw::TKwElement* e = parent.CreateChild(cls)) e->Key = key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckReader(bytes);
  (void)kw::StateRecordsToJson(bytes).dump();
  kw::TKwDB root;
  root.Key = 1;
  root.Id = "Fuzz";
  kw::TKwElement* screen = root.CreateChild("TKwScreen");
  if (!screen) std::abort();
  screen->Key = 2;
  AddChild(*screen, "TKwImage", 3);
  AddChild(*screen, "TKwText", 4);
  AddChild(*screen, "TKwImList", 5);
  AddChild(*screen, "TKwShape", 6);
  AddChild(*screen, "TKwAnim", 7);
  root.ApplyState(bytes);
  (void)root.EncodeState();
  return 0;
}
