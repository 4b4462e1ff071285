// Restoring progress: the records of the record file written back into the
// elements they name, as script assignments would, with pictures only
// registered, then the after-load event on the whole tree.
#include <string>
#include <unordered_map>

#include "media/picture_table.h"
#include "platform/base/codepage.h"
#include "platform/base/log.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"
#include "scene/state_record.h"

namespace kw {

namespace {

// Every element by Key; with a Key given twice, the first in depth-first
// order, the one FindByKey from the root finds. The tree neither gains nor
// loses elements while a state is applied.
class TKeyIndex {
 public:
  explicit TKeyIndex(TKwElement& root) { Add(root); }
  TKwElement* Find(int32_t key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
  }

 private:
  void Add(TKwElement& e) {
    byKey_.emplace(e.Key, &e);
    for (const auto& child : e.Children()) Add(*child);
  }
  std::unordered_map<int32_t, TKwElement*> byKey_;
};

class TStateApplier {
 public:
  explicit TStateApplier(TKwElement& root) : index_(root) {}

  void Apply(const TStateRecord& r) {
    TKwElement* e = index_.Find(r.Key);
    if (!e) {
      KwLog("saved state: no element has the key %d (%s passed over)", r.Key, r.Name.c_str());
      return;
    }
    if (e->NotSave || IsUnsavedName(AsciiUpperCase(r.Name))) return;
    const TValue value = ValueOf(r);
    if (e->SetValue(r.Name, value)) return;
    // A script variable the element has not made (yet): it is made, unless
    // the element answers the name otherwise (a child, SELF, ...), which a
    // variable of that name would hide.
    TValue answered;
    if (e->GetValue(r.Name, answered)) return;
    if (!e->Vars.AddMissing(TVar{r.Name, value}))
      KwLog("saved state: \"%s\" is no variable name (key %d)", r.Name.c_str(), r.Key);
  }

 private:
  TValue ValueOf(const TStateRecord& r) const {
    switch (r.Type) {
      case rtExtended:
        return TValue::Float(r.Real);
      case rtString:
        return TValue::String(r.Text);
      case rtElement: {
        const TKwElement* target = r.Integer == 0 ? nullptr : index_.Find(r.Integer);
        return TValue::Element(target ? target->Handle() : 0);
      }
      default:  // 'I', 'W'
        return TValue::Integer(r.Integer);
    }
  }

  TKeyIndex index_;
};

}  // namespace

bool TKwDB::ApplyState(std::string_view bytes) {
  TKwImages& images = KwImages();
  images.LoadNow = false;
  loadingFile_ = true;
  bool whole = true;
  {
    TStateApplier applier(*this);
    TStateRecordReader reader(bytes);
    TStateRecord record;
    for (TStateRecordReader::TStep step; (step = reader.Next(record)) != TStateRecordReader::End;) {
      if (step == TStateRecordReader::Truncated) {
        KwLog("saved state: the bytes end inside the record at %zu; the load ends there", reader.Position());
        whole = false;
        break;
      }
      if (step == TStateRecordReader::UnknownType) {
        KwLog("saved state: record type %d is unknown (key %d, %s)", int(uint8_t(record.Type)), record.Key,
              record.Name.c_str());
        continue;
      }
      applier.Apply(record);
    }
  }
  images.LoadNow = true;
  AfterLoad();
  RestartFrameTimer();
  loadingFile_ = false;
  return whole;
}

bool TKwDB::LoadState(std::string* error) {
  if (!recordFile_) return true;
  std::string bytes;
  if (!recordFile_->ReadAll(bytes, kMaxStateBytes + 1)) {
    if (error) *error = "the record file cannot be read";
    return false;
  }
  const bool tooLarge = bytes.size() > kMaxStateBytes;
  if (tooLarge) bytes.resize(kMaxStateBytes);
  const bool whole = ApplyState(bytes) && !tooLarge;
  if (!whole && error) *error = tooLarge ? "the record file is too large" : "the record file ends inside a record";
  return whole;
}

}  // namespace kw
