#include "scene/engine_library.h"

#include "scene/game_root.h"
#include "script/script_context.h"
#include "scriptlib/general_library.h"

namespace kw {

TBuiltinLibrary EngineLibrary() {
  TBuiltinLibrary lib = GeneralLibrary();
  lib.Add(ScreenBuiltins());
  lib.Add(StarBuiltins());
  lib.Add(SaveBuiltins());
  lib.Add(ImageListBuiltins());
  lib.Add(GameHelperBuiltins());
  lib.Add(EffectBuiltins());
  lib.Add(AnimationBuiltins());
  return lib;
}

TKwDB* ScriptRoot() { return dynamic_cast<TKwDB*>(ScriptContext().Root); }

TKwElement* ElementArg(const TBuiltinCall& call, int i) {
  if (i >= call.Count()) return nullptr;
  return ElementFromHandle(call.Arg(i).Handle());
}

}  // namespace kw
