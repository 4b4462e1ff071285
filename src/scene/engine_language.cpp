// GetText: a text of the game's language file from a script.
#include "scene/engine_library.h"
#include "scene/game_root.h"

namespace kw {

namespace {

// GetText(key): the text for "Section.Key" (or a key of "Default") in the
// language in use; empty when the key is absent or no game is loaded.
bool GetText(TBuiltinCall& c) {
  const TKwDB* root = ScriptRoot();
  c.Return(TValue::String(root ? root->LookupText(c.String(0)) : std::string()));
  return true;
}

const TBuiltin kRows[] = {
    {"GetText", Args(1), GetText},
};

}  // namespace

std::span<const TBuiltin> LanguageBuiltins() { return kRows; }

}  // namespace kw
