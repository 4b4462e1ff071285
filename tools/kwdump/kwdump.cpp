// kwdump GAME.kwf: prints a game file's element tree as JSON (see
// src/scene/tree_json.h for the form); kwbuild turns it back into the same
// bytes.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/program_usage.h"
#include "scene/game_file.h"
#include "scene/game_record.h"
#include "scene/tree_json.h"

namespace {

constexpr const char* kUsage =
    "usage: kwdump GAME.kwf\n"
    "\n"
    "Prints the game file's element tree as JSON on stdout: one object per element\n"
    "with its class, its properties by name in file order and its children in\n"
    "order. kwbuild turns the JSON back into the same bytes.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "example: kwdump build/games/demo/demo.kwf > demo.json\n"
    "Exit status: 0 success, 1 a file that cannot be read or is not a game file,\n"
    "2 wrong usage.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (int code = 0; kw::AnswerHelpOrVersion("kwdump", kUsage, args, code)) return code;
  if (args.empty()) return kw::UsageError("kwdump", kUsage, "no game file given");
  if (args.size() > 1) return kw::UsageError("kwdump", kUsage, "one game file at a time");
  if (args[0].size() > 1 && args[0][0] == '-') return kw::UsageError("kwdump", kUsage, "unknown option " + args[0]);
  std::string bytes;
  if (!kw::ReadWholeFile(argv[1], bytes)) {
    std::fprintf(stderr, "kwdump: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!kw::BeginsWithRootRecord(bytes)) {
    std::fprintf(stderr, "kwdump: %s is not a game file (it does not begin with a TKwDB record)\n", argv[1]);
    return 1;
  }
  const kw::TGameRecord root = kw::DecodeGameRecord(bytes);
  std::cout << kw::GameRecordToJson(root).dump(2) << "\n";
  return 0;
}
