// kwplay: plays a game made with the DeVoduz game-maker.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/program_usage.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_version.h"
#include "platform/window/window_backend.h"
#include "shell/command_line.h"
#include "shell/player.h"

// Parses the arguments after the program name into options; a parse failure goes to UsageError
// with the help text and message, whose result becomes the exit status. The version option prints
// the player and SDL versions and exits 0. Otherwise the player runs and its result is returned.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  kw::TOptions options;
  std::string error;
  if (!kw::ParseCommandLine(args, options, error)) return kw::UsageError("kwplay", kw::HelpText(), error);
  if (options.Version) {
    std::printf("kwplay %s (%s)\n", kw::KwVersion(), kw::SdlVersionText().c_str());
    return 0;
  }
  return kw::RunPlayer(options, kw::ExecutablePath(), kw::CreateSdlWindow, kw::MakeSdlAudioDevice);
}
