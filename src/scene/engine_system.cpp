// The functions through which scripts reach past the game: opening a web
// or mail address on the desktop, ending the program, and restarting the
// frame timer's reference time.
#include <string>
#include <string_view>

#include "platform/base/codepage.h"
#include "platform/base/log.h"
#include "scene/engine_library.h"
#include "scene/game_root_names.h"
#include "scene/shell_state.h"

namespace kw {

namespace {

// Only web and mail addresses are handed on, and only in one piece: no
// blank, no control character, something after the scheme. Anything else
// (a file, a program, an option for the opener) is refused. The address is
// read as characters, so that escapes of a Unicode game count as letters.
bool OpenableAddress(std::u16string_view address) {
  auto startsWith = [address](std::string_view scheme) {
    if (address.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (address[i] > 127 || AsciiUpper(char(address[i])) != AsciiUpper(scheme[i])) return false;
    return true;
  };
  size_t schemeSize = 0;
  for (std::string_view scheme : {"http://", "https://", "mailto:"})
    if (startsWith(scheme)) schemeSize = scheme.size();
  if (schemeSize == 0 || address.size() == schemeSize) return false;
  for (char16_t ch : address)
    if (ch <= u' ' || ch == 0x7F) return false;
  return true;
}

// GoToURL(address): the desktop opens the address (a browser, a mail
// program). The result is 0 whether or not anything opened.
bool GoToURL(TBuiltinCall& c) {
  const std::string address = c.String(0);
  const std::u16string wide = WideFromScriptText(address);
  c.Return(TValue::Integer(0));
  if (!OpenableAddress(wide)) {
    KwLog("GoToURL: \"%s\" is not a web or mail address; nothing is opened", address.c_str());
    return true;
  }
  if (const auto& open = Shell().OpenUrl) open(Utf8FromUtf16(wide));
  return true;
}

// ExitGame: the program ends at the end of a later process tick.
bool ExitGame(TBuiltinCall&) {
  Shell().ExitRequest = true;
  return true;
}

// TimerReset: time spent until now does not count as elapsed game time.
bool TimerReset(TBuiltinCall&) {
  RestartFrameTimer();
  return true;
}

const TBuiltin kRows[] = {
    {"GoToURL", Args(1), GoToURL},
    {"ExitGame", ArgsAtLeast(0), ExitGame},
    {"TimerReset", Args(0), TimerReset},
};

}  // namespace

std::span<const TBuiltin> SystemBuiltins() { return kRows; }

}  // namespace kw
