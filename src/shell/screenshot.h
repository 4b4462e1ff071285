// Screenshots: the frame as shown written as a PNG, and the numbered names
// the screenshot key (F12) gives them.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/picture/bitmap32.h"

namespace kw {

// Writes the frame as a PNG, opaque whatever the canvas left in alpha;
// false when the file cannot be written (its folder must exist).
bool WriteScreenshot(const std::filesystem::path& file, const TBitmap32& frame);

// "kwplay-GAMEID-NNNN.png" in `folder`, numbered one above the highest
// number of the game's screenshots already there (0001 for the first), so
// that they sort in the order they were taken.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder, std::string_view gameId);

}  // namespace kw
