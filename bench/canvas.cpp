// The canvas against pixman on the same inputs, and one frame of a busy
// game scene.
#include <benchmark/benchmark.h>

#include <cmath>

#include "canvas_scene.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/font_list.h"

#if KW_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace kw {
namespace {

using namespace kw::bench;

// Every frame, and every full-screen picture, is 1024 × 768.
constexpr int FrameW = 1024, FrameH = 768;

// Pixel-exact fixtures, built once.
struct TInputs {
  // Members are built in declaration order, so each picture exists before the texture made from it
  // below.
  TBitmap32 Opaque = OpaquePicture(FrameW, FrameH);
  TBitmap32 Varying = VaryingAlphaPicture(FrameW, FrameH);
  TBitmap32 Sprite256 = SpritePicture(256, 256);
  TBitmap32 Sprite128 = SpritePicture(128, 128);
  TBitmap32 Sprite64 = SpritePicture(64, 64);
  TBitmap32 Sprite32 = SpritePicture(32, 32);
  TTexture OpaqueT = Texture(Opaque), VaryingT = Texture(Varying), Sprite256T = Texture(Sprite256),
           Sprite128T = Texture(Sprite128), Sprite64T = Texture(Sprite64), Sprite32T = Texture(Sprite32);
  std::vector<std::pair<int, int>> Places2000;
  TInputs() {
    TRandom r(1);
    // Below(FrameW + 64) - 64 gives x from -64 to 1023, so some sprites lie partly or wholly off
    // the left or top edge and others start at the last column; seed 1 keeps the places the same
    // on every run.
    for (int i = 0; i < 2000; ++i) Places2000.push_back({r.Below(FrameW + 64) - 64, r.Below(FrameH + 64) - 64});
  }
};

// Built on the first call and then shared by every benchmark in the file.
const TInputs& Inputs() {
  static const TInputs inputs;
  return inputs;
}

// Twelve places for the turned sprites, spread over the frame.
TPointF TurnedCentre(int i) { return {150.0 + (i % 4) * 240, 150.0 + (i / 4) * 230}; }
// 30° in radians and a 1.5 scale, used by both the canvas and the pixman turned draws.
constexpr double TurnAngle = 30 * M_PI / 180, TurnScale = 1.5;

// Full-frame draw of the opaque background with the same effect value the scene frame uses for it;
// the frame starts all zero.
void Kw_OpaqueCopy(benchmark::State& state) {
  TBitmap32 frame(FrameW, FrameH, 0);
  TCanvas canvas(frame);
  for (auto _ : state) {
    canvas.Draw(&Inputs().OpaqueT, 0, 0, 0, 0xFFFFFFFF, 0x1);
    benchmark::DoNotOptimize(frame.Pixels.data());
  }
}

void Kw_Blend504(benchmark::State& state) {
  // The frame starts as a copy of the opaque picture, so the varying-alpha picture is blended over
  // real content, and each iteration blends onto the result of the one before.
  TBitmap32 frame = Inputs().Opaque;
  TCanvas canvas(frame);
  for (auto _ : state) {
    canvas.Draw(&Inputs().VaryingT, 0, 0, 0, 0xFFFFFFFF, 0x504);
    benchmark::DoNotOptimize(frame.Pixels.data());
  }
}

void Kw_TurnedScaledBilinear(benchmark::State& state) {
  TBitmap32 frame = Inputs().Opaque;
  TCanvas canvas(frame);
  // Antialias is set once, before the loop, and stays on for every turned draw.
  canvas.SetAntialias(true);
  for (auto _ : state) {
    for (int i = 0; i < 12; ++i) {
      // Centres form 4 columns × 3 rows: x at 150, 390, 630 and 870, y at 150, 380 and 610.
      const TPointF c = TurnedCentre(i);
      canvas.DrawRotated(&Inputs().Sprite256T, 0, c.X, c.Y, TurnAngle, TurnScale, 0xFFFFFFFF, 0x504);
    }
    benchmark::DoNotOptimize(frame.Pixels.data());
  }
}

void Kw_Additive2000(benchmark::State& state) {
  // 2000 draws of the 64 × 64 sprite at the shared places onto an opaque black frame, matched by
  // the pixman ADD run.
  TBitmap32 frame(FrameW, FrameH, 0xFF000000);
  TCanvas canvas(frame);
  for (auto _ : state) {
    for (auto [x, y] : Inputs().Places2000) canvas.Draw(&Inputs().Sprite64T, 0, x, y, 0xFFFFFFFF, 0x104);
    benchmark::DoNotOptimize(frame.Pixels.data());
  }
}

void Kw_Tinted504(benchmark::State& state) {
  TBitmap32 frame = Inputs().Opaque;
  TCanvas canvas(frame);
  for (auto _ : state) {
    // The same as Blend504 but with a non-white colour argument, so the tinting step is part of
    // the cost.
    canvas.Draw(&Inputs().VaryingT, 0, 0, 0, 0xC040C0FF, 0x504);
    benchmark::DoNotOptimize(frame.Pixels.data());
  }
}

// One frame of a busy scene: a full-screen background, 60 alpha-blended
// 128 × 128 sprites, 20 sprites turned 30° and scaled 1.5 with filtering,
// 2000 additive 32 × 32 particles and 20 lines of text.
void SceneFrame(benchmark::State& state, bool turnedParticles) {
  const TInputs& in = Inputs();
  TBitmap32 frame(FrameW, FrameH, 0);
  TCanvas canvas(frame);
  TFont font(BenchFont());
  const char* line = "The quick brown fox jumps over the lazy dog, 0123456789!";
  TRandom r(2);
  std::vector<TPointF> sprites, turned, particles;
  // Placements are made once, before the timed loop, from their own seed 2; the 60 sprites use a
  // range 64 short of each edge.
  for (int i = 0; i < 60; ++i) sprites.push_back({double(r.Below(FrameW - 64)), double(r.Below(FrameH - 64))});
  for (int i = 0; i < 20; ++i) turned.push_back({double(r.Below(FrameW)), double(r.Below(FrameH))});
  for (int i = 0; i < 2000; ++i) particles.push_back({double(r.Below(FrameW)), double(r.Below(FrameH))});
  for (auto _ : state) {
    // Antialias is canvas state that lasts across draws and iterations, so each group sets what it
    // needs: off for the background and plain sprites, on for the turned sprites and particles,
    // off again for the text.
    canvas.SetAntialias(false);
    canvas.Draw(&in.OpaqueT, 0, 0, 0, 0xFFFFFFFF, 0x1);
    for (const TPointF& p : sprites) canvas.Draw(&in.Sprite128T, 0, p.X, p.Y, 0xFFFFFFFF, 0x504);
    canvas.SetAntialias(true);
    for (const TPointF& p : turned)
      canvas.DrawRotated(&in.Sprite128T, 0, p.X, p.Y, TurnAngle, TurnScale, 0xFFFFFFFF, 0x504);
    for (size_t i = 0; i < particles.size(); ++i) {
      const TPointF& p = particles[i];
      // Both variants go through DrawRotated; the turned one gives particle i an angle of i × 0.01
      // radians and a scale from 0.5 to 1.1 (i = 3 gives 0.8) at a fractional offset, the other
      // angle 0, scale 1 and white.
      if (turnedParticles)
        canvas.DrawRotated(&in.Sprite32T, 0, p.X + 0.3, p.Y + 0.6, double(i) * 0.01, 0.5 + double(i % 7) * 0.1,
                           0xFFFFC080, 0x104);
      else
        canvas.DrawRotated(&in.Sprite32T, 0, p.X, p.Y, 0, 1, 0xFFFFFFFF, 0x104);
    }
    canvas.SetAntialias(false);
    // Lines are 36 pixels apart, from y = 20 down to 20 + 19 × 36 = 704.
    for (int l = 0; l < 20; ++l) font.TextOut(canvas, line, 20, 20 + l * 36, 0xFFFFFFFF, 0xFF4080FF, 0x504);
    benchmark::DoNotOptimize(frame.Pixels.data());
  }
}

void Kw_SceneFrame(benchmark::State& state) { SceneFrame(state, false); }
// The same with every particle turned and scaled by its own amount
// (filtered, tinted), as particle systems draw them.
void Kw_SceneFrameTurnedParticles(benchmark::State& state) { SceneFrame(state, true); }

BENCHMARK(Kw_OpaqueCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kw_Blend504)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kw_TurnedScaledBilinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kw_Additive2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kw_Tinted504)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kw_SceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kw_SceneFrameTurnedParticles)->Unit(benchmark::kMicrosecond);

