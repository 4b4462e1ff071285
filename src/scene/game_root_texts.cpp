// The root's language texts: the language file in use (Lang), the default
// language file (DefLang) and the lookup of a text by its key, in Unicode
// games through the Unicode texts and the wide reading of the language file.
#include "platform/base/files.h"
#include "platform/base/ini.h"
#include "platform/base/log.h"
#include "scene/game_root.h"
#include "scene/game_root_names.h"

namespace kw {

namespace {

// A language file read into memory; a missing file gives no texts.
std::unique_ptr<TMemIniFile> ReadTexts(std::string_view name) {
  if (std::optional<fs::path> file = ExistingGameFile(name)) return std::make_unique<TMemIniFile>(*file);
  if (!name.empty()) KwLog("language file \"%s\" not found: its texts are empty", std::string(name).c_str());
  return std::make_unique<TMemIniFile>();
}

}  // namespace

void TKwDB::SetLang(std::string value) {
  if (value == Lang) return;
  LanguageTexts.reset();
  if (!ExistingGameFile(value)) {
    for (const char* fallback : {"eng.lng", "rus.lng", "deu.lng"}) {
      if (ExistingGameFile(fallback)) {
        KwLog("language file \"%s\" not found: \"%s\" is used", value.c_str(), fallback);
        value = fallback;
        break;
      }
    }
  }
  Lang = std::move(value);
  LanguageTexts = ReadTexts(Lang);
}

void TKwDB::SetDefLang(std::string value) {
  if (value == DefLang) return;
  DefLang = std::move(value);
  DefaultLanguageTexts = ReadTexts(DefLang);
}

std::string TKwDB::LookupText(std::string_view id) const {
  const TTextKey k = SplitTextKey(id);
  if (!k.Valid() || !LanguageTexts) return {};
  if (!UnicodeMode) return LanguageTexts->ReadString(k.Section, k.Key, "");
  // A key present in the Unicode texts answers even with an empty value.
  if (UnicodeTexts) {
    if (std::optional<std::string> v = UnicodeTexts->Text().Find(k.Section, k.Key)) return *v;
  }
  // The language file read as Unicode text. The value is cut to
  // kMaxWideText characters, the buffer the games were made with.
  std::optional<fs::path> file = ExistingGameFile(Lang);
  if (!file) return {};
  return ScriptTextFromWide(ReadWideProfileString(*file, WideFromScriptText(k.Section), WideFromScriptText(k.Key), u"", kMaxWideText));
}

}  // namespace kw
