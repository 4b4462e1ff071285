// kwdump GAME.kwf: prints a game file's element tree as JSON (see
// src/scene/tree_json.h for the form); kwbuild turns it back into the same
// bytes.
// kwdump --record FILE: prints a record file of saved progress as a JSON
// list, one record per line (see src/scene/state_record_json.h).
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/base/files.h"
#include "scene/game_record.h"
#include "scene/state_record_json.h"
#include "scene/tree_json.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: kwdump GAME.kwf          the game file's element tree as JSON\n"
               "       kwdump --record FILE     a record file of saved progress (SaveState) as a JSON list,\n"
               "                                one object per record: key, name, type, value\n");
}

bool Read(const char* file, std::string& bytes) {
  if (kw::ReadWholeFile(file, bytes)) return true;
  std::fprintf(stderr, "kwdump: cannot read %s\n", file);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  if (first == "--help") {
    Usage();
    return 0;
  }
  std::string bytes;
  if (argc == 3 && first == "--record") {
    if (!Read(argv[2], bytes)) return 1;
    const nlohmann::json records = kw::StateRecordsToJson(bytes);
    std::cout << "[";
    for (size_t i = 0; i < records.size(); ++i) std::cout << (i ? ",\n " : "\n ") << records[i].dump();
    std::cout << (records.empty() ? "]\n" : "\n]\n");
    return 0;
  }
  if (argc != 2 || first.starts_with("--")) {
    Usage();
    return 2;
  }
  if (!Read(argv[1], bytes)) return 1;
  const kw::TGameRecord root = kw::DecodeGameRecord(bytes);
  std::cout << kw::GameRecordToJson(root).dump(2) << "\n";
  return 0;
}
