// Writes the seeds of the picture- and sound-decoder fuzz targets into
// FOLDER/bmp, FOLDER/tga, FOLDER/jpeg and FOLDER/audio_decode: one small
// file of each kind the decoders take, made by the tests' own picture and
// sound writers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/audio_fixtures.h"
#include "support/picture_files.h"

namespace {

namespace fs = std::filesystem;
using kw::TBitmap32;
namespace test = kw::test;

// Creates the parent folders first, so a seed in a new subfolder can be written; the result is
// false if opening or writing the stream failed.
bool Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

// Makes a 13 × 5 indexed BMP with a palette of 2^bits entries, where each index is (x / 3 + y) mod
// the palette size; with 1 bit, the pixel at x = 4, y = 0 takes index 1, giving stripes three
// pixels wide.
std::string Indexed(int bits, bool rle, bool topDown) {
  const int w = 13, h = 5;
  std::vector<uint32_t> palette;
  for (int i = 0; i < (1 << bits); ++i) palette.push_back(kw::ColourRGBA(uint32_t(i * 9), uint32_t(i * 3), 200, 0xFF));
  std::vector<uint8_t> indices;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) indices.push_back(uint8_t((x / 3 + y) % (1 << bits)));
  return test::IndexedBmpFile(w, h, bits, palette, indices, topDown, rle);
}

// Short tones: every WAV sample layout, and Ogg Vorbis and MP3 when the
// test encoders are there.
bool WriteSounds(const fs::path& folder) {
  // ok stays true only if every write succeeds, and a failed write does not stop the rest.
  bool ok = true;
  for (auto [name, channels, bits] : {std::tuple{"wav8_mono", 1, 8}, std::tuple{"wav16_stereo", 2, 16},
                                      std::tuple{"wav24_stereo", 2, 24}, std::tuple{"wavfloat_mono", 1, 32}}) {
    test::TToneSpec tone;
    tone.Channels = channels;
    tone.Bits = bits;
    tone.Seconds = 0.05;
    ok &= Write(folder / (std::string(name) + ".wav"), test::SineWav(tone));
  }
  // Without the encoders, the WAV seeds alone decide the result.
  if (!test::HaveAudioEncoders()) return ok;
  test::TToneSpec tone;
  tone.Seconds = 0.2;
  ok &= Write(folder / "stereo.ogg", test::SineOgg(tone));
  // The MP3 reuses the Ogg seed's tone settings, but with one channel at 22050 Hz.
  tone.Channels = 1;
  tone.Rate = 22050;
  ok &= Write(folder / "mono_22050.mp3", test::SineMp3(tone));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage, 1 means some seed could not be written, and 0 means every seed
  // was written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_media_seeds FOLDER\n");
    return 2;
  }
  const fs::path folder(argv[1]);
  // This one 11 × 7 pattern picture is the source of every direct-colour BMP, TGA and JPEG seed.
  const TBitmap32 picture = test::PatternPicture(11, 7, 0xC0);
  bool ok = true;
  // Indexed BMPs at 1, 4 and 8 bits, with the 4-bit one stored top-down, plus an RLE-compressed
  // 8-bit one.
  ok &= Write(folder / "bmp/indexed1.bmp", Indexed(1, false, false));
  ok &= Write(folder / "bmp/indexed4.bmp", Indexed(4, false, true));
  ok &= Write(folder / "bmp/indexed8.bmp", Indexed(8, false, false));
  ok &= Write(folder / "bmp/rle8.bmp", Indexed(8, true, false));
  for (int bits : {16, 24, 32}) ok &= Write(folder / ("bmp/direct" + std::to_string(bits) + ".bmp"), test::BmpFile(picture, bits));
  ok &= Write(folder / "bmp/topdown32.bmp", test::BmpFile(picture, 32, true));

  ok &= Write(folder / "tga/grey8.tga", test::TgaFile(picture, {8}));
  ok &= Write(folder / "tga/rle24.tga", test::TgaFile(picture, {24, true}));
  ok &= Write(folder / "tga/rle32_topdown.tga", test::TgaFile(picture, {32, true, true}));
  ok &= Write(folder / "tga/raw32_mirrored.tga", test::TgaFile(picture, {32, false, false, true, 0}));

  ok &= Write(folder / "jpeg/baseline.jpg", test::JpegFile(picture, {80}));
  ok &= Write(folder / "jpeg/progressive.jpg", test::JpegFile(picture, {80, false, true}));
  ok &= Write(folder / "jpeg/grey.jpg", test::JpegFile(picture, {80, true}));

  ok &= WriteSounds(folder / "audio_decode");
  return ok ? 0 : 1;
}
