/*
 * Turns the player's argument list into a TOptions and supplies the help text that describes it.
 * ParseCommandLine starts from default options and walks the arguments once, matching each against
 * the known switches. A switch's value comes from a "--name=value" form or from the next argument,
 * and the one bare word is taken as the game. After the loop it rejects option pairs that cannot
 * go together. The first problem stops parsing with a one-line message in `error`, leaving
 * `options` partly filled.
 */
#include "shell/command_line.h"

#include <charconv>

#include "platform/base/codepage.h"

namespace kw {

namespace {

// True only when the whole text is a decimal number that fits in uint64_t: "12x" fails on the end
// check, "-1" fails because from_chars takes no sign for unsigned types, and
// "99999999999999999999" fails with a range error.
bool ParseNumber(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, TOptions& options, std::string& error) {
  // Resets every field first, so a failed or repeated call keeps nothing from an earlier one.
  options = TOptions{};
  size_t i = 0;
  // Only the first argument can be the test-mode switch, as in the original.
  if (!args.empty() && AsciiUpperCase(args[0]) == "/TESTMODE") {
    options.TestMode = true;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    // Only arguments starting with "--" may carry "=value": "--frames=5" becomes arg "--frames"
    // with value "5", while "-h=1" is left whole and later reported as an unknown option.
    if (arg.rfind("--", 0) == 0) {
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg.resize(eq);
        hasValue = true;
      }
    }
    // Takes the value from "=value" if there was one, else consumes the following argument
    // whatever it looks like, so "--input --headless" reads "--headless" as the file name; at the
    // end of the list it fails with a message naming what was needed.
    auto needValue = [&](const char* what) {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return false;
      }
      value = args[++i];
      return true;
    };
    // Flag options refuse an attached value: "--verbose=1" fails with "--verbose takes no value".
    auto noValue = [&] {
      if (hasValue) error = arg + " takes no value";
      return !hasValue;
    };

    if (arg == "--headless") {
      if (!noValue()) return false;
      options.Headless = true;
    } else if (arg == "--version") {
      if (!noValue()) return false;
      options.Version = true;
    } else if (arg == "--help" || arg == "-h") {
      if (!noValue()) return false;
      options.Help = true;
    } else if (arg == "--verbose") {
      if (!noValue()) return false;
      options.Verbose = true;
    } else if (arg == "--tell") {
      if (!noValue()) return false;
      options.Tell = true;
    } else if (arg == "--frames") {
      uint64_t n = 0;
      if (!needValue("a number of frames")) return false;
      // The upper bound keeps the cast to int64_t below from going negative, so -1 in TOptions
      // keeps meaning no frame limit.
      if (!ParseNumber(value, n) || n > uint64_t(INT64_MAX)) {
        error = "--frames needs a whole number, not \"" + value + "\"";
        return false;
      }
      options.Frames = int64_t(n);
    } else if (arg == "--seed") {
      uint64_t n = 0;
      if (!needValue("a number")) return false;
      if (!ParseNumber(value, n)) {
        error = "--seed needs a whole number, not \"" + value + "\"";
        return false;
      }
      options.Seed = n;
    } else if (arg == "--audio-out") {
      if (!needValue("a WAV file name")) return false;
      options.AudioOut = value;
    } else if (arg == "--input") {
      if (!needValue("an input file name")) return false;
      options.Input = value;
    } else if (arg == "--record") {
      if (!needValue("a file name to record the input to")) return false;
      options.Record = value;
    } else if (arg == "--dump-state") {
      if (!needValue("a JSON file name")) return false;
      options.DumpState = value;
    } else if (arg == "--window" || arg == "--fullscreen") {
      if (!noValue()) return false;
      const bool fullScreen = arg == "--fullscreen";
      // Repeating the same switch is accepted; only a mix of the two fails, because FullScreen
      // already holds the opposite choice.
      if (options.FullScreen && *options.FullScreen != fullScreen) {
        error = "--window and --fullscreen exclude each other";
        return false;
      }
      options.FullScreen = fullScreen;
    } else if (arg == "--uncapped") {
      if (!noValue()) return false;
      options.Uncapped = true;
    } else if (arg == "--screenshot") {
      if (!needValue("a PNG file name")) return false;
      options.Screenshot = value;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else if (AsciiUpperCase(arg) == "/TESTMODE") {
      // Not first: it does not count, as in the original player.
    } else if (options.Game.empty()) {
      // The first bare word is the game; a second one is an error rather than replacing it.
      options.Game = arg;
    } else {
      error = "more than one game given: \"" + options.Game + "\" and \"" + arg + "\"";
      return false;
    }
  }
  // Checks that need the whole list come after the loop, so the order of the options does not
  // matter: "--headless --window" and "--window --headless" both fail.
  if (options.FullScreen && options.Headless) {
    error = std::string(*options.FullScreen ? "--fullscreen" : "--window") + " needs a window, not --headless";
    return false;
  }
  // --uncapped without --headless is refused rather than ignored.
  if (options.Uncapped && !options.Headless) {
    error = "--uncapped works only with --headless";
    return false;
  }
  return true;
}

// The usage text shown for --help; it describes the switches ParseCommandLine accepts, so a new
// option belongs in both places.
std::string HelpText() {
  return "usage: kwplay [/TESTMODE] [GAME] [options]\n"
         "\n"
         "Plays a game made with the DeVoduz game-maker. GAME is a .kwf game file or a\n"
         "folder holding one; without it the game is looked for beside the program\n"
         "(its name with .kwf, then the first *.kwf) and then in DeVoduz.ini [Main] Path.\n"
         "/TESTMODE (first argument) keeps the window from going full screen.\n"
         "\n"
         "  --window           play in a window this time (the game's setting stays)\n"
         "  --fullscreen       play full screen this time (the game's setting stays)\n"
         "  --headless         no window and no audio device; a virtual clock\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  write the last frame to FILE (PNG)\n"
         "  --audio-out FILE   record all the sound the game makes to FILE (WAV)\n"
         "  --input FILE       replay the mouse, key, character and focus events of FILE\n"
         "                     (lines \"FRAME move|down|up X Y\", \"FRAME key CODE [alt+shift+ctrl]\",\n"
         "                     \"FRAME char CODE\", \"FRAME focus 0|1\"; see docs/running.md)\n"
         "  --record FILE      write the events of this run to FILE in the same form\n"
         "  --dump-state FILE  write the element tree, its script variables and the\n"
         "                     shell state to FILE (JSON) at the end of the run\n"
         "  --uncapped         with --headless: draw frames as fast as possible\n"
         "  --seed N           seed the random numbers so that a run repeats\n"
         "  --tell             print the game file, pack, user folder, settings file,\n"
         "                     record file and error log in use, then exit (makes nothing)\n"
         "  --verbose          log what the player does to stderr\n"
         "  --version          print the version and exit\n"
         "  --help             print this text and exit\n"
         "\n"
         "Keys the player handles itself (the game sees them too):\n"
         "  Alt+Enter, F11     switch between window and full screen (remembered)\n"
         "  F12                save a screenshot kwplay-GAMEID-NNNN.png in the pictures\n"
         "                     folder (XDG_PICTURES_DIR, else ~/Pictures) and say where\n"
         "  Alt+F4, close box  end the game\n"
         "\n"
         "example: kwplay --window build/games/demo\n";
}

}  // namespace kw
