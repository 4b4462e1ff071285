// Saved progress from scripts: SaveState writes the game's state into the
// record file, LoadState restores it. A save that cannot be written, and a
// record file that cannot be read or ends inside a record, fail the call,
// so the calling script stops with the reason in its error.
#include <string>

#include "scene/engine_library.h"
#include "scene/game_root.h"

namespace kw {

namespace {

bool SaveState(TBuiltinCall&) {
  std::string error;
  if (TKwDB* root = ScriptRoot(); root && !root->SaveState(&error)) FailCall("The game cannot be saved: " + error);
  return true;
}

bool LoadState(TBuiltinCall&) {
  std::string error;
  if (TKwDB* root = ScriptRoot(); root && !root->LoadState(&error)) FailCall("The saved game cannot be loaded: " + error);
  return true;
}

const TBuiltin kRows[] = {
    {"SaveState", Args(0), SaveState},
    {"LoadState", Args(0), LoadState},
};

}  // namespace

std::span<const TBuiltin> SaveBuiltins() { return kRows; }

}  // namespace kw
