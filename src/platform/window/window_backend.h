// The window the player runs in, as a small interface: present a finished
// 1024 x 768 frame, poll input and window events, set the title, switch
// desktop full screen, show or hide the system cursor, switch text input,
// show a message box, open a web address.
// Two implementations: the SDL2 window (sdl_window.cpp, the only code that
// sees SDL) and the headless one, which has no window at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/picture/bitmap32.h"

namespace kw {

// Modifier keys held with a key, as bits.
enum TKeyModifier : uint32_t { kmShift = 1, kmCtrl = 2, kmAlt = 4 };

// What the window reports. Positions are frame pixels (the back-end maps
// them out of a scaled, letterboxed window and holds them at the frame's
// edge); keys are Windows virtual-key codes (Enter 13, Esc 27, Space 32,
// arrows 37-40, digits 48-57, letters 65-90, F1 112, ...), taken from the
// key's place on the keyboard so that shortcuts work in every layout;
// typed text arrives as 16-bit character codes, one event each.
struct TWindowEvent {
  enum class TKind : uint8_t {
    None,
    Close,        // the close box or the system asked the program to end
    MouseMove,    // X, Y
    MouseDown,    // X, Y, Button
    MouseUp,      // X, Y, Button
    KeyDown,      // Key, Modifiers, Repeat
    Char,         // Code: one 16-bit character code
    Activated,    // the window became active (focus gained, restored)
    Deactivated,  // the window lost focus or was minimised
    Exposed,      // the window must be drawn again (uncovered, resized)
  };
  TKind Kind = TKind::None;
  int32_t X = 0, Y = 0;
  int32_t Button = 0;
  int32_t Key = 0;         // virtual-key code; 0 for a key without one
  uint32_t Modifiers = 0;  // TKeyModifier bits
  bool Repeat = false;     // the key is held and repeats
  uint32_t Code = 0;       // Char
};

class TWindowBackend {
 public:
  virtual ~TWindowBackend() = default;

  // Makes the window (the rendering device) with a client area of the
  // frame's size, captioned with the title (UTF-8). False on failure.
  virtual bool Open(int frameWidth, int frameHeight, std::string_view title) = 0;
  // Why the last Open failed when the user can do something about it (no
  // display: run headless), as one line; empty otherwise.
  virtual std::string OpenProblem() const { return {}; }
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // True for the back-end without a window: it runs on the virtual clock.
  virtual bool IsHeadless() const = 0;

  virtual void SetTitle(std::string_view title) = 0;
  // Shows the frame scaled to fit the window with its aspect kept.
  virtual void Present(const TBitmap32& frame) = 0;
  // The next pending event; false when there is none.
  virtual bool PollEvent(TWindowEvent& event) = 0;

  virtual void SetFullScreen(bool on) = 0;
  virtual bool FullScreen() const = 0;
  virtual void ShowCursor(bool shown) = 0;
  // Typed text is delivered only while on (a text element takes typing), so
  // that dead keys and input methods work there and nowhere else.
  virtual void SetTextInput(bool on) = 0;
  // True while the window has the focus and is not minimised.
  virtual bool Active() const = 0;
  // A message box with one OK button (usable before Open).
  virtual void ShowMessage(std::string_view title, std::string_view text) = 0;
  // Hands an address (UTF-8) to the desktop's opener, which shows it in the
  // browser or the mail program; no command line is built from it. False
  // when there is no opener or it refused.
  virtual bool OpenUrl(std::string_view url) = 0;

  // The desktop's width and the window's outer width (client plus border),
  // in pixels: a desktop narrower than the window forces full screen.
  virtual int DesktopWidth() const = 0;
  virtual int OuterWidth() const = 0;
};

// The headless back-end: no window, no events; the last presented frame is
// kept (for screenshots) and message boxes go to stderr.
std::unique_ptr<TWindowBackend> CreateHeadlessWindow();

// The SDL2 window (defined in kw_platform_sdl). None when SDL's video
// cannot start.
std::unique_ptr<TWindowBackend> CreateSdlWindow();

}  // namespace kw
