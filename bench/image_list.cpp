// A screen of 20 image lists of 12 cells each, one cell of each list
// hovered and grown, drawn per frame through the render pass, against the
// same pictures at the same places and sizes drawn as 240 plain image
// elements (centred, scaled to the cell's fit and the hovered ones by their
// zoom too). What the list adds to the drawing of its pictures: finding its
// images, fitting them into cells, the two sweeps.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "canvas_scene.h"
#include "platform/canvas/render_device.h"
#include "platform/picture/png_codec.h"
#include "scene/game_record.h"
#include "scene/game_root.h"
#include "scene/image_list_element.h"
#include "scene/shell_state.h"
#include "scene/tree_json.h"

namespace {

using namespace kw;
using namespace kw::bench;
namespace fs = std::filesystem;

constexpr int kLists = 20;        // 5 across, 4 down
constexpr int kCells = 12;        // 4 columns, 3 rows
constexpr int kListW = 200, kListH = 150, kSpace = 4;
constexpr int kCell = 47;         // (200 - 3 × 4) / 4 and (150 - 2 × 4) / 3
constexpr int kPicture = 64;      // sprites of 64 × 64, fitted at 47 / 64
constexpr int kHoveredCell = 5;
constexpr double kZoom = 1.3;

nlohmann::json Element(const char* cls, int key, nlohmann::json props) {
  props["Key"] = key;
  props["Id"] = "E" + std::to_string(key);
  if (!props.contains("Vis")) props["Vis"] = true;
  return {{"class", cls}, {"properties", props}};
}

// Screen 2 holds the lists and the twelve hidden images they show; screen
// 3 holds the same pictures as 240 visible image elements.
std::string GameFile() {
  nlohmann::json lists = nlohmann::json::array(), plain = nlohmann::json::array();
  for (int i = 0; i < kCells; ++i)
    lists.push_back(Element("TKwImage", 10 + i, {{"Vis", false}, {"imImage", "sprite" + std::to_string(i) + ".png"}}));
  const double fit = double(kCell) / kPicture;
  int key = 100;
  for (int l = 0; l < kLists; ++l) {
    const int x = 4 + (l % 5) * 204, y = 4 + (l / 5) * 190;
    lists.push_back(Element("TKwImList", key++, {{"X", x}, {"Y", y}, {"SizeX", kListW}, {"SizeY", kListH},
                                                  {"ColCount", 4}, {"RowCount", 3}, {"Space", kSpace}, {"Scale", kZoom}}));
    for (int c = 0; c < kCells; ++c) {
      const double cx = x + (c % 4) * (kCell + kSpace) + kCell / 2.0, cy = y + (c / 4) * (kCell + kSpace) + kCell / 2.0;
      plain.push_back(Element("TKwImage", key++, {{"imImage", "sprite" + std::to_string(c) + ".png"}, {"PosHor", 1},
                                                  {"PosVert", 1}, {"rX", cx}, {"rY", cy},
                                                  {"Scale", fit * (c == kHoveredCell ? kZoom : 1.0)}}));
    }
  }
  const nlohmann::json game = {
      {"class", "TKwDB"},
      {"properties", {{"Key", 1}, {"Id", "Bench"}, {"InitScreen", 2}}},
      {"children",
       {{{"class", "TKwScreen"}, {"properties", {{"Key", 2}, {"Id", "Lists"}, {"Vis", true}}}, {"children", lists}},
        {{"class", "TKwScreen"}, {"properties", {{"Key", 3}, {"Id", "Plain"}, {"Vis", true}}}, {"children", plain}}}}};
  TGameRecord record;
  std::string error;
  if (!GameRecordFromJson(game, ".", record, error)) throw std::runtime_error(error);
  return EncodeGameRecord(record);
}

class TScene {
 public:
  TScene() {
    std::string folder = (fs::temp_directory_path() / "kwbench-imlist-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
    folder_ = folder;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    for (int i = 0; i < kCells; ++i) WritePngFile("sprite" + std::to_string(i) + ".png", SpritePicture(kPicture, kPicture));
    const std::string bytes = GameFile();
    if (FILE* f = std::fopen("bench.kwf", "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    ResetShellState();
    root_ = std::make_unique<TKwDB>();
    root_->Device = &device_;
    root_->SetGameFileName("bench.kwf");
    root_->LoadGame();
    lists_ = root_->FindByKey(2);
    plain_ = root_->FindByKey(3);
    // Each list shows the twelve images, its hovered cell grown to its
    // full zoom.
    std::string keys;
    for (int i = 0; i < kCells; ++i) keys += std::to_string(10 + i) + ";";
    for (const auto& child : lists_->Children()) {
      if (!IsClass(child.get(), TKwClass::ImList)) continue;
      auto& list = static_cast<TKwImList&>(*child);
      list.SetElementsText(keys);
      list.HitTest(0, list.X() + (kHoveredCell % 4) * (kCell + kSpace) + 1, list.Y() + (kHoveredCell / 4) * (kCell + kSpace) + 1, 0, 0);
      for (int tick = 0; tick < 10; ++tick) list.Process();
    }
    Draw(*lists_);  // loads every picture
    Draw(*plain_);
  }
  ~TScene() {
    root_.reset();
    ResetShellState();
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(folder_, ec);
  }

  void Draw(TKwElement& screen) {
    device_.Canvas().ResetClipRect();
    for (int32_t layer = root_->MinOrder(); layer <= root_->MaxOrder(); ++layer) screen.Render(layer, 0xFFFFFFFF, 0, 0, false);
  }
  TKwElement& Lists() { return *lists_; }
  TKwElement& Plain() { return *plain_; }

 private:
  fs::path folder_, previous_;
  TDevice device_;
  std::unique_ptr<TKwDB> root_;
  TKwElement* lists_ = nullptr;
  TKwElement* plain_ = nullptr;
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

void BM_ImageLists(benchmark::State& state) {
  TScene& scene = Scene();
  for (auto _ : state) scene.Draw(scene.Lists());
}
BENCHMARK(BM_ImageLists)->Unit(benchmark::kMicrosecond);

void BM_PlainImages(benchmark::State& state) {
  TScene& scene = Scene();
  for (auto _ : state) scene.Draw(scene.Plain());
}
BENCHMARK(BM_PlainImages)->Unit(benchmark::kMicrosecond);

}  // namespace
