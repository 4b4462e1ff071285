// The --input file: any bytes are read as an input script; what is accepted
// must format back to lines that read back to the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<kw::TInputEvent> events;
  std::string error;
  if (!kw::ParseInputScript(text, "fuzz", events, error)) {
    if (error.empty() || !events.empty()) std::abort();  // a refusal says why and keeps nothing
    return 0;
  }
  std::string written;
  for (const kw::TInputEvent& e : events) written += kw::FormatInputEvent(e) + "\n";
  std::vector<kw::TInputEvent> again;
  if (!kw::ParseInputScript(written, "fuzz", again, error) || again.size() != events.size()) std::abort();
  for (size_t i = 0; i < events.size(); ++i)
    if (again[i].Frame != events[i].Frame || again[i].Kind != events[i].Kind || again[i].Code != events[i].Code ||
        again[i].X != events[i].X || again[i].Y != events[i].Y || again[i].Modifiers != events[i].Modifiers)
      std::abort();
  return 0;
}
