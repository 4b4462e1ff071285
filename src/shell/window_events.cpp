// Input and window events: the mouse, keyboard and activation messages of
// the window become element events. The player keeps the element under the
// mouse (CursorAt) and the element pressed, fires the enter, leave, move,
// press and release events of elements and of the root, hands keys and
// typed characters to the root, pauses the game while the window is
// inactive, and switches between windowed and full-screen display.
#include <array>
#include <optional>

#include "platform/base/codepage.h"
#include "platform/base/ini.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"
#include "shell/player.h"

namespace kw {

namespace {

constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyF4 = 0x73;
constexpr int32_t kKeyF11 = 0x7A;
constexpr int32_t kKeyF12 = 0x7B;

// Near-miss probes, in probing order, in units of 2 pixels: a press that
// lands just beside a small button still presses it.
constexpr std::array<std::array<int32_t, 2>, 9> kProbes = {{
    {0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1},
}};

bool HasMsKeep(const TKwElement* e) { return e && e->MsKeep; }

}  // namespace

void TPlayer::FormMouseMove(int32_t x, int32_t y) {
  TShellState& shell = Shell();
  if (shell.Loading) return;
  shell.MsDX = x - shell.MsX;
  shell.MsDY = y - shell.MsY;
  shell.MsX = x;
  shell.MsY = y;
  if (!timer_.Enabled()) {
    DrawAndPresent(false);
    return;
  }
  TKwElement* screen = shell.CurrentScreen;
  if (!screen || !root_) return;
  TKwElement* hit = root_->ElementAt(*screen, x, y, 0);
  // An element with MsKeep keeps the mouse while it is pressed.
  if (!(shell.MouseIsDown && HasMsKeep(shell.CursorAt)) && hit != shell.CursorAt) {
    if (TKwElement* old = shell.CursorAt) old->MouseOut();
    shell.CursorAt = hit;
    if (hit) hit->MouseIn();
  }
  // The scripts above may have ended the game or switched the screen; the
  // element references in the shell state follow the tree.
  if (shell.CursorAt) shell.CursorAt->MouseMove();
  if (root_) root_->MouseMove();
}

void TPlayer::FormMouseDown(int32_t x, int32_t y) {
  TShellState& shell = Shell();
  if (shell.LogoIndex >= 0) {
    // A click skips to the fade-out of the logo on show.
    if (shell.LogoTick > 18 && shell.LogoTick < 83) shell.LogoTick = 83;
    return;
  }
  if (shell.Loading) return;
  shell.MsX = x;
  shell.MsY = y;
  for (const auto& probe : kProbes) {
    FormMouseMove(x + 2 * probe[0], y + 2 * probe[1]);
    if (shell.CursorAt && !shell.CursorAt->Script(esMouseDown).Empty()) break;
  }
  if (shell.CursorAt) shell.CursorAt->MouseDown();
  shell.PressedElement = shell.CursorAt;
  shell.MouseIsDown = true;
  if (root_ && (!shell.CursorAt || !shell.CursorAt->NoMsKwDB)) root_->MouseDown();
  FormMouseMove(x, y);
}

void TPlayer::FormMouseUp(int32_t x, int32_t y) {
  TShellState& shell = Shell();
  if (shell.Loading) return;
  shell.MsX = x;
  shell.MsY = y;
  FormMouseMove(x, y);
  // A release over another element than the one pressed raises no release
  // event on either.
  if (shell.CursorAt && shell.CursorAt == shell.PressedElement) shell.CursorAt->MouseUp();
  if (root_ && (!shell.CursorAt || !shell.CursorAt->NoMsKwDB)) root_->MouseUp();
  if (!shell.MouseIsDown || !HasMsKeep(shell.CursorAt)) {
    shell.MouseIsDown = false;
    FormMouseMove(x, y);
  }
  // An MsKeep element that held the mouse stays CursorAt until the next move.
  shell.MouseIsDown = false;
}

void TPlayer::FormKeyDown(int32_t key, uint32_t modifiers, bool repeat) {
  TShellState& shell = Shell();
  // Alt+Enter, exactly Alt held, toggles full screen; so does F11 with no
  // modifier. A held key's repeats do not toggle it again and again.
  const bool altEnter = key == kKeyEnter && modifiers == kmAlt;
  const bool f11 = key == kKeyF11 && modifiers == 0;
  if ((altEnter || f11) && !repeat) {
    shell.FullScreen = !shell.FullScreen;
    FlWin();
  }
  // F12 saves the frame on show; the game still gets the key, as it gets
  // Alt+Enter.
  if (key == kKeyF12 && modifiers == 0 && !repeat) TakeScreenshot();
  if (root_) root_->KeyDown(key);
  // Alt+F4 closes the window, as the system's window menu does, after the
  // game saw the key; the close runs the game's exit script as the close
  // box does.
  if (key == kKeyF4 && modifiers == kmAlt && !repeat) closeRequested_ = true;
}

void TPlayer::WMChar(uint32_t code) {
  uint32_t c = code & 0xFFFF;
  // A code 255 carries the character in the high half when it is there.
  if (c == 255 && (code >> 16) != 0) c = code >> 16;
  if (!root_) return;
  if (root_->UnicodeMode) {
    root_->TypeChar(c);
    return;
  }
  // Outside Unicode mode scripts see the game's single-byte code page; a
  // character it lacks arrives as "?", as the system's conversion gives.
  const std::optional<uint8_t> byte = Cp1251FromUnicode(char16_t(c));
  root_->TypeChar(byte ? *byte : uint8_t('?'));
}

void TPlayer::WMActivate(bool active) {
  if (!active) {
    timer_.SetEnabled(false);
    PauseAudio();
    return;
  }
  timer_.SetEnabled(true);
  timer_.Reset();
  ResumeAudio();
}

void TPlayer::Timer1Timer() {
  // Recovers from an activation that was missed.
  if (!timer_.Enabled() && window_.Active() && !closed_) {
    timer_.SetEnabled(true);
    timer_.Reset();
    ResumeAudio();
  }
}

void TPlayer::FlWin() {
  TShellState& shell = Shell();
  if (shell.ForceFullScreen) shell.FullScreen = true;
  if (root_ && root_->Settings) root_->Settings->WriteBool("Def", "FS", shell.FullScreen);
  if (shell.TestMode) shell.FullScreen = false;
  if (device_.Windowed == !shell.FullScreen) return;
  timer_.SetEnabled(false);
  window_.SetFullScreen(shell.FullScreen);
  device_.Windowed = !shell.FullScreen;
  // The device change loses every texture: they are acquired anew.
  if (root_) root_->ReacquireTextures();
  timer_.Reset();
  timer_.SetEnabled(true);
  windowTimerDue_ = clock_.NowNs() + 1'000'000'000;
}

}  // namespace kw
