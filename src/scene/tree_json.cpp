/*
 * Converts game records, which are element trees of class name, property values and children or
 * else raw bytes, to JSON and back. Records hold Windows-1251 bytes while JSON holds UTF-8, and
 * each converter maps every byte one to one so text survives the round trip. Reals that are not
 * finite, and raw records, travel as hex. Reading recurses through FromJson, which checks nesting
 * depth, follows single-hop includes, validates class, members and property values, and fills
 * unnamed properties below the last named one with the values a freshly made element has. Writing
 * emits every stored value plus empty property and children containers.
 */
#include "scene/tree_json.h"

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "scene/class_registry.h"
#include "scene/game_file.h"
#include "scene/game_root.h"
#include "script/script_context.h"

namespace kw {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Each byte becomes one UTF-16 unit. A byte with a Windows-1251 character becomes that character,
// and a byte without one becomes the code point of the same number, so Cp1251FromJsonText gives
// back the same bytes.
std::string JsonTextFromCp1251(std::string_view bytes) {
  std::u16string wide;
  wide.reserve(bytes.size());
  for (char c : bytes) {
    const uint8_t b = uint8_t(c);
    wide.push_back(Cp1251HasCharacter(b) ? UnicodeFromCp1251(b) : char16_t(b));
  }
  return Utf8FromUtf16(wide);
}

// Fails on invalid UTF-8 or on any character without a Windows-1251 byte. On failure out holds the
// bytes converted so far.
bool Cp1251FromJsonText(std::string_view utf8, std::string& out) {
  out.clear();
  if (!IsValidUtf8(utf8)) return false;
  const std::u16string wide = Utf16FromUtf8(utf8);
  out.reserve(wide.size());
  for (char16_t ch : wide) {
    if (ch < 0x100 && !Cp1251HasCharacter(uint8_t(ch))) {
      out.push_back(char(ch));  // the byte without a character, kept as itself
      continue;
    }
    const auto byte = Cp1251FromUnicode(ch);
    if (!byte) return false;
    out.push_back(char(*byte));
  }
  return true;
}

namespace {

// Two lower-case digits per byte, high nibble first, so byte 0xA5 becomes "a5".
std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    out.push_back(digits[uint8_t(c) >> 4]);
    out.push_back(digits[uint8_t(c) & 15]);
  }
  return out;
}

// Either letter case is accepted. An odd length fails before out is cleared, leaving it untouched.
bool Unhex(std::string_view text, std::string& out) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (text.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(char(hi << 4 | lo));
  }
  return true;
}

}  // namespace

// Strings are converted from Windows-1251. Finite reals become JSON numbers. A Bool property
// becomes true or false only for 0 or 1; any other stored value stays an integer so it reads back
// unchanged.
ojson PropertyValueToJson(TPropType type, const TPropValue& value) {
  if (type == TPropType::String) return JsonTextFromCp1251(PropString(value));
  if (IsRealType(type)) {
    const double d = PropReal(value);
    if (std::isfinite(d)) return d;
    char text[32];
    // The IEEE bits go out as 16 hex digits, so +infinity gives "0x7ff0000000000000", the exact
    // form ReadValue accepts back.
    std::snprintf(text, sizeof text, "0x%016" PRIx64, std::bit_cast<uint64_t>(d));
    return text;
  }
  const int64_t i = PropInt(value);
  if (type == TPropType::Bool && (i == 0 || i == 1)) return i == 1;
  return i;
}