#if KW_HAVE_PIXMAN

// pixman works on premultiplied pixels; the inputs are premultiplied copies
// of the same pictures (the byte order a8b8g8r8 is the canvas's).
struct TPixmanImage {
  // Pixels is filled before the constructor body makes the pixman image over its buffer, so
  // composites read from and write into this copy.
  TBitmap32 Pixels;
  pixman_image_t* Image = nullptr;
  explicit TPixmanImage(const TBitmap32& p, bool premultiply = true) : Pixels(p) {
    if (premultiply)
      for (auto& c : Pixels.Pixels) {
        // Each colour channel is scaled by alpha / 255 with truncation: red 200 at alpha 128
        // becomes 200 × 128 / 255 = 100; opaque pixels keep their values.
        const uint32_t a = ColourAlpha(c);
        c = ColourRGBA(ColourRed(c) * a / 255, ColourGreen(c) * a / 255, ColourBlue(c) * a / 255, a);
      }
    // The stride is Width × 4 bytes, one 32-bit pixel per column; the destructor drops the
    // reference made here.
    Image = pixman_image_create_bits(PIXMAN_a8b8g8r8, p.Width, p.Height, Pixels.Pixels.data(), p.Width * 4);
  }
  ~TPixmanImage() { pixman_image_unref(Image); }
};

