// The kwplay command line: kwplay [/TESTMODE] [GAME] [options].
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kw {

struct TOptions {
  bool TestMode = false;     // "/TESTMODE" (any case) as the first argument
  std::string Game;          // a .kwf file or a folder holding one; empty: discovery
  bool Headless = false;     // no window, no audio device, virtual clock
  int64_t Frames = -1;       // stop after this many frames; -1: run until closed
  std::string Screenshot;    // write the last frame to this PNG file
  std::string AudioOut;      // record everything mixed to this WAV file
  std::string Input;         // replay the input events of this file
  std::string Record;        // write the input events of the run to this file
  std::string DumpState;     // write the live tree and shell state (JSON) at the end
  bool Uncapped = false;     // headless: no frame cap, as fast as it goes
  std::optional<uint64_t> Seed;
  bool Version = false;
  bool Help = false;
  bool Verbose = false;
  bool Tell = false;         // print the paths in use and exit
  // --window / --fullscreen: the display for this run, over the game's
  // setting "FS" (which stays as it is); none: the setting decides.
  std::optional<bool> FullScreen;
};

// Parses the arguments after the program name. False with a one-line
// message for an unknown option, a missing or bad value, or a second GAME.
bool ParseCommandLine(const std::vector<std::string>& args, TOptions& options, std::string& error);

// The --help text; its first line is the usage line.
std::string HelpText();

}  // namespace kw
