/*
 * Saves frames as PNG screenshots and picks the next free numbered name for them.
 * NextScreenshotPath only reads the folder, so the caller gets a path first and then writes it
 * with WriteScreenshot.
 */
#include "shell/screenshot.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/base/user_folder.h"
#include "platform/picture/png_codec.h"

namespace kw {

namespace fs = std::filesystem;

bool WriteScreenshot(const fs::path& file, const TBitmap32& frame) {
  TBitmap32 shot = frame;
  // Alpha is forced on a copy, so the frame on show keeps whatever the canvas left in it.
  for (uint32_t& p : shot.Pixels) p |= 0xFF000000u;
  return WritePngFile(file, shot);
}

fs::path NextScreenshotPath(const fs::path& folder, std::string_view gameId) {
  const std::string prefix = "kwplay-" + SafeFileName(gameId) + "-";
  constexpr std::string_view suffix = ".png";
  unsigned highest = 0;
  std::error_code ec;
  // A missing or unreadable folder just ends the scan, which gives 0001.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    unsigned n = 0;
    const auto [stop, error] = std::from_chars(first, last, n);
    // Numbers past nine digits are not ours (and would not count on).
    if (error == std::errc() && stop == last && n > highest && n < 1000000000u) highest = n;
  }
  char number[16];
  // At least four digits: with 0003 and 0010 already there, highest is 10 and the name ends
  // -0011.png. Past 9999 the number simply grows longer.
  std::snprintf(number, sizeof number, "%04u", highest + 1);
  return folder / (prefix + number + std::string(suffix));
}

}  // namespace kw
