// kwdump GAME.kwf: prints a game file's element tree as JSON (see
// src/scene/tree_json.h for the form); kwbuild turns it back into the same
// bytes.
// kwdump --record FILE: prints a record file of saved progress as a JSON
// list, one record per line (see src/scene/state_record_json.h).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/program_usage.h"
#include "scene/game_file.h"
#include "scene/game_record.h"
#include "scene/state_record_json.h"
#include "scene/tree_json.h"

namespace {

constexpr const char* kUsage =
    "usage: kwdump GAME.kwf | --record FILE\n"
    "\n"
    "Prints the game file's element tree as JSON on stdout: one object per element\n"
    "with its class, its properties by name in file order and its children in\n"
    "order. kwbuild turns the JSON back into the same bytes.\n"
    "\n"
    "  --record FILE  print a record file of saved progress (SaveState) instead,\n"
    "                 as a JSON list, one object per record: key, name, type, value\n"
    "  --help         print this text and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "example: kwdump build/games/demo/demo.kwf > demo.json\n"
    "Exit status: 0 success, 1 a file that cannot be read or is not a game file,\n"
    "2 wrong usage.\n";

// Reports a failed read on stderr with the file name, so each caller only has to return 1.
bool Read(const std::string& file, std::string& bytes) {
  if (kw::ReadWholeFile(file, bytes)) return true;
  std::fprintf(stderr, "kwdump: cannot read %s\n", file.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (int code = 0; kw::AnswerHelpOrVersion("kwdump", kUsage, args, code)) return code;
  std::string bytes;
  // "--record" counts only as the first argument, and it is tested before the unknown-option check
  // below, which would otherwise refuse it.
  if (!args.empty() && args[0] == "--record") {
    if (args.size() != 2) return kw::UsageError("kwdump", kUsage, "--record takes one record file");
    if (!Read(args[1], bytes)) return 1;
    const nlohmann::json records = kw::StateRecordsToJson(bytes);
    std::cout << "[";
    // Each record goes on its own line after a space, with commas between. Two records print "[\n
    // {...},\n {...}\n]\n", and an empty list prints "[]\n".
    for (size_t i = 0; i < records.size(); ++i) std::cout << (i ? ",\n " : "\n ") << records[i].dump();
    std::cout << (records.empty() ? "]\n" : "\n]\n");
    return 0;
  }
  if (args.empty()) return kw::UsageError("kwdump", kUsage, "no game file given");
  if (args[0].size() > 1 && args[0][0] == '-') return kw::UsageError("kwdump", kUsage, "unknown option " + args[0]);
  if (args.size() > 1) return kw::UsageError("kwdump", kUsage, "one game file at a time");
  if (!Read(args[0], bytes)) return 1;
  // A file whose start is not a root record is refused with exit 1 before any decoding is tried.
  if (!kw::BeginsWithRootRecord(bytes)) {
    std::fprintf(stderr, "kwdump: %s is not a game file (it does not begin with a TKwDB record)\n", args[0].c_str());
    return 1;
  }
  const kw::TGameRecord root = kw::DecodeGameRecord(bytes);
  // The tree is printed indented by two spaces, followed by a newline.
  std::cout << kw::GameRecordToJson(root).dump(2) << "\n";
  return 0;
}
