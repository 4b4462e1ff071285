// Writing the demo's pictures in the forms the player reads: PNG, JPEG,
// 32-bit BMP with alpha, and frame files.
#pragma once

#include <filesystem>
#include <string>

#include "platform/picture/bitmap32.h"

namespace art {

// Writes by the file's extension (".png", ".jpg", ".bmp"), creating its
// folder; false on any failure or an unknown extension.
bool WritePictureFile(const std::filesystem::path& file, const kw::TBitmap32& picture);

// A frame file: columns, then rows, one a line.
bool WriteFrameFile(const std::filesystem::path& file, int columns, int rows);

// A 32-bit BI_RGB bottom-up BMP whose fourth byte of a pixel is its alpha.
std::string BmpFile(const kw::TBitmap32& picture);

// Gives every transparent pixel the mean colour of its nearest coloured
// neighbours (alpha stays 0), so a picture drawn scaled or filtered shows no
// dark fringe at its edges.
void BleedColours(kw::TBitmap32& picture);

}  // namespace art
