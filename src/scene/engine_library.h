// The engine's built-in functions: the rows through which scripts act on
// the game (screens, stars, sound, settings, ...). They live in the scene
// layer because they work on elements; the general rows below them know
// nothing of the game. Each family is one table of rows in a file of its
// own (engine_<family>.cpp).
#pragma once

#include <span>

#include "scriptlib/builtin_table.h"

namespace kw {

class TKwDB;
class TKwElement;
class TBuiltinCall;

// GetText.
std::span<const TBuiltin> LanguageBuiltins();
// GoToURL, ExitGame, TimerReset.
std::span<const TBuiltin> SystemBuiltins();
// PlaySnd, PlayMuz, StopMuz.
std::span<const TBuiltin> SoundBuiltins();
// GetIni, SetIni.
std::span<const TBuiltin> SettingsBuiltins();
// AddStar, ImStarsR.
std::span<const TBuiltin> StarBuiltins();
// DelFile.
std::span<const TBuiltin> FileBuiltins();
// Update, Process, ToFront, MsDown, MsMove, Init, Show, SetFocus, MoveTo.
std::span<const TBuiltin> ElementBuiltins();
// SetScreen, FastSetScreen, FastSetScreenNS, LoadIm, EndLoadIm.
std::span<const TBuiltin> ScreenBuiltins();
// SaveState, LoadState.
std::span<const TBuiltin> SaveBuiltins();
// GetAlpha, GetPixel.
std::span<const TBuiltin> PixelBuiltins();
// ListAdd, ListDel.
std::span<const TBuiltin> ImageListBuiltins();
// The 28 game-specific helpers (puzzle rules, progress, sparks), which
// games register after the general list (game_helpers.h).
std::span<const TBuiltin> GameHelperBuiltins();
// ProcEf.
std::span<const TBuiltin> EffectBuiltins();
// AnimStart, AnimStop, AnimBreak, AnimPlay.
std::span<const TBuiltin> AnimationBuiltins();

// The general rows and every engine row, in the game's registration order.
TBuiltinLibrary EngineLibrary();

// The game root scripts run in; none before a game is loaded.
TKwDB* ScriptRoot();
// Argument i as an element reference of exactly that class; none for
// another kind of value, a dead handle or another class (which the engine
// functions ignore, succeeding).
TKwElement* ElementArg(const TBuiltinCall& call, int i);

}  // namespace kw
