// kwpack: the command line of the resource-pack tool.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kwpack.h"
#include "platform/base/program_usage.h"

namespace {

constexpr const char* kUsage =
    "usage: kwpack list PACK\n"
    "       kwpack extract PACK [ENTRY...] [-C DIR]\n"
    "       kwpack create PACK DIR\n"
    "\n"
    "list     prints size, offset and name of every entry, in directory order\n"
    "extract  writes the named entries (all when none is named) below DIR\n"
    "         (default: the current folder); \"\\\" in names becomes a folder,\n"
    "         names that would leave DIR are refused\n"
    "create   packs every file below DIR, names upper-cased with \"\\\" between\n"
    "         folders, in sorted order\n"
    "\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Names are shown and taken as UTF-8 and stored as Windows-1251.\n"
    "example: kwpack extract build/games/demo/demo.kst -C unpacked\n"
    "Exit status: 0 success, 1 errors, 2 wrong usage.\n";

// Every usage error is reported through UsageError with this tool's name and usage text.
int Usage(const std::string& problem) { return kw::UsageError("kwpack", kUsage, problem); }

}  // namespace

int main(int argc, char** argv) {
  using namespace kw::kwpack;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (int code = 0; kw::AnswerHelpOrVersion("kwpack", kUsage, args, code)) return code;
  // Every command takes the command word and PACK first, so both are checked before dispatching.
  if (args.size() < 2) return Usage(args.empty() ? "no command given" : "missing PACK");
  const std::string& command = args[0];
  const fs::path pack = args[1];

  if (command == "list") {
    if (args.size() != 2) return Usage("list takes only PACK");
    return ListPack(pack);
  }
  if (command == "create") {
    if (args.size() != 3) return Usage("create takes PACK and DIR");
    return CreatePack(pack, args[2]);
  }
  if (command == "extract") {
    fs::path folder = ".";
    std::vector<std::string> entries;
    // "-C" may appear anywhere after PACK, and when it is given twice the later folder wins. Every
    // other argument is kept as an entry name, even one that begins with "-".
    for (size_t i = 2; i < args.size(); ++i) {
      if (args[i] == "-C") {
        if (i + 1 >= args.size()) return Usage("-C needs a folder");
        folder = args[++i];
      } else {
        entries.push_back(args[i]);
      }
    }
    // With no names given, the empty list is passed on as it is.
    return ExtractPack(pack, entries, folder);
  }
  // Any first word other than list, create or extract ends here with the usage status.
  return Usage("unknown command " + command);
}
