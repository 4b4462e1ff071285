// Building an animation's frame table: 20 keys of 30 frames, 10 actors in
// every key moving along spline paths (the animation's and the actors'
// Interpol set), and the same with straight paths.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "media/picture_table.h"
#include "platform/canvas/render_device.h"
#include "scene/animation_element.h"
#include "scene/game_root.h"
#include "scene/image_element.h"
#include "scene/screen_element.h"

namespace {

using namespace kw;

// Sizes shared by the scene and the final check: 20 keys × 30 frames give 600 table rows, and 10
// actors in each key give 6,000 records.
constexpr int kKeys = 20, kFrames = 30, kActors = 10;

struct TScene {
  TDevice device;
  std::unique_ptr<TKwDB> root = std::make_unique<TKwDB>();
  TKwAnim* anim = nullptr;

  explicit TScene(bool splines) {
    root->Device = &device;
    KwImages().ConnectImages(device.Images());
    // One 32 × 48 picture for every actor, registered and given its texture.
    KwImages().LoadNow = false;
    TKwIm& picture = KwImages().RequestImage("actor.png", false);
    KwImages().LoadNow = true;
    TTexture& texture = device.Images().Add("actor.png");
    texture.LoadFromBitmap(TBitmap32(32, 48, 0xFF336699), 32, 48, 1, 34, 50, 1, false);
    picture.Texture = &texture;

    auto* screen = new TKwScreen(root.get());
    anim = new TKwAnim(screen);
    anim->Interpol = splines;
    anim->Rep = 1;
    for (int k = 0; k < kKeys; ++k) {
      auto* key = new TKwAnKey(anim);
      // The final check counts kFrames rows per key for this Count of kFrames - 1.
      key->Count = kFrames - 1;
      for (int a = 0; a < kActors; ++a) {
        auto* actor = new TKwImage(key);
        actor->Id = "Actor" + std::to_string(a);
        actor->SetImImage("actor.png");
        // Positions change from key to key, so each actor moves: for k = 1 and a = 2, rX = 80 + 15
        // × (9 % 5) = 140 and rY = 30 + 22 = 52.
        actor->rX = 40 * a + 15 * ((k * 7 + a) % 5);
        // 30 * k is taken mod 500 before the actor's offset is added: k = 19 gives 570 % 500 = 70.
        actor->rY = 30 * k % 500 + 11 * a;
        // Scale cycles through 1, 1.1 and 1.2 and the angle through 0 to 60 in steps of 10, so
        // neighbouring keys differ.
        actor->SetScale(1 + 0.1 * ((k + a) % 3));
        actor->SetAngle(10 * ((k * 3 + a) % 7));
      }
    }
  }
  // The image registry is global, so it is reset when the scene goes, before the next argument
  // builds its own scene.
  ~TScene() { KwImages().Reset(); }
};

void BuildTable(benchmark::State& state) {
  // The one argument picks the path kind: 1 sets Interpol, 0 leaves the paths straight.
  TScene scene(state.range(0) != 0);
  // The table lives across iterations; the check after the loop looks at what the last build left
  // in it.
  TAnimFrames table;
  for (auto _ : state) {
    BuildFrameTable(*scene.anim, table);
    benchmark::DoNotOptimize(table.RecordCount());
  }
  if (table.RowCount() != kKeys * kFrames || table.RecordCount() != size_t(kKeys * kFrames * kActors))
    state.SkipWithError("the table is not the one expected");
  // Items are actor frames, 6,000 per build.
  state.SetItemsProcessed(int64_t(state.iterations()) * kKeys * kFrames * kActors);
}
BENCHMARK(BuildTable)->ArgName("splines")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
