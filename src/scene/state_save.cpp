// Saving progress: the script-visible state of the whole tree written as
// records (state_record.h), read through the same lookup scripts use
// (GetValue), and put in the record file at once.
#include <string>

#include "platform/base/codepage.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"
#include "scene/state_record.h"

namespace kw {

namespace {

// The record of one value; false for a value that has no type in the file
// (an unassigned value), which is then not written.
bool RecordOf(const TValue& value, TStateRecord& r) {
  switch (value.kind) {
    case TValueKind::Integer:
    case TValueKind::Byte:
    case TValueKind::Boolean: {
      int32_t i = 0;
      value.ToInteger(i);  // TRUE gives -1, as scripts convert it
      r.Type = rtInteger;
      r.Integer = i;
      return true;
    }
    case TValueKind::BigInt:
      // Within 32 bits an integer; beyond, the extended real holds it exactly.
      if (value.i >= INT32_MIN && value.i <= INT32_MAX) {
        r.Type = rtInteger;
        r.Integer = int32_t(value.i);
      } else {
        r.Type = rtExtended;
        r.Extended = ExtendedFromDouble(double(value.i));
      }
      return true;
    case TValueKind::Element: {
      const TKwElement* target = ElementFromHandle(value.Handle());
      r.Type = rtElement;
      r.Integer = target ? target->Key : 0;
      return true;
    }
    case TValueKind::Float:
    case TValueKind::DateTime:
      r.Type = rtExtended;
      r.Extended = ExtendedFromDouble(value.f);
      return true;
    case TValueKind::String:
      r.Type = rtString;
      r.Text = value.s;
      return true;
    case TValueKind::Empty:
      break;
  }
  return false;
}

class TStateWriter {
 public:
  explicit TStateWriter(std::string& out) : out_(out) {}

  void Element(TKwElement& e) {
    if (IsClass(&e, TKwClass::AnKey)) return;
    if (!e.NotSave) OwnValues(e);
    for (const auto& child : e.Children()) Element(*child);
  }

 private:
  void OwnValues(TKwElement& e) {
    // Images, shapes and texts save their real position (RX, RY) instead.
    const bool realPosition =
        IsClass(&e, TKwClass::Image) || IsClass(&e, TKwClass::Shape) || IsClass(&e, TKwClass::Text);
    for (const TPropInfo& prop : e.Properties()) {
      const std::string name = AsciiUpperCase(prop.Name);
      if (IsUnsavedName(name) || (realPosition && (name == "X" || name == "Y"))) continue;
      Value(e, name);
    }
    for (int i = 0; i < e.Vars.Count(); ++i) Value(e, e.Vars[i].Name);
    if (IsClass(&e, TKwClass::ImList)) Value(e, "ELEMENTS");
  }

  // One record, the value read by name as a script reads it; nothing when
  // the element does not know the name.
  void Value(TKwElement& e, const std::string& name) {
    TValue value;
    if (!e.GetValue(name, value)) return;
    record_.Key = e.Key;
    record_.Name = name;
    if (RecordOf(value, record_)) AppendStateRecord(out_, record_);
  }

  std::string& out_;
  TStateRecord record_;
};

}  // namespace

std::string TKwDB::EncodeState() {
  std::string out;
  TStateWriter(out).Element(*this);
  return out;
}

bool TKwDB::SaveState(std::string* error) {
  if (!recordFile_) return true;
  const bool ok = recordFile_->Replace(EncodeState(), error);
  RestartFrameTimer();
  return ok;
}

}  // namespace kw
