// The canvas's frame journal: a frame that repeats the last one exactly is
// not drawn again, every other frame draws the pixels immediate drawing
// gives, and the device presents only frames that may have changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas_pixels.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/render_device.h"

namespace kw {
namespace {

using test::RandomPicture;
using test::SamePixels;
using test::TextureOf;

// One frame's drawing: clear (or not), then a turned picture, a gradient
// fill, a triangle and an additive copy under a clip.
struct TScene {
  const TTexture* Picture = nullptr;
  bool Clear = true;
  double Angle = 0.5;
  uint32_t Tint = 0xFFFFFFFF;
  uint32_t Effect = 0x504;
  bool Filter = true;
  TClipRect Clip{0, 0, 40, 30};

  void Draw(TCanvas& c) const {
    if (Clear) c.Clear(0xFF102030);
    c.SetAntialias(Filter);
    c.DrawRotated(Picture, 0, 20, 15, Angle, 1.5, Tint, Effect);
    c.FillRect(2, 3, 9, 7, {0xFF0000FF, 0x8000FF00, 0xFFFF0000, 0x40FFFFFF}, 0x504);
    c.FillTriangle({1, 1}, {30, 4}, {6, 25}, 0x60FF8040, 0x504);
    c.SetClipRect(Clip);
    c.Draw(Picture, 0, 5, 5, 0xFFFFFFFF, 0x104);
    c.ResetClipRect();
  }
};

// The same frames drawn at once and journaled: equal pixels after each,
// and whether each journaled frame was drawn.
std::vector<bool> DrawBoth(const std::vector<std::function<void(TCanvas&)>>& frames, TBitmap32& journaled,
                           TBitmap32& immediate) {
  TCanvas j(journaled), i(immediate);
  std::vector<bool> drawn;
  for (size_t n = 0; n < frames.size(); ++n) {
    frames[n](i);
    j.BeginFrame();
    frames[n](j);
    drawn.push_back(j.EndFrame());
    EXPECT_TRUE(SamePixels(immediate, journaled, "frame " + std::to_string(n)));
  }
  return drawn;
}

TEST(CanvasJournal, ARepeatedFrameIsNotDrawnAnyChangeIs) {
  const TTexture picture = TextureOf(RandomPicture(12, 10, 7));
  const TTexture twin = TextureOf(RandomPicture(12, 10, 7));  // the same pixels, its own patterns
  struct TCase {
    std::string Name;
    std::function<void(TScene&)> Change;
  };
  const std::vector<TCase> cases = {
      {"angle by one bit", [](TScene& s) { s.Angle = std::nextafter(s.Angle, 1.0); }},
      {"tint", [](TScene& s) { s.Tint = 0xFFFFFFFE; }},
      {"effect", [](TScene& s) { s.Effect = 0x104; }},
      {"filtering", [](TScene& s) { s.Filter = false; }},
      {"clip", [](TScene& s) { s.Clip.Right = 39; }},
      {"another texture", [&](TScene& s) { s.Picture = &twin; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScene base{&picture}, changed = base;
    c.Change(changed);
    TBitmap32 journaled(40, 30, 0xFFFFFFFF), immediate(40, 30, 0xFFFFFFFF);
    auto draw = [](const TScene& s) { return [s](TCanvas& canvas) { s.Draw(canvas); }; };
    const std::vector<bool> drawn =
        DrawBoth({draw(base), draw(base), draw(changed), draw(changed), draw(base)}, journaled, immediate);
    EXPECT_EQ(drawn, (std::vector<bool>{true, false, true, false, true}));
  }
}

TEST(CanvasJournal, FramesWithoutAClearDrawOverTheLastOneEveryTime) {
  const TTexture picture = TextureOf(RandomPicture(12, 10, 3));
  TScene s{&picture};
  s.Clear = false;
  s.Effect = 0x104;  // additive: each repaint brightens
  TBitmap32 journaled(40, 30, 0xFF000000), immediate(40, 30, 0xFF000000);
  auto frame = [s](TCanvas& c) { s.Draw(c); };
  EXPECT_EQ(DrawBoth({frame, frame, frame}, journaled, immediate), (std::vector<bool>{true, true, true}));
}

TEST(CanvasJournal, DrawingBetweenFramesOrForgettingDrawsTheNextFrame) {
  const TTexture picture = TextureOf(RandomPicture(12, 10, 5));
  const TScene s{&picture};
  auto frame = [s](TCanvas& c) { s.Draw(c); };
  auto scribble = [](TCanvas& c) { c.FillRect(0, 0, 5, 5, Colour4(0xFFFFFFFF), 0x1); };
  TBitmap32 journaled(40, 30), immediate(40, 30);
  TCanvas j(journaled), i(immediate);
  for (int round = 0; round < 2; ++round) {
    for (TCanvas* c : {&i, &j}) {
      if (c == &j) c->BeginFrame();
      frame(*c);
      if (c == &j) c->EndFrame();
    }
    if (round == 0) {
      scribble(i);
      scribble(j);  // outside a frame: drawn at once, the target no longer holds the last frame
    }
  }
  EXPECT_TRUE(SamePixels(immediate, journaled));

  j.ForgetFrame();
  j.BeginFrame();
  frame(j);
  EXPECT_TRUE(j.EndFrame()) << "a forgotten frame is drawn again";
  j.BeginFrame();
  frame(j);
  EXPECT_FALSE(j.EndFrame());
}

TEST(CanvasJournal, ATextureFreedDuringTheFrameStillDraws) {
  auto texture = std::make_unique<TTexture>(TextureOf(RandomPicture(8, 8, 9)));
  TBitmap32 expected(16, 16, 0xFF000000), actual(16, 16, 0xFF000000);
  TCanvas(expected).Draw(texture.get(), 0, 4, 4, 0xFFFFFFFF, 0x504);
  TCanvas c(actual);
  c.BeginFrame();
  c.Draw(texture.get(), 0, 4, 4, 0xFFFFFFFF, 0x504);
  texture.reset();  // a script removed the picture after it was drawn
  EXPECT_TRUE(c.EndFrame());
  EXPECT_TRUE(SamePixels(expected, actual));
}

TEST(CanvasJournal, AHugeFrameIsDrawnAsItGoesAndTheSettingsStayAsLeft) {
  // More operations than the journal keeps: the frame is drawn as it goes,
  // and the next one (the same) cannot be known equal, so it is drawn too.
  auto frame = [](TCanvas& c) {
    c.Clear(0xFF000000);
    for (int n = 0; n < 70000; ++n) c.FillRect(n % 37, n % 23, 3, 2, Colour4(0x08010203u * uint32_t(n % 7 + 1)), 0x104);
  };
  TBitmap32 journaled(40, 30), immediate(40, 30);
  EXPECT_EQ(DrawBoth({frame, frame}, journaled, immediate), (std::vector<bool>{true, true}));

  TCanvas c(journaled);
  c.BeginFrame();
  c.SetClipRect({1, 2, 3, 4});
  c.SetAntialias(true);
  c.FillRect(0, 0, 40, 30, Colour4(0xFFFFFFFF), 0x1);
  c.SetClipRect({5, 6, 7, 8});
  c.SetAntialias(false);
  c.EndFrame();
  EXPECT_EQ(c.ClipRect(), (TClipRect{5, 6, 7, 8}));
  EXPECT_FALSE(c.Antialias());
  EXPECT_EQ(journaled.At(1, 2), 0xFFFFFFFFu);
  EXPECT_EQ(journaled.At(0, 0), immediate.At(0, 0)) << "each operation drawn under its own clip";
}

TEST(CanvasJournal, TheDevicePresentsOnlyFramesThatMayHaveChanged) {
  TDevice device;
  uint32_t colour = 0xFF00FF00;
  device.OnRender = [&] { device.Canvas().FillRect(10, 10, 4, 4, Colour4(colour), 0x1); };
  int presented = 0;
  device.Presenter = [&](const TBitmap32&) { ++presented; };
  auto frame = [&] {
    device.Render(0xFF000000, true);
    device.Present();
  };
  frame();
  frame();
  frame();
  EXPECT_EQ(presented, 1) << "a still screen is presented once";
  colour = 0xFF0000FF;
  frame();
  EXPECT_EQ(presented, 2);
  EXPECT_EQ(device.Frame().At(11, 11), 0xFF0000FFu);
  device.ForgetFrame();  // the window lost its picture
  frame();
  EXPECT_EQ(presented, 3);
  EXPECT_EQ(device.Frame().At(11, 11), 0xFF0000FFu);
  device.Render(0, false);  // a repaint over the frame: drawn and presented
  device.Present();
  EXPECT_EQ(presented, 4);
}

}  // namespace
}  // namespace kw
