// demo_art OUTPUT_FOLDER: draws every picture of the demo game into the
// game's folder, and makes its sounds, the same bytes on every run.
// demo_art --preview FOLDER: the same, and beside them FOLDER/preview/ with
// a PNG of each picture as the player will see it (JPEGs decoded back,
// transparent pictures over a checkerboard, small ones enlarged).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_files.h"
#include "platform/base/files.h"
#include "platform/picture/jpeg_codec.h"
#include "platform/picture/png_codec.h"
#include "scenes.h"

namespace {

struct TArtFile {
  const char* Name;
  int Columns;  // the frame grid; 1 × 1 writes no frame file
  int Rows;
  kw::TBitmap32 (*Draw)();
};

std::vector<TArtFile> ArtFiles() {
  return {
      {"logos/logo1.jpg", 1, 1, art::DrawLogo},    {"menu_back.jpg", 1, 1, art::DrawMenuBack},
      {"room_back.jpg", 1, 1, art::DrawRoomBack},  {"loading_back.jpg", 1, 1, art::DrawLoadingBack},
      {"button.png", 1, 3, art::DrawButton},       {"bar_frame.png", 1, 1, art::DrawBarFrame},
      {"bar_fill.png", 1, 1, art::DrawBarFill},    {"panel.png", 1, 1, art::DrawPanel},
      {"cursor.png", 1, 1, art::DrawCursor},       {"particles.bmp", 4, 1, art::DrawParticles},
      {"gem.png", 3, 1, art::DrawGems},            {"close.png", 1, 2, art::DrawCloseButton},
      {"items.png", 4, 1, art::DrawItems},         {"health_fill.png", 1, 1, art::DrawHealthFill},
      {"puz_board.png", 1, 1, art::DrawPuzzleBoard}, {"puz_node.png", 1, 2, art::DrawPuzzleNode},
      {"fx_campfire.png", 1, 1, art::DrawCampfire},
      {"vol_down.png", 1, 2, art::DrawVolumeDown}, {"vol_up.png", 1, 2, art::DrawVolumeUp}, {"note.png", 1, 1, art::DrawNote},
      {"anim_gnome.png", 3, 1, art::DrawGnome},
  };
}

// What the file holds once read back: a JPEG loses detail; the others are
// shown over a checkerboard so their transparency can be judged.
kw::TBitmap32 PreviewOf(const std::filesystem::path& file, const kw::TBitmap32& picture) {
  if (file.extension() == ".jpg") {
    std::vector<uint8_t> bytes;
    kw::TBitmap32 decoded;
    if (kw::ReadWholeFile(file, bytes)) kw::DecodeJpeg(bytes.data(), bytes.size(), decoded);
    return decoded;
  }
  int scale = std::max(1, 512 / std::max(picture.Width, picture.Height));
  kw::TBitmap32 out(picture.Width * scale, picture.Height * scale);
  for (int y = 0; y < out.Height; ++y) {
    for (int x = 0; x < out.Width; ++x) {
      uint32_t c = picture.At(x / scale, y / scale), a = kw::ColourAlpha(c);
      uint32_t back = ((x / 8 + y / 8) % 2) ? 0x50 : 0x78;
      auto mix = [&](uint32_t v) { return (v * a + back * (255 - a) + 127) / 255; };
      out.At(x, y) = kw::ColourRGBA(mix(kw::ColourRed(c)), mix(kw::ColourGreen(c)), mix(kw::ColourBlue(c)), 255);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool preview = argc == 3 && std::strcmp(argv[1], "--preview") == 0;
  if (argc != 2 && !preview) {
    std::fprintf(stderr, "usage: demo_art [--preview] OUTPUT_FOLDER\n");
    return 2;
  }
  std::filesystem::path folder = argv[argc - 1];
  for (const TArtFile& art : ArtFiles()) {
    std::filesystem::path file = folder / art.Name;
    kw::TBitmap32 picture = art.Draw();
    if (file.extension() != ".jpg") art::BleedColours(picture);
    bool written = art::WritePictureFile(file, picture);
    if (written && (art.Columns != 1 || art.Rows != 1)) {
      written = art::WriteFrameFile(std::filesystem::path(file).replace_extension(".an"), art.Columns, art.Rows);
    }
    if (written && preview) {
      std::string name = std::filesystem::path(art.Name).filename().replace_extension(".png").string();
      written = art::WritePictureFile(folder / "preview" / name, PreviewOf(file, picture));
    }
    if (!written) {
      std::fprintf(stderr, "demo_art: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  if (!art::WriteDemoSounds(folder)) {
    std::fprintf(stderr, "demo_art: cannot write the sounds into %s\n", folder.string().c_str());
    return 1;
  }
  return 0;
}
