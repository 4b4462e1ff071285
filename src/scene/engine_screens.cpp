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

// The first argument when it is a screen of a game, with that game's
// root; none otherwise (the call then does nothing and succeeds).
TKwDB* TargetScreen(const TBuiltinCall& c, TKwElement*& screen) {
  screen = ElementArg(c, 0);
  if (!IsClass(screen, TKwClass::Screen)) return nullptr;
  return GameRootOf(*screen);
}

bool SetScreen(TBuiltinCall& c) {
  TKwElement* screen = nullptr;
  if (TKwDB* root = TargetScreen(c, screen)) root->BeginScreenSwitch(*screen, ScreenArgs(c, 1));
  return true;
}

// The steps both fast switches share: the screen becomes current at once,
// the stars go out, and the screen's and the further screens' pictures load
// now (unused ones are not released, the loading counters untouched).
void MakeCurrentAtOnce(TBuiltinCall& c, TKwDB& root, TKwElement& screen) {
  Shell().CurrentScreen = &screen;
  root.ClearStars();
  screen.LoadResources();
  for (TKwElement* further : ScreenArgs(c, 1)) further->LoadResources();
}

bool FastSetScreen(TBuiltinCall& c) {
  TKwElement* screen = nullptr;
  TKwDB* root = TargetScreen(c, screen);
  if (!root) return true;
  TShellState& shell = Shell();
  if (TKwElement* old = shell.CursorAt) {
    shell.CursorAt = nullptr;
    old->MouseOut();
  }
  MakeCurrentAtOnce(c, *root, *screen);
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
  TKwElement* screen = nullptr;
  TKwDB* root = TargetScreen(c, screen);
  if (!root) return true;
  MakeCurrentAtOnce(c, *root, *screen);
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