namespace {

// Where an element stands, for error messages: class "Id" at a tree path.
std::string Describe(const json& element, const std::string& path) {
  std::string text = path + " ";
  if (element.is_object() && element.contains("class") && element["class"].is_string())
    text += element["class"].get<std::string>();
  else
    text += "element";
  if (element.is_object() && element.contains("properties") && element["properties"].is_object()) {
    const json& props = element["properties"];
    if (props.contains("Id") && props["Id"].is_string()) text += " \"" + props["Id"].get<std::string>() + "\"";
  }
  return text;
}

// The values fresh elements have, by class and property: read from a
// scratch tree holding one element of every class (children of a parent,
// as the game file makes them). The tree goes once they are read; a root
// connects itself to the script layer when it is made, so the root that
// was connected before is connected again.
std::vector<std::vector<TPropValue>> ReadInitialValues() {
  TKwDB* connected = dynamic_cast<TKwDB*>(ScriptContext().Root);
  std::vector<std::vector<TPropValue>> values;
  {
    TKwDB scratchRoot;
    for (const TClassInfo& c : ClassRegistry()) {
      // The root class reads its values from the scratch root itself rather than from a
      // constructed child.
      TKwElement* fresh = c.Id == TKwClass::DB ? &scratchRoot : c.Construct(&scratchRoot);
      std::vector<TPropValue> row;
      for (const TPropInfo& prop : c.Properties) row.push_back(prop.Get(*fresh));
      values.push_back(std::move(row));
    }
  }
  if (connected) connected->ConnectScripts();
  return values;
}

// The value a fresh element of the class has in property k (a table that
// never changes, read on first use).
TPropValue InitialValue(const TClassInfo& info, size_t k) {
  // Built once on first call. Rows are pushed in registry order but looked up by class Id, so the
  // registry's order must match the ids.
  static const std::vector<std::vector<TPropValue>> initial = ReadInitialValues();
  return initial[size_t(info.Id)][k];
}

// Takes inline JSON text or {"file": path}. File bytes that are valid UTF-8 are converted; any
// other bytes are taken as Windows-1251 as they stand.
bool ReadStringValue(const json& v, const std::filesystem::path& baseFolder, std::string& out, std::string& why) {
  if (v.is_string()) {
    if (!Cp1251FromJsonText(v.get_ref<const std::string&>(), out)) {
      why = "text holds a character that Windows-1251 lacks";
      return false;
    }
    return true;
  }
  if (v.is_object() && v.size() == 1 && v.contains("file") && v["file"].is_string()) {
    const std::filesystem::path file = baseFolder / v["file"].get<std::string>();
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) {
      why = "cannot read " + file.string();
      return false;
    }
    if (IsValidUtf8(bytes)) {
      if (!Cp1251FromJsonText(bytes, out)) {
        why = file.string() + " holds a character that Windows-1251 lacks";
        return false;
      }
    } else {
      out = std::move(bytes);
    }
    return true;
  }
  why = "expected a string or {\"file\": path}";
  return false;
}

bool ReadValue(const json& v, TPropType type, const std::filesystem::path& baseFolder, TPropValue& out,
               std::string& why) {
  if (type == TPropType::String) {
    std::string s;
    if (!ReadStringValue(v, baseFolder, s, why)) return false;
    out = std::move(s);
    return true;
  }
  if (IsRealType(type)) {
    // Any JSON number is accepted for a real, integers included.
    if (v.is_number()) {
      out = v.get<double>();
      return true;
    }
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      std::string bytes;
      // Accepts only "0x" followed by 16 hex digits, either case, built into the bits most
      // significant byte first to match PropertyValueToJson. Any other string is refused.
      if (s.size() == 18 && s.rfind("0x", 0) == 0 && Unhex(s.substr(2), bytes)) {
        uint64_t bits = 0;
        for (char c : bytes) bits = bits << 8 | uint8_t(c);
        out = std::bit_cast<double>(bits);
        return true;
      }
    }
    why = "expected a number";
    return false;
  }
  // Booleans are accepted for every integer-like type and stored as 0 or 1.
  if (v.is_boolean()) {
    out = int64_t(v.get<bool>() ? 1 : 0);
    return true;
  }
  if (v.is_number_integer()) {
    // Unsigned values above INT64_MAX are clamped so they fail the range test instead of wrapping
    // negative: 2^64-1 is rejected.
    const int64_t i = v.is_number_unsigned() ? int64_t(std::min<uint64_t>(v.get<uint64_t>(), UINT64_MAX >> 1))
                                             : v.get<int64_t>();
    // The allowed range covers both signed and unsigned 32 bits, from -2147483648 to 4294967295.
    if (i < INT32_MIN || i > int64_t(UINT32_MAX)) {
      why = "integer does not fit 32 bits";
      return false;
    }
    out = i;
    return true;
  }
  why = "expected an integer";
  return false;
}

