// Screen switching from scripts: SetScreen begins a switch with a loading
// phase, LoadIm finishes it (acquiring the pictures with progress frames),
// EndLoadIm ends the loading phase; FastSetScreen and FastSetScreenNS
// switch at once, with and without the switch's events.
#include <vector>

#include "scene/engine_library.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"

namespace kw {

namespace {

// The screens named by the arguments from `first` on that are references
// to screens; other values are ignored.
std::vector<TKwElement*> ScreenArgs(const TBuiltinCall& c, int first) {
  std::vector<TKwElement*> screens;
  for (int i = first; i < c.Count(); ++i)
    if (TKwElement* e = ElementArg(c, i); IsClass(e, TKwClass::Screen)) screens.push_back(e);
  return screens;
}

bool SetScreen(TBuiltinCall& c) {
  TKwElement* screen = ElementArg(c, 0);
  TKwDB* root = screen ? GameRootOf(*screen) : nullptr;
  if (!IsClass(screen, TKwClass::Screen) || !root) return true;
  const std::vector<TKwElement*> further = ScreenArgs(c, 1);
  root->BeginScreenSwitch(*screen, further);
  return true;
}

// The steps both fast switches share: the screen becomes current at once,
// the stars go out, and the screen's and the further screens' pictures load
// now (unused ones are not released, the loading counters untouched).
TKwDB* MakeCurrentAtOnce(TBuiltinCall& c) {
  TKwElement* screen = ElementArg(c, 0);
  TKwDB* root = screen ? GameRootOf(*screen) : nullptr;
  if (!IsClass(screen, TKwClass::Screen) || !root) return nullptr;
  TShellState& shell = Shell();
  shell.CurrentScreen = screen;
  root->ClearStars();
  screen->LoadResources();
  for (TKwElement* further : ScreenArgs(c, 1)) further->LoadResources();
  return root;
}

void RestartFrameTimer() {
  if (Shell().RestartFrameTimer) Shell().RestartFrameTimer();
}

bool FastSetScreen(TBuiltinCall& c) {
  TShellState& shell = Shell();
  TKwElement* screen = ElementArg(c, 0);
  if (!IsClass(screen, TKwClass::Screen) || !GameRootOf(*screen)) return true;
  if (TKwElement* old = shell.CursorAt) {
    shell.CursorAt = nullptr;
    old->MouseOut();
  }
  TKwDB* root = MakeCurrentAtOnce(c);
  shell.EntryText = nullptr;
  root->RunSetScreen();
  if (shell.CurrentScreen) shell.CurrentScreen->Show();
  // The element under the pointer, found as the pointer's hit test does but
  // with the game's transparency level as the alpha threshold.
  if (TKwElement* current = shell.CurrentScreen) {
    TKwElement* hit = root->ElementAt(*current, shell.MsX, shell.MsY, root->hxTransLev);
    shell.CursorAt = hit;
    if (hit) hit->MouseIn();
  }
  RestartFrameTimer();
  return true;
}

bool FastSetScreenNS(TBuiltinCall& c) {
  if (!MakeCurrentAtOnce(c)) return true;
  Shell().EntryText = nullptr;
  RestartFrameTimer();
  return true;
}

bool LoadIm(TBuiltinCall&) {
  if (TKwDB* root = ScriptRoot()) root->FinishScreenSwitch();
  return true;
}

bool EndLoadIm(TBuiltinCall&) {
  Shell().Loading = false;
  return true;
}

const TBuiltin kRows[] = {
    {"SetScreen", ArgsAtLeast(1), SetScreen},
    {"FastSetScreen", ArgsAtLeast(1), FastSetScreen},
    {"FastSetScreenNS", ArgsAtLeast(1), FastSetScreenNS},
    {"LoadIm", Args(0), LoadIm},
    {"EndLoadIm", Args(0), EndLoadIm},
};

}  // namespace

std::span<const TBuiltin> ScreenBuiltins() { return kRows; }

}  // namespace kw
