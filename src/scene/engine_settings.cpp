// GetIni and SetIni: scripts read and write the player's settings file
// (the root's IniFile in the user folder) and no other file. In a Unicode
// game values are stored as "#$#$" and the hexadecimal bytes of their UTF-8
// form, so that any character survives an 8-bit file.
#include <string>
#include <string_view>

#include "platform/base/codepage.h"
#include "platform/base/ini.h"
#include "scene/engine_library.h"
#include "scene/game_root.h"
#include "scene/game_root_names.h"

namespace kw {

namespace {

constexpr std::string_view kHexPrefix = "#$#$";

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// A script's text as stored in a Unicode game: the prefix, then two
// upper-case hexadecimal digits per byte of its UTF-8 form.
std::string HexStored(std::string_view scriptText) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(kHexPrefix);
  for (unsigned char byte : Utf8FromUtf16(WideFromScriptText(scriptText))) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

// A value read in a Unicode game, back in the script's text: a stored
// value is decoded two digits at a time, up to the first pair that is not
// hexadecimal or a lone last digit; any other value is the text read.
std::string ScriptTextFromStored(std::u16string_view stored) {
  const std::string utf8 = Utf8FromUtf16(stored);
  if (utf8.compare(0, kHexPrefix.size(), kHexPrefix) != 0) return ScriptTextFromWide(stored);
  std::string bytes;
  for (size_t i = kHexPrefix.size(); i + 1 < utf8.size(); i += 2) {
    const int high = HexDigit(utf8[i]), low = HexDigit(utf8[i + 1]);
    if (high < 0 || low < 0) break;
    bytes += char(high * 16 + low);
  }
  return ScriptTextFromWide(Utf16FromUtf8(bytes));
}

// Names and values that would break the file's lines apart (a line break,
// a "=" in a key, a "]" in a section) are refused: a script could
// otherwise write keys and sections it did not name.
bool KeepsLines(std::string_view section, std::string_view key, std::string_view value) {
  auto hasAny = [](std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
  };
  return !hasAny(section, "\r\n]") && !hasAny(key, "\r\n=") && !hasAny(value, "\r\n") && !section.empty() &&
         !key.empty();
}

// GetIni(section, key, default): the value from the settings file; the
// default when it is absent or the game has none. In a Unicode game the
// file is read as Unicode text (at most 2000 characters) and the default
// is not used.
bool GetIni(TBuiltinCall& c) {
  const std::string section = c.String(0), key = c.String(1), fallback = c.String(2);
  const TKwDB* root = ScriptRoot();
  const TIniFile* settings = root ? root->Settings.get() : nullptr;
  if (!root || !root->UnicodeMode) {
    c.Return(TValue::String(settings ? settings->ReadString(section, key, fallback) : fallback));
    return true;
  }
  std::u16string stored;
  if (settings)
    stored = ReadWideProfileString(settings->FileName(), WideFromScriptText(section), WideFromScriptText(key), u"",
                                   TKwDB::kMaxWideText);
  c.Return(TValue::String(ScriptTextFromStored(stored)));
  return true;
}

// SetIni(section, key, value): writes the value into the settings file at
// once; the result is 0. A game without a settings file, a file that
// cannot be written, or a name or value that would break its lines fails
// the call.
bool SetIni(TBuiltinCall& c) {
  const std::string section = c.String(0), key = c.String(1), value = c.String(2);
  TKwDB* root = ScriptRoot();
  TIniFile* settings = root ? root->Settings.get() : nullptr;
  if (!settings) FailCall("the game has no settings file");
  if (!KeepsLines(section, key, value)) FailCall("a section, key or value that would break the settings file");
  if (!settings->WriteString(section, key, root->UnicodeMode ? HexStored(value) : value))
    FailCall("cannot write " + settings->FileName().string());
  c.Return(TValue::Integer(0));
  return true;
}

const TBuiltin kRows[] = {
    {"GetIni", Args(3), GetIni},
    {"SetIni", Args(3), SetIni},
};

}  // namespace

std::span<const TBuiltin> SettingsBuiltins() { return kRows; }

}  // namespace kw