void Pixman_OpaqueCopy(benchmark::State& state) {
  // SRC replaces the destination, the counterpart of the canvas's opaque copy.
  TPixmanImage src(Inputs().Opaque), dst(TBitmap32(FrameW, FrameH, 0));
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src.Image, nullptr, dst.Image, 0, 0, 0, 0, 0, 0, FrameW, FrameH);
    benchmark::DoNotOptimize(dst.Pixels.Pixels.data());
  }
}

void Pixman_Blend504(benchmark::State& state) {
  // OVER of the premultiplied varying-alpha picture onto the opaque picture across the whole
  // frame.
  TPixmanImage src(Inputs().Varying), dst(Inputs().Opaque);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src.Image, nullptr, dst.Image, 0, 0, 0, 0, 0, 0, FrameW, FrameH);
    benchmark::DoNotOptimize(dst.Pixels.Pixels.data());
  }
}

void Pixman_TurnedScaledBilinear(benchmark::State& state) {
  TPixmanImage src(Inputs().Sprite256), dst(Inputs().Opaque);
  pixman_image_set_filter(src.Image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Destination to source: undo the turn and the scale about the centre.
  const double c = std::cos(TurnAngle), s = std::sin(TurnAngle), half = 128 * TurnScale;
  // extent bounds the turned, scaled 256 sprite: half = 192, and 192 × (cos 30° + sin 30°) ≈ 262.3
  // rounds up to 263, so a 526 × 526 box around each centre is composited.
  const int extent = int(std::ceil(half * (c + s)));
  for (auto _ : state) {
    for (int i = 0; i < 12; ++i) {
      const TPointF p = TurnedCentre(i);
      pixman_f_transform f;
      pixman_f_transform_init_identity(&f);
      // Applied in call order, these take a destination point to the sprite: move the centre to
      // the origin, turn back, shrink by 1 / 1.5, then move to the sprite's middle, so the centre
      // itself lands on (128, 128).
      pixman_f_transform_translate(&f, nullptr, -p.X, -p.Y);
      pixman_f_transform_rotate(&f, nullptr, c, -s);
      pixman_f_transform_scale(&f, nullptr, 1 / TurnScale, 1 / TurnScale);
      pixman_f_transform_translate(&f, nullptr, 128, 128);
      pixman_transform t;
      pixman_transform_from_pixman_f_transform(&t, &f);
      pixman_image_set_transform(src.Image, &t);
      // Source and destination offsets are the same x0 and y0, so the transform, which works in
      // destination coordinates, lines up; a centre of 150 gives a box from -113 to 413.
      const int x0 = int(p.X) - extent, y0 = int(p.Y) - extent;
      pixman_image_composite32(PIXMAN_OP_OVER, src.Image, nullptr, dst.Image, x0, y0, 0, 0, x0, y0, 2 * extent,
                               2 * extent);
    }
    benchmark::DoNotOptimize(dst.Pixels.Pixels.data());
  }
}

void Pixman_Additive2000(benchmark::State& state) {
  // ADD of the premultiplied sprite, 64 × 64 at each shared place, onto opaque black.
  TPixmanImage src(Inputs().Sprite64), dst(TBitmap32(FrameW, FrameH, 0xFF000000));
  for (auto _ : state) {
    for (auto [x, y] : Inputs().Places2000)
      pixman_image_composite32(PIXMAN_OP_ADD, src.Image, nullptr, dst.Image, 0, 0, 0, 0, x, y, 64, 64);
    benchmark::DoNotOptimize(dst.Pixels.Pixels.data());
  }
}

void Pixman_Tinted504(benchmark::State& state) {
  TPixmanImage src(Inputs().Varying), dst(Inputs().Opaque);
  // The tint as a solid component-alpha mask: colour and opacity per channel.
  const pixman_color_t tint = {0xFFFF, 0xC0C0, 0x4040, 0xC0C0};
  pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
  // With component alpha each mask channel scales the matching source channel on its own instead
  // of one shared alpha.
  pixman_image_set_component_alpha(mask, 1);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src.Image, mask, dst.Image, 0, 0, 0, 0, 0, 0, FrameW, FrameH);
    benchmark::DoNotOptimize(dst.Pixels.Pixels.data());
  }
  // The mask is released once the loop ends.
  pixman_image_unref(mask);
}

// The pixman runs are registered only when pixman is built in, with the same units as the canvas
// runs.
BENCHMARK(Pixman_OpaqueCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pixman_Blend504)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pixman_TurnedScaledBilinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pixman_Additive2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pixman_Tinted504)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace
}  // namespace kw