// Thrown from the parser callback to stop parsing as soon as the limit is passed.
struct TTooDeep {};

// An element kept in a file of its own, {"include": path} in its parent's
// children (path relative to the game's JSON folder, as {"file": path}
// strings are). Its text may nest only as deep as the levels left below
// `level`, so that no included file makes the tree deeper than a game file.
bool ReadIncludedElement(const std::filesystem::path& baseFolder, const std::string& name, int level, json& out,
                         std::string& error) {
  const std::filesystem::path file = baseFolder / name;
  std::string text;
  if (!ReadWholeFile(file, text)) {
    error = "cannot read " + file.string();
    return false;
  }
  // Two JSON nestings per remaining element level plus one. An include at level kMaxRecordNesting
  // gets a limit of 1.
  const int maxDepth = 2 * (kMaxRecordNesting - level) + 1;
  try {
    out = json::parse(text, [maxDepth](int depth, json::parse_event_t, json&) {
      if (depth > maxDepth) throw TTooDeep{};
      return true;
    });
  } catch (const json::parse_error& e) {
    error = file.string() + ": " + e.what();
    return false;
  } catch (const TTooDeep&) {
    error = file.string() + ": elements nested deeper than " + std::to_string(kMaxRecordNesting) +
            " levels (the game file's limit)";
    return false;
  }
  return true;
}

