// One frame of a realistic screen drawn through the element tree's render
// pass (one pass per layer, as the frame loop draws the current screen,
// with the stars after each layer) against the same drawing calls made
// straight on the canvas: what the tree walk, the layer passes and the
// image element's own work add to the canvas's time.
//
// The screen: a 1024 × 768 opaque background; 150 image elements over 6
// layers, 30 of them turned and scaled, 20 of them on two dialogs embedded
// with TKwExScreen (each with a 320 × 200 background); 200 stars.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "canvas_scene.h"
#include "media/picture_table.h"
#include "platform/base/codepage.h"
#include "platform/canvas/render_device.h"
#include "platform/picture/png_codec.h"
#include "scene/game_record.h"
#include "scene/game_root.h"
#include "scene/screen_element.h"
#include "scene/shell_state.h"
#include "scene/tree_json.h"

namespace {

using namespace kw;
using namespace kw::bench;
namespace fs = std::filesystem;

constexpr int kLayers = 6;
constexpr int kImages = 150;
constexpr int kDialogImages = 10;  // on each of the two dialogs
constexpr int kStars = 200;
constexpr int kSpriteSizes[] = {48, 64, 80, 96, 112, 128};

// A 32-bit BMP file of the picture (alpha in the fourth byte), as the
// particle picture must be a BMP.
std::string BmpBytes(const TBitmap32& p) {
  const uint32_t pixels = uint32_t(p.Width * p.Height * 4);
  std::string b(54, '\0');
  auto put32 = [&b](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 54 + pixels);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(p.Width));
  put32(22, uint32_t(p.Height));
  b[26] = 1;
  b[28] = 32;
  put32(34, pixels);
  for (int y = p.Height - 1; y >= 0; --y)
    for (int x = 0; x < p.Width; ++x) {
      const uint32_t c = p.At(x, y);
      const char bgra[4] = {char(ColourBlue(c)), char(ColourGreen(c)), char(ColourRed(c)), char(ColourAlpha(c))};
      b.append(bgra, 4);
    }
  return b;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

struct TImagePlacement {
  std::string Picture;
  int X, Y, Layer;
  bool Turned;
  double Angle, Scale;
};

// The scene: images for the screen itself and for each dialog, in tree
// order, and where the dialogs sit among the screen's images.
struct TSceneLayout {
  std::vector<TImagePlacement> Screen;
  std::array<std::vector<TImagePlacement>, 2> Dialogs;
  std::array<size_t, 2> DialogAt = {40, 90};           // index into Screen before which each dialog sits
  std::array<std::array<int, 2>, 2> DialogPos = {{{100, 120}, {560, 380}}};
  static constexpr int DialogLayer = 2;
};

TSceneLayout MakeLayout() {
  TRandom random(7);
  TSceneLayout layout;
  auto image = [&](int index, int maxX, int maxY, int firstLayer) {
    TImagePlacement s;
    const int size = kSpriteSizes[random.Below(6)];
    s.Picture = "sprite" + std::to_string(size) + ".png";
    s.X = random.Below(maxX) - 32;
    s.Y = random.Below(maxY) - 32;
    s.Layer = firstLayer + index % (kLayers - firstLayer);
    s.Turned = index % 5 == 4;  // one in five
    s.Angle = s.Turned ? 15 + random.Below(300) : 0;
    s.Scale = s.Turned ? 0.75 + random.Below(6) * 0.125 : 1;
    return s;
  };
  for (int i = 0; i < kImages - 2 * kDialogImages; ++i) layout.Screen.push_back(image(i, 1024, 768, 0));
  for (auto& dialog : layout.Dialogs)
    for (int i = 0; i < kDialogImages; ++i) dialog.push_back(image(i, 320, 200, TSceneLayout::DialogLayer));
  return layout;
}

nlohmann::json ImageJson(int key, const TImagePlacement& s) {
  return {{"class", "TKwImage"},
          {"properties",
           {{"Key", key}, {"Id", "I" + std::to_string(key)}, {"Vis", true}, {"imImage", s.Picture},
            {"rX", s.X}, {"rY", s.Y}, {"Order", s.Layer}, {"Angle", s.Angle}, {"Scale", s.Scale}}}};
}

// The game as the game file holds it: root (1), screen S (2), dialogs D1
// and D2 (3, 4); images from key 10.
std::string GameFile(const TSceneLayout& layout) {
  int key = 10;
  nlohmann::json screenChildren = nlohmann::json::array();
  for (size_t i = 0; i <= layout.Screen.size(); ++i) {
    for (int d = 0; d < 2; ++d)
      if (layout.DialogAt[size_t(d)] == i)
        screenChildren.push_back({{"class", "TKwExScreen"},
                                  {"properties",
                                   {{"Key", 5 + d}, {"Id", "E" + std::to_string(d)}, {"Vis", true},
                                    {"X", layout.DialogPos[size_t(d)][0]}, {"Y", layout.DialogPos[size_t(d)][1]},
                                    {"obScreen", 3 + d}}}});
    if (i < layout.Screen.size()) screenChildren.push_back(ImageJson(key++, layout.Screen[i]));
  }
  nlohmann::json screens = nlohmann::json::array();
  screens.push_back({{"class", "TKwScreen"},
                     {"properties", {{"Key", 2}, {"Id", "S"}, {"Vis", true}, {"ImBack", "back.png"}}},
                     {"children", screenChildren}});
  for (int d = 0; d < 2; ++d) {
    nlohmann::json children = nlohmann::json::array();
    for (const TImagePlacement& s : layout.Dialogs[size_t(d)]) children.push_back(ImageJson(key++, s));
    screens.push_back({{"class", "TKwScreen"},
                       {"properties",
                        {{"Key", 3 + d}, {"Id", "D" + std::to_string(d)}, {"Vis", true}, {"ImBack", "dialog.png"},
                         {"hxDrawFx", 0x504}, {"Order", TSceneLayout::DialogLayer}}},
                       {"children", children}});
  }
  const nlohmann::json game = {{"class", "TKwDB"},
                               {"properties", {{"Key", 1}, {"Id", "Bench"}, {"InitScreen", 2}}},
                               {"children", screens}};
  TGameRecord record;
  std::string error;
  if (!GameRecordFromJson(game, ".", record, error)) throw std::runtime_error(error);
  return EncodeGameRecord(record);
}

// A dialog background: opaque with a soft 8-pixel rim.
TBitmap32 DialogPicture() {
  TBitmap32 p = OpaquePicture(320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int rim = std::min({x, y, 319 - x, 199 - y});
      if (rim < 8) p.At(x, y) = (p.At(x, y) & 0xFFFFFFu) | (uint32_t(rim * 32) << 24);
    }
  return p;
}

// The game on disk, read through LoadGame onto a device, with its
// pictures loaded and the stars added: the frame loop's state while the
// screen shows.
class TScene {
 public:
  TScene() {
    std::string folder = (fs::temp_directory_path() / "kwbench-render-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
    folder_ = folder;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    layout_ = MakeLayout();
    for (int size : kSpriteSizes) WritePngFile("sprite" + std::to_string(size) + ".png", SpritePicture(size, size));
    WritePngFile("back.png", OpaquePicture(1024, 768));
    WritePngFile("dialog.png", DialogPicture());
    TBitmap32 particles(64, 16, 0);
    for (int i = 0; i < 4; ++i) {
      const TBitmap32 star = SpritePicture(16, 16);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) particles.At(i * 16 + x, y) = star.At(x, y);
    }
    WriteFile("particles.bmp", BmpBytes(particles));
    WriteFile("particles.an", "4\r\n1\r\n");
    WriteFile("bench.kwf", GameFile(layout_));

    ResetShellState();
    root_ = std::make_unique<TKwDB>();
    root_->Device = &device_;
    root_->SetGameFileName("bench.kwf");
    KwImages().LoadNow = false;
    root_->LoadGame();
    KwImages().LoadNow = true;
    screen_ = root_->FindByKey(2);
    Shell().CurrentScreen = screen_;
    TRandom random(11);
    for (int i = 0; i < kStars; ++i) {
      const int layer = i % 7 == 6 ? 1000 : i % kLayers;
      root_->AddStar(i % 4, "", random.Below(360), random.Below(1024), random.Below(768), 0.5 + random.Below(8) * 0.25,
                     0, 0, 0, 0, layer, 260);
    }
    RenderPass();  // loads every picture
    BuildDirectCalls();
    // The two must make the same frame.
    device_.Canvas().Clear(0xFF000000);
    RenderPass();
    const TBitmap32 passFrame = device_.Frame();
    device_.Canvas().Clear(0xFF000000);
    DirectCalls();
    for (size_t i = 0; i < passFrame.Pixels.size(); ++i) differing_ += passFrame.Pixels[i] != device_.Frame().Pixels[i];
  }
  // Pixels in which the two frames differ (0 when the calls are the same).
  int Differing() const { return differing_; }
  ~TScene() {
    Shell().CurrentScreen = nullptr;
    root_.reset();
    ResetShellState();
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(folder_, ec);
  }

