#include "platform/base/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace kw {

namespace {

// Process-wide: the --verbose switch, read from any thread that logs.
std::atomic<bool>& Verbose() {
  static std::atomic<bool> verbose{false};
  return verbose;
}

}  // namespace

void SetVerbose(bool on) { Verbose() = on; }
bool IsVerbose() { return Verbose(); }

void KwLog(const char* format, ...) {
  if (!Verbose()) return;
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "kwplay: %s\n", line);
}

}  // namespace kw