// `level` counts the root as 1; a tree deeper than the game-file reader
// follows is refused (it would not load whole, and this reader recurses
// once per level).
bool FromJson(const json& element, const std::filesystem::path& baseFolder, const std::string& path, int level,
              TGameRecord& out, std::string& error) {
  // Checked before an include is followed, so the included element counts at the level of the
  // include.
  if (level > kMaxRecordNesting) {
    error = path + ": elements nested deeper than " + std::to_string(kMaxRecordNesting) +
            " levels (the game file's limit)";
    return false;
  }
  // Only an object whose single member is "include" counts as an include. One with extra members
  // falls through to the class checks and is refused there.
  if (element.is_object() && element.size() == 1 && element.contains("include")) {
    if (!element["include"].is_string()) {
      error = path + ": \"include\" must be a path";
      return false;
    }
    json included;
    if (!ReadIncludedElement(baseFolder, element["include"].get<std::string>(), level, included, error)) {
      error = path + ": " + error;
      return false;
    }
    // Includes go only one hop: an included file may not itself be an include.
    if (included.is_object() && included.contains("include")) {
      error = path + ": " + element["include"].get<std::string>() + " must hold an element, not another include";
      return false;
    }
    return FromJson(included, baseFolder, path, level, out, error);
  }
  if (!element.is_object() || !element.contains("class") || !element["class"].is_string()) {
    error = path + ": an element must be an object with a \"class\" string";
    return false;
  }
  out = TGameRecord{};
  out.ClassName = element["class"].get<std::string>();
  std::string className;
  // A class name with no Windows-1251 form keeps its UTF-8 bytes, so the lookup below reports it
  // as unknown.
  if (!Cp1251FromJsonText(out.ClassName, className)) className = out.ClassName;
  out.ClassName = className;

  // Checked before the class lookup, so classes this reader does not know still round-trip as
  // bytes. Members beside "raw" are not examined.
  if (element.contains("raw")) {
    if (!element["raw"].is_string() || !Unhex(element["raw"].get<std::string>(), out.Raw)) {
      error = Describe(element, path) + ": \"raw\" must be a string of hex digits";
      return false;
    }
    out.IsRaw = true;
    return true;
  }
  const TClassInfo* info = FindClassExact(out.ClassName);
  if (!info) {
    error = Describe(element, path) + ": unknown class \"" + out.ClassName + "\"";
    return false;
  }
  out.Class = info;
  for (auto it = element.begin(); it != element.end(); ++it) {
    if (it.key() != "class" && it.key() != "properties" && it.key() != "children") {
      error = Describe(element, path) + ": unknown member \"" + it.key() + "\"";
      return false;
    }
  }

  // Which properties the object names, and the last one of them.
  const TPropTable props = info->Properties;
  std::vector<const json*> given(props.size(), nullptr);
  size_t count = 0;
  if (element.contains("properties")) {
    const json& named = element["properties"];
    if (!named.is_object()) {
      error = Describe(element, path) + ": \"properties\" must be an object";
      return false;
    }
    for (auto it = named.begin(); it != named.end(); ++it) {
      int k = -1;
      // Names compare exactly. The last matching table entry wins.
      for (size_t i = 0; i < props.size(); ++i)
        if (it.key() == props[i].Name) k = int(i);
      if (k < 0) {
        error = Describe(element, path) + ": unknown property \"" + it.key() + "\" of " + info->Name;
        return false;
      }
      given[size_t(k)] = &it.value();
      // count is one past the highest named index. Naming only index 3 gives count 4: indices 0 to
      // 2 take fresh values and later properties get no stored value.
      count = std::max(count, size_t(k) + 1);
    }
  }
  out.Values.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    if (!given[k]) {
      out.Values.push_back(InitialValue(*info, k));
      continue;
    }
    TPropValue value;
    std::string why;
    if (!ReadValue(*given[k], props[k].Type, baseFolder, value, why)) {
      error = Describe(element, path) + ": property \"" + props[k].Name + "\": " + why;
      return false;
    }
    out.Values.push_back(std::move(value));
  }

  if (element.contains("children")) {
    const json& children = element["children"];
    if (!children.is_array()) {
      error = Describe(element, path) + ": \"children\" must be an array";
      return false;
    }
    // Children are sized first and filled in place. On an error the function returns at once,
    // leaving out partly filled.
    out.Children.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      // The root's path is "/", so its first child is "//0" and that child's third child is
      // "//0/2".
      const std::string childPath = path + "/" + std::to_string(i);
      if (!FromJson(children[i], baseFolder, childPath, level + 1, out.Children[i], error)) return false;
    }
  }
  return true;
}

}  // namespace

// Only the values the record holds are written, so a record stopping at index 3 writes four
// properties. "properties" and "children" are always present, even when empty.
ojson GameRecordToJson(const TGameRecord& record) {
  ojson element;
  element["class"] = JsonTextFromCp1251(record.ClassName);
  // A record whose class was never resolved is written raw as well, keeping its bytes.
  if (record.IsRaw || !record.Class) {
    element["raw"] = Hex(record.Raw);
    return element;
  }
  ojson props = ojson::object();
  for (size_t k = 0; k < record.Values.size(); ++k) {
    const TPropInfo& prop = record.Class->Properties[k];
    // ordered_json keeps the property table's order in the output.
    props[prop.Name] = PropertyValueToJson(prop.Type, record.Values[k]);
  }
  element["properties"] = std::move(props);
  ojson children = ojson::array();
  for (const TGameRecord& child : record.Children) children.push_back(GameRecordToJson(child));
  element["children"] = std::move(children);
  return element;
}

bool GameRecordFromJson(const json& element, const std::filesystem::path& baseFolder, TGameRecord& out,
                        std::string& error) {
  // The root starts at level 1 with path "/".
  return FromJson(element, baseFolder, "/", 1, out, error);
}

}  // namespace kw
