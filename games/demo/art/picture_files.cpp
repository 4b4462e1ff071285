/*
 * Turns a finished TBitmap32 into file bytes and writes them. PNG goes straight to the platform
 * writer, JPEG goes through the platform encoder at a fixed quality, and BMP is built here. Frame
 * files are two text lines. BleedColours is a separate in-place pass that fills the colour
 * channels of transparent pixels from their coloured neighbours.
 */
#include "picture_files.h"

#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/files.h"
#include "platform/picture/jpeg_codec.h"
#include "platform/picture/png_codec.h"

namespace art {

namespace {

constexpr int kJpegQuality = 92;

// Appends the low `bytes` bytes of `value`, least significant first; 54 over four bytes gives
// 0x36, 0, 0, 0.
void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string BmpFile(const kw::TBitmap32& picture) {
  // A 14-byte file header plus a 40-byte info header, so the pixel data starts at offset 54.
  constexpr uint32_t kHeaderBytes = 14 + 40;
  // Rows need no padding: four bytes a pixel always makes a multiple of four.
  uint32_t dataBytes = uint32_t(picture.Width) * uint32_t(picture.Height) * 4;
  std::string out;
  out += "BM";
  PutLe(out, kHeaderBytes + dataBytes, 4);
  PutLe(out, 0, 4);  // reserved
  PutLe(out, kHeaderBytes, 4);
  PutLe(out, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, uint32_t(picture.Width), 4);
  PutLe(out, uint32_t(picture.Height), 4);  // positive: bottom-up
  PutLe(out, 1, 2);                         // planes
  PutLe(out, 32, 2);                        // bits per pixel
  PutLe(out, 0, 4);                         // BI_RGB
  PutLe(out, dataBytes, 4);
  PutLe(out, 2835, 4);  // 72 dpi, both ways
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);  // colours used
  PutLe(out, 0, 4);  // colours important
  // Positive height means bottom-up, so rows go last to first. Each pixel is written as blue,
  // green, red, alpha.
  for (int y = picture.Height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.Width; ++x) {
      uint32_t c = picture.At(x, y);
      out.push_back(char(kw::ColourBlue(c)));
      out.push_back(char(kw::ColourGreen(c)));
      out.push_back(char(kw::ColourRed(c)));
      out.push_back(char(kw::ColourAlpha(c)));
    }
  }
  return out;
}

bool WritePictureFile(const std::filesystem::path& file, const kw::TBitmap32& picture) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  // Compared exactly, so ".PNG" or ".jpeg" falls to the unknown case and returns false.
  std::string extension = file.extension().string();
  if (extension == ".png") return kw::WritePngFile(file, picture);
  std::string bytes;
  if (extension == ".jpg") {
    if (!kw::EncodeJpeg(picture, kJpegQuality, bytes)) return false;
  } else if (extension == ".bmp") {
    bytes = BmpFile(picture);
  } else {
    return false;
  }
  return kw::WriteFileAtomically(file, bytes);
}

bool WriteFrameFile(const std::filesystem::path& file, int columns, int rows) {
  // Four columns and two rows give "4\n2\n".
  return kw::WriteFileAtomically(file, std::to_string(columns) + "\n" + std::to_string(rows) + "\n");
}

// Grows the coloured area one ring of pixels a pass until nothing is left
// uncoloured; the order of the passes makes it the same on every run.
void BleedColours(kw::TBitmap32& picture) {
  int w = picture.Width, h = picture.Height;
  std::vector<uint8_t> coloured(size_t(w) * size_t(h));
  bool any = false;
  for (size_t i = 0; i < coloured.size(); ++i) any |= (coloured[i] = kw::ColourAlpha(picture.Pixels[i]) != 0);
  // With nothing coloured there is nothing to spread from; the loop below would make one pass and
  // change nothing.
  if (!any) return;
  for (bool grew = true; grew;) {
    grew = false;
    // Marks go into `next`, and reads use `coloured`. A pixel coloured in this pass therefore
    // feeds no neighbour until the next pass, so colour advances exactly one ring a pass instead
    // of smearing along the scan direction.
    std::vector<uint8_t> next = coloured;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (coloured[size_t(y) * size_t(w) + size_t(x)]) continue;
        uint32_t r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !coloured[size_t(ny) * size_t(w) + size_t(nx)]) continue;
            uint32_t c = picture.At(nx, ny);
            r += kw::ColourRed(c), g += kw::ColourGreen(c), b += kw::ColourBlue(c), ++n;
          }
        }
        if (n == 0) continue;
        // Rounded mean: two neighbours with red 10 and 13 give (23 + 1) / 2 = 12. Alpha stays 0.
        picture.At(x, y) = kw::ColourRGBA((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n, 0);
        next[size_t(y) * size_t(w) + size_t(x)] = 1;
        grew = true;
      }
    }
    // The loop ends once a pass colours nothing. Neighbours include diagonals, so every pixel is
    // reached within max(w, h) − 1 passes.
    coloured = std::move(next);
  }
}

}  // namespace art
