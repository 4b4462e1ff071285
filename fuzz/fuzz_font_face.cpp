// TrueType files as a game's own face (its Unicode font file): any bytes are
// refused or registered, and a line drawn in what was registered is either
// refused with an empty bitmap or fits the line limits, fully opaque.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/canvas/system_text.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& file = kw::fuzz::WriteScratchFile("fuzz_font_face", data, size);
  if (kw::RegisterFontFile(file)) {
    for (int pixels : {12, 30}) {
      kw::TBitmap32 line;
      if (!kw::DrawSystemText("", u"Wg\u0416 \u00E9\uE000\u0001", pixels, line)) {
        if (!line.Empty() || !line.Pixels.empty()) std::abort();
        continue;
      }
      if (line.Width < 1 || line.Height < 1 || line.Width > 16384 || line.Height > 16384 ||
          line.Pixels.size() != size_t(line.Width) * size_t(line.Height))
        std::abort();
      for (uint32_t pixel : line.Pixels)
        if (pixel >> 24 != 0xFF) std::abort();
    }
  }
  // Faces stay registered until forgotten (and keep the file open).
  kw::ForgetRegisteredFonts();
  return 0;
}
