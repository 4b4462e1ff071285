/*
 * Keeps the process-wide script clock and random generator in function-local statics, each created
 * on first use. SetScriptClock decides whether ScriptNow follows a virtual clock or local time.
 * RandomBelow seeds itself from the time on first use unless SeedRandom ran first.
 */
#include "scriptlib/script_clock.h"

#include <chrono>
#include <ctime>

#include "platform/base/pcg32.h"

namespace kw {

namespace {

struct TScriptClockState {
  const TClock* clock = nullptr;
  double start = kVirtualClockStart;
};

TScriptClockState& ClockState() {
  static TScriptClockState state;
  return state;
}

struct TRandomState {
  TPcg32 generator;
  bool seeded = false;
};

TRandomState& RandomState() {
  static TRandomState state;
  return state;
}

}  // namespace

void SetScriptClock(const TClock* clock, double start) {
  ClockState().clock = clock;
  ClockState().start = start;
}

double LocalNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  // Days from 30 December 1899 to 1 January 1970 are 25569; the local
  // calendar fields are counted from there without any time zone step.
  std::tm utcFields = local;
  utcFields.tm_isdst = 0;
  int64_t localSecs = int64_t(timegm(&utcFields));
  return 25569.0 + (double(localSecs) + double(ms) / 1000.0) / 86400.0;
}

double ScriptNow() {
  const TScriptClockState& s = ClockState();
  // Elapsed nanoseconds are divided by 86400e9 per day, so 12 hours elapsed adds 0.5 to the start.
  if (s.clock && s.clock->IsVirtual()) return s.start + double(s.clock->NowNs()) / 86400e9;
  return LocalNow();
}

void SeedRandom(uint64_t seed) {
  RandomState().generator.Seed(seed);
  RandomState().seeded = true;
}

void SeedRandomFromTime() {
  auto t = std::chrono::system_clock::now().time_since_epoch().count();
  SeedRandom(uint64_t(t) ^ (uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) << 1));
}

int32_t RandomBelow(int32_t n) {
  TRandomState& r = RandomState();
  if (!r.seeded) SeedRandomFromTime();
  if (n < 1) return 0;
  // Lemire's multiply-and-reject: uniform with no modulo bias.
  uint64_t range = uint64_t(n);
  uint64_t m = uint64_t(r.generator.Next()) * range;
  uint32_t low = uint32_t(m);
  if (low < range) {
    // This is 2^32 mod n, the number of low values whose acceptance would bias the result. For
    // example, n = 3 gives 1.
    uint32_t threshold = uint32_t(-uint32_t(range)) % uint32_t(range);
    while (low < threshold) {
      m = uint64_t(r.generator.Next()) * range;
      low = uint32_t(m);
    }
  }
  return int32_t(m >> 32);
}

}  // namespace kw
