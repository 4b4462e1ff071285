// What every program of the project (kwplay and its tools) answers on its
// command line: --help prints its usage, --version the project's version,
// and a missing or bad argument the usage's first line with exit code 2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kw {

// The project's version, as CMake's project() gives it ("0.1.0").
const char* KwVersion();

// Exit code of a command line that cannot be used.
constexpr int kExitUsage = 2;

// The first line of a usage text ("usage: PROGRAM ...").
std::string_view UsageFirstLine(std::string_view usage);

// "--help" or "--version" anywhere among the arguments: prints the usage, or
// "PROGRAM VERSION", on stdout and sets `exitCode` to 0. False otherwise.
bool AnswerHelpOrVersion(std::string_view program, std::string_view usage, const std::vector<std::string>& args,
                         int& exitCode);

// Prints "PROGRAM: PROBLEM", the usage's first line and where the rest is,
// on stderr; returns kExitUsage.
int UsageError(std::string_view program, std::string_view usage, std::string_view problem);

}  // namespace kw