  // What the frame loop draws for the current screen.
  void RenderPass() {
    device_.Canvas().ResetClipRect();
    for (int32_t layer = root_->MinOrder(); layer <= root_->MaxOrder(); ++layer) {
      screen_->Render(layer, 0xFFFFFFFF, 0, 0, false);
      root_->RenderStars(layer);
    }
    root_->RenderStars(1000);
  }

  // The render pass as the device draws it: one journaled frame. Without
  // a clear the frame is always drawn (what the journal costs a changing
  // frame); with one, a frame that repeats the last is not drawn at all.
  bool JournaledPass(bool clear) {
    TCanvas& canvas = device_.Canvas();
    canvas.BeginFrame();
    if (clear) canvas.Clear(0xFF000000);
    RenderPass();
    return canvas.EndFrame();
  }

  // The same drawing made straight on the canvas.
  void DirectCalls() {
    TCanvas& canvas = device_.Canvas();
    canvas.ResetClipRect();
    for (const TCall& c : calls_) {
      switch (c.Kind) {
        case TCall::Draw: canvas.Draw(c.Texture, 0, c.Corners[0].X, c.Corners[0].Y, 0xFFFFFFFF, c.Effect); break;
        case TCall::Map:
          canvas.SetAntialias(c.Filtered);
          canvas.Map(c.Texture, c.Corners, Colour4(0xFFFFFFFF), c.Pattern, c.Sx, c.Sy, c.Sw, c.Sh, c.Effect);
          break;
        case TCall::Star:
          canvas.DrawRotated(c.Texture, c.Pattern, c.Corners[0].X, c.Corners[0].Y, c.Angle, c.Scale, c.Colour, 260);
          break;
      }
    }
  }

