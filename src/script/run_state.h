// What the interpreters of one thread share while scripts run. Event runs
// nest the interpreters of the pool on one thread and one stack, so the
// depth of blocks, evaluations and calls is counted across all of them,
// and so is the nesting of Exec (the built-in that runs a text).
#pragma once

#include <cstddef>

namespace kw {

struct TRunState {
  // Blocks, evaluations and calls nested at run time, and the stack they
  // may use below the outermost one.
  static constexpr int kMaxNesting = 512;
  static constexpr size_t kMaxStackBytes = size_t(3) << 20;

  int nesting = 0;
  const char* stackBase = nullptr;  // the frame of the outermost level
  int execNesting = 0;              // Exec calls running (the built-in sets its limit)

  // One level more from the frame at `here`; false, with nothing entered,
  // past either limit.
  bool Enter(const char* here) {
    if (nesting == 0) stackBase = here;
    if (nesting >= kMaxNesting || (stackBase > here && size_t(stackBase - here) > kMaxStackBytes)) return false;
    ++nesting;
    return true;
  }
  void Leave() { --nesting; }
};

}  // namespace kw
