/*
 * Splits "Section.Key" ids, finds game files that exist, and converts script text between its byte
 * form (Windows-1251 bytes plus escapes) and UTF-16.
 */
#include "scene/game_root_names.h"

#include <system_error>

#include "platform/base/codepage.h"
#include "platform/base/escaped_text.h"
#include "platform/base/files.h"

namespace kw {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (unsigned char)s.front() <= ' ') s.remove_prefix(1);
  while (!s.empty() && (unsigned char)s.back() <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

TTextKey SplitTextKey(std::string_view id) {
  std::string_view section = "Default", key = id;
  // Only the first dot splits: "A.B.C" gives section "A" and key "B.C".
  if (size_t dot = id.find('.'); dot != std::string_view::npos) {
    section = id.substr(0, dot);
    key = id.substr(dot + 1);
  }
  return {Trimmed(section), Trimmed(key)};
}

std::optional<std::filesystem::path> ExistingGameFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::optional<std::filesystem::path> file = ResolveGamePath(name);
  std::error_code ec;
  // The error_code form returns false instead of throwing, so a folder or an unreadable path also
  // gives none.
  if (!file || !std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
  return file;
}

std::u16string WideFromScriptText(std::string_view text) {
  std::u16string out;
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] == EscapeByte) {
      uint32_t code = 0;
      // An escape that cannot be read ends the conversion, and the text after it is dropped.
      if (!NextEscapedChar(text, pos, code)) break;
      out += char16_t(code);
    } else {
      out += UnicodeFromCp1251(uint8_t(text[pos++]));
    }
  }
  return out;
}

std::string ScriptTextFromWide(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 128) out += char(c);
    else AppendEscape(out, c);
  }
  return out;
}

}  // namespace kw
