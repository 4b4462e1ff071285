// The input file of --input and --record: one event a line, each tagged with
// the frame it is delivered in, so that a run of the game repeats exactly
// (end-to-end tests drive games with it; a player sends one as a replayable
// bug report).
//
//   F move X Y        the mouse moved to frame pixel (X, Y)
//   F down X Y        a mouse button went down at (X, Y)
//   F up X Y          a mouse button went up at (X, Y)
//   F key CODE [MODS] a key went down: Windows virtual-key code, modifiers
//                     such as alt, shift, ctrl or alt+shift
//   F char CODE       a typed character as a 16-bit code
//   F focus 0|1       the window lost (0) or gained (1) the focus
//
// Blank lines and lines starting with "#" are ignored. Frames count from 0
// and may not go backwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/window_backend.h"

namespace kw {

struct TInputEvent {
  enum class TKind : uint8_t { Move, Down, Up, Key, Char, Focus };
  int64_t Frame = 0;
  TKind Kind = TKind::Move;
  int32_t X = 0, Y = 0;    // Move, Down, Up
  int32_t Code = 0;        // Key: virtual-key code; Char: 16-bit code; Focus: 0 or 1
  uint32_t Modifiers = 0;  // Key: TKeyModifier bits
};

// Reads an input text. On a malformed line answers false with a message
// that names `fileName` and the line number.
bool ParseInputScript(std::string_view text, const std::string& fileName, std::vector<TInputEvent>& events,
                      std::string& error);
// Reads an input file (false with a message when it cannot be read).
bool ReadInputScript(const std::filesystem::path& file, std::vector<TInputEvent>& events, std::string& error);

// One event as a line of the input file, without the line end.
std::string FormatInputEvent(const TInputEvent& event);

}  // namespace kw