 private:
  struct TCall {
    enum TKind { Draw, Map, Star } Kind;
    const TTexture* Texture = nullptr;
    std::array<TPointF, 4> Corners{};
    int Pattern = 0;
    double Sx = 0, Sy = 0, Sw = 0, Sh = 0, Angle = 0, Scale = 1;
    uint32_t Colour = 0xFFFFFFFF, Effect = 0x504;
    bool Filtered = false;
  };

  const TTexture* Texture(const std::string& name) const { return KwImages().Find(AsciiUpperCase(name))->Texture; }

  void AddImage(const TImagePlacement& s, double ox, double oy) {
    TCall c{TCall::Map};
    const TTexture* t = Texture(s.Picture);
    c.Texture = t;
    const double w = t->PatternWidth() * s.Scale, h = t->PatternHeight() * s.Scale;
    if (!s.Turned) {
      const TKwRect r = KwImages().Find(AsciiUpperCase(s.Picture))->OpaqueRect;
      const double x = ox + s.X + r.Left, y = oy + s.Y + r.Top, cw = r.Right - r.Left + 1, ch = r.Bottom - r.Top + 1;
      c.Corners = {TPointF{x, y}, TPointF{x + cw, y}, TPointF{x + cw, y + ch}, TPointF{x, y + ch}};
      c.Sx = r.Left, c.Sy = r.Top, c.Sw = cw, c.Sh = ch;
    } else {
      const double cx = ox + s.X + w / 2, cy = oy + s.Y + h / 2, a = s.Angle * std::numbers::pi / 180;
      const double co = std::cos(a), si = std::sin(a);
      const double d[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
      for (int i = 0; i < 4; ++i) c.Corners[size_t(i)] = {cx + d[i][0] * co - d[i][1] * si, cy + d[i][0] * si + d[i][1] * co};
      c.Sw = t->PatternWidth(), c.Sh = t->PatternHeight();
      c.Filtered = true;
    }
    calls_.push_back(c);
  }

  // The calls in the order the layer passes make them: per layer, the
  // screen's background (layer 0), its images in tree order with each
  // dialog's background and images where the dialog sits, then the stars
  // of that layer; last the stars of layer 1000.
  void BuildDirectCalls() {
    for (int layer = 0; layer < kLayers; ++layer) {
      if (layer == 0) {
        TCall c{TCall::Draw};
        c.Texture = Texture("back.png");
        c.Effect = 1;
        calls_.push_back(c);
      }
      for (size_t i = 0; i <= layout_.Screen.size(); ++i) {
        for (size_t d = 0; d < 2; ++d) {
          if (layout_.DialogAt[d] != i) continue;
          const double ox = layout_.DialogPos[d][0], oy = layout_.DialogPos[d][1];
          if (layer == TSceneLayout::DialogLayer) {
            TCall c{TCall::Draw};
            c.Texture = Texture("dialog.png");
            c.Corners[0] = {ox, oy};
            calls_.push_back(c);
          }
          for (const TImagePlacement& s : layout_.Dialogs[d])
            if (s.Layer == layer) AddImage(s, ox, oy);
        }
        if (i < layout_.Screen.size() && layout_.Screen[i].Layer == layer) AddImage(layout_.Screen[i], 0, 0);
      }
      AddStars(layer);
    }
    AddStars(1000);
  }

  void AddStars(int layer) {
    const TTexture* particles = Texture("particles.bmp");
    for (const TStar& star : root_->Stars()) {
      if (!star.Active || star.Layer != layer) continue;
      TCall c{TCall::Star};
      c.Texture = particles;
      c.Pattern = star.Pattern;
      c.Corners[0] = {star.X, star.Y};
      c.Angle = star.Angle * std::numbers::pi / 180;
      c.Scale = star.Scale;
      c.Colour = (star.Colour & 0xFFFFFFu) | 0xFF000000u;
      calls_.push_back(c);
    }
  }

  fs::path folder_, previous_;
  TSceneLayout layout_;
  TDevice device_;
  std::unique_ptr<TKwDB> root_;
  TKwElement* screen_ = nullptr;
  std::vector<TCall> calls_;
  int differing_ = 0;
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

void BM_RenderPass(benchmark::State& state) {
  TScene& scene = Scene();
  for (auto _ : state) scene.RenderPass();
  state.counters["differing_pixels"] = scene.Differing();
}
BENCHMARK(BM_RenderPass)->Unit(benchmark::kMicrosecond);

void BM_RenderPassJournaled(benchmark::State& state) {
  TScene& scene = Scene();
  for (auto _ : state) scene.JournaledPass(false);
}
BENCHMARK(BM_RenderPassJournaled)->Unit(benchmark::kMicrosecond);

void BM_RenderPassStill(benchmark::State& state) {
  TScene& scene = Scene();
  scene.JournaledPass(true);
  int drawn = 0;
  for (auto _ : state) drawn += scene.JournaledPass(true);
  state.counters["frames_drawn"] = drawn;
}
BENCHMARK(BM_RenderPassStill)->Unit(benchmark::kMicrosecond);

void BM_CanvasCalls(benchmark::State& state) {
  TScene& scene = Scene();
  for (auto _ : state) scene.DirectCalls();
}
BENCHMARK(BM_CanvasCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
