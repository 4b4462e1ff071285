/*
 * Gives the command-line replies every program shares: scanning the arguments for a help or
 * version request and printing a usage error.
 */
#include "platform/base/program_usage.h"

#include <cstdio>

namespace kw {

std::string_view UsageFirstLine(std::string_view usage) { return usage.substr(0, usage.find('\n')); }

// Arguments are scanned in order, and the first "--help", "-h" or "--version" decides, so "-h
// --version" prints only the usage.
bool AnswerHelpOrVersion(std::string_view program, std::string_view usage, const std::vector<std::string>& args,
                         int& exitCode) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      exitCode = 0;
      return true;
    }
    if (arg == "--version") {
      std::printf("%.*s %s\n", int(program.size()), program.data(), KwVersion());
      exitCode = 0;
      return true;
    }
  }
  return false;
}

int UsageError(std::string_view program, std::string_view usage, std::string_view problem) {
  const std::string_view first = UsageFirstLine(usage);
  // For program "tool" and problem "no input", this prints "tool: no input", then the usage's
  // first line, then "(tool --help tells more)".
  std::fprintf(stderr, "%.*s: %.*s\n%.*s\n(%.*s --help tells more)\n", int(program.size()), program.data(),
               int(problem.size()), problem.data(), int(first.size()), first.data(), int(program.size()),
               program.data());
  return kExitUsage;
}

}  // namespace kw
