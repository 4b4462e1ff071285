// kwbuild FILE.json GAME.kwf: writes a game file from its JSON form (see
// src/scene/tree_json.h). Event scripts may be inline or {"file": path},
// read relative to the JSON file.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/base/program_usage.h"
#include "scene/game_file.h"
#include "scene/game_record.h"
#include "scene/tree_json.h"

namespace {

// The parser's own stack is on the heap, but a text nested far deeper than
// any element tree is refused while it is parsed, before a tree of it is
// built in memory. In the parser's count an element of level n (the root is
// 1) opens at depth 2(n - 1); the deepest text it holds, the path inside a
// {"file": path} property, sits at 2n + 1.
constexpr int kMaxJsonDepth = 2 * kw::kMaxRecordNesting + 1;

struct TTooDeep {};

constexpr const char* kUsage =
    "usage: kwbuild FILE.json GAME.kwf\n"
    "\n"
    "Writes a game file from its JSON form (as kwdump prints it). Event scripts\n"
    "may stand inline or as {\"file\": PATH}, read relative to FILE.json; an\n"
    "element may stand as {\"include\": PATH} (docs/game-file.md).\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "example: kwbuild demo.json demo.kwf\n"
    "Exit status: 0 success, 1 a file that cannot be read, parsed or written,\n"
    "2 wrong usage.\n";

bool RefuseDeepNesting(int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
  if (depth > kMaxJsonDepth) throw TTooDeep{};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (int code = 0; kw::AnswerHelpOrVersion("kwbuild", kUsage, args, code)) return code;
  for (const std::string& arg : args)
    if (arg.size() > 1 && arg[0] == '-') return kw::UsageError("kwbuild", kUsage, "unknown option " + arg);
  if (argc != 3) return kw::UsageError("kwbuild", kUsage, argc < 3 ? "FILE.json and GAME.kwf needed" : "too many arguments");
  const std::filesystem::path source = argv[1];
  std::string text;
  if (!kw::ReadWholeFile(source, text)) {
    std::fprintf(stderr, "kwbuild: cannot read %s\n", argv[1]);
    return 1;
  }
  nlohmann::json tree;
  try {
    tree = nlohmann::json::parse(text, RefuseDeepNesting);
  } catch (const nlohmann::json::parse_error& error) {
    std::fprintf(stderr, "kwbuild: %s: %s\n", argv[1], error.what());
    return 1;
  } catch (const TTooDeep&) {
    std::fprintf(stderr, "kwbuild: %s: JSON nested deeper than an element tree of %d levels (the game file's limit)\n",
                 argv[1], kw::kMaxRecordNesting);
    return 1;
  }
  kw::TGameRecord root;
  std::string error;
  if (!kw::GameRecordFromJson(tree, source.parent_path(), root, error)) {
    std::fprintf(stderr, "kwbuild: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!kw::WriteFileAtomically(argv[2], kw::EncodeGameRecord(root))) {
    std::fprintf(stderr, "kwbuild: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
