#include "scene/engine_library.h"

#include "scene/game_root.h"
#include "script/script_context.h"
#include "scriptlib/general_library.h"

namespace kw {

// One line per family: the engine functions' families in the order they
// first appear among them, then those of animations, image lists and
// effects; the registration order puts every row in its own place
// (RegistrationOrder).
TBuiltinLibrary EngineLibrary() {
  TBuiltinLibrary lib = GeneralLibrary();
  lib.Add(LanguageBuiltins());
  lib.Add(SystemBuiltins());
  lib.Add(SoundBuiltins());
  lib.Add(SettingsBuiltins());
  lib.Add(StarBuiltins());
  lib.Add(FileBuiltins());
  lib.Add(ElementBuiltins());
  lib.Add(ScreenBuiltins());
  lib.Add(SaveBuiltins());
  lib.Add(PixelBuiltins());
  lib.Add(ImageListBuiltins());
  lib.Add(EffectBuiltins());
  lib.Add(AnimationBuiltins());
  lib.Add(GameHelperBuiltins());
  return lib;
}

TKwDB* ScriptRoot() { return dynamic_cast<TKwDB*>(ScriptContext().Root); }

TKwElement* ElementArg(const TBuiltinCall& call, int i) {
  if (i >= call.Count()) return nullptr;
  return ElementFromHandle(call.Arg(i).Handle());
}

}  // namespace kw
