// A particle effect at full load: 5,000 live particles stepped and drawn
// each frame, and the heap allocations a frame makes (none expected: the
// particles live in one array allocated with the system).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "canvas_scene.h"
#include "particles/particle_system.h"
#include "platform/canvas/canvas.h"

namespace {

// Heap allocations of this program, counted by its own operator new: the
// benchmark reports those made while frames run.
std::atomic<long> allocations{0};

}  // namespace

// The replacements pair malloc with free; gcc cannot see that both sides
// are replaced together and warns at the free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace kw {
namespace {

using namespace kw::bench;

constexpr size_t kParticles = 5000;

// A fountain from the middle of the frame: particles of 2 s, born faster
// than they die, so that the system stays full; sprites of a 32-pixel
// pattern at `size` (0.5: about 16 pixels), added on, turning and fading.
TEffectRecord Fountain(float size) {
  TEffectRecord r;
  r.Effect = 0x104;
  r.Rate = 3000;
  r.Duration = 1e9f;
  r.Life = {2, 2};
  r.Spread = 6.283f;
  r.Speed = {40, 220};
  r.Gravity = {2, 6};
  r.Radial = {-1, 1};
  r.Tangential = {-2, 2};
  r.Size = {size, size * 1.2f, size * 0.6f, 0.5f};
  r.Spin = {0, 2, 4, 0.5f};
  r.ColourBirth = 0xFF40C0FF;
  r.ColourMiddle = 0xC02080FF;
  r.ColourDeath = 0x100010A0;
  r.ColourVariation = 0.3f;
  r.AlphaVariation = 0.2f;
  r.MiddleTime = 0.4f;
  return r;
}

struct TFixture {
  TBitmap32 Frame{1024, 768, 0xFF000000};
  TCanvas Canvas{Frame};
  TTexture Sprite = Texture(SpritePicture(32, 32));
  TXParticleSystem System{kParticles, 1};
  explicit TFixture(float size) {
    System.SetRecord(Fountain(size));
    System.SetTexture(&Sprite);
    System.Place({512, 384});
    System.Start();
    for (int i = 0; i < 90; ++i) System.Step(1.0f / 30);  // three seconds: full
  }
};

// Sprite sizes in hundredths of the pattern: range(0).
void Frames(benchmark::State& state, bool draw) {
  TFixture f(float(state.range(0)) / 100);
  long allocated = 0, frames = 0;
  for (auto _ : state) {
    const long before = allocations.load(std::memory_order_relaxed);
    f.System.Step(1.0f / 30);
    if (draw) f.System.Draw(f.Canvas, 0, 0, 0xFFFFFFFF);
    allocated += allocations.load(std::memory_order_relaxed) - before;
    ++frames;
    benchmark::DoNotOptimize(f.Frame.Pixels.data());
  }
  state.counters["live"] = double(f.System.Count());
  state.counters["allocs_per_frame"] = frames ? double(allocated) / double(frames) : 0.0;
}

void BM_ParticlesStep(benchmark::State& state) { Frames(state, false); }
void BM_ParticlesStepAndDraw(benchmark::State& state) { Frames(state, true); }

BENCHMARK(BM_ParticlesStep)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesStepAndDraw)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kw
