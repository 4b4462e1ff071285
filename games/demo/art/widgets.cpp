// The interface pieces: the menu button, the progress bar, the pop-up
// panel, the close button and the mouse cursor. Violet glass with gold rims.
#include <cmath>
#include <utility>

#include "raster.h"
#include "scenes.h"

namespace art {

namespace {

constexpr TColour kGoldLight = Hex(0xFFF1C2);
constexpr TColour kGoldDeep = Hex(0xB8822E);
constexpr TColour kInk = Hex(0x1A1033);

// A soft shadow of `shape` under the shapes drawn after it.
void DropShadow(TPicture& picture, const TShape& shape, float dy, int blur, float strength) {
  TPicture mask(picture.Width(), picture.Height());
  mask.Fill(Moved(shape, 0, dy), Solid(Hex(0)));
  picture.Draw(ShadowOf(mask, Hex(0x05030F, strength), blur), 0, 0);
}

// A gold rim of `width` around the inside of `shape`, lit from above.
void GoldRim(TPicture& picture, const TShape& shape, float width) {
  TBox b = shape.Bounds;
  picture.Fill(shape, Linear({0, b.Y0}, {0, b.Y1}, {{0, kGoldLight}, {0.5f, Hex(0xE9BE63)}, {1, kGoldDeep}}));
  picture.Fill(Outline(Grown(shape, -width), 1.0f), Solid(WithAlpha(kInk, 0.6f)));
}

// The upper half's glassy highlight, clipped inside `shape`.
void Gloss(TPicture& picture, const TShape& shape, float strength) {
  TBox b = shape.Bounds;
  float w = b.X1 - b.X0, h = b.Y1 - b.Y0, middle = b.Y0 + h * 0.52f;
  TShape upper = Intersection(Grown(shape, -2), Ellipse({(b.X0 + b.X1) / 2, middle - h * 0.7f}, w * 0.75f, h * 0.7f));
  picture.Fill(upper, Linear({0, b.Y0}, {0, middle},
                             {{0, Hex(0xFFFFFF, 0.6f * strength)}, {1, Hex(0xFFFFFF, 0.12f * strength)}}));
}

// One button state: 0 normal, 1 hover (brighter, a gold glow), 2 pressed
// (darker, 2 pixels lower, its shadow closer).
TPicture ButtonFrame(int state) {
  TPicture picture(240, 64);
  float shift = state == 2 ? 2.0f : 0.0f;
  TShape body = RoundRect({7, 4 + shift, 233, 55 + shift}, 22);
  if (state == 1) picture.Glow(body, Hex(0xFFD88A), 9, TBlend::Over);
  DropShadow(picture, body, state == 2 ? 1.5f : 4.0f, 3, 0.75f);
  GoldRim(picture, body, 3);
  TShape inner = Grown(body, -3);
  constexpr uint32_t kTop[] = {0x8468E6, 0xA78CFF, 0x5A45AE};
  constexpr uint32_t kBottom[] = {0x3F2A92, 0x5A3CC4, 0x2C1D68};
  picture.Fill(inner, Linear({0, 7 + shift}, {0, 52 + shift}, {{0, Hex(kTop[state])}, {1, Hex(kBottom[state])}}));
  // Light coming up through the glass from below.
  const TColour glass = Hex(state == 1 ? 0xF0A8FF : 0xC58CFF);
  picture.Fill(inner, [=](float x, float y) {
    float t = std::hypot((x - 120) / 100, (y - 56 - shift) / 20);
    return WithAlpha(glass, 0.35f * (1 - SmoothStep(0, 1, t)));
  }, TBlend::Add);
  Gloss(picture, inner, state == 2 ? 0.45f : state == 1 ? 1.2f : 1.0f);
  return picture;
}

}  // namespace

kw::TBitmap32 DrawButton() {
  TPicture sheet(240, 64 * 3);
  for (int state = 0; state < 3; ++state) sheet.Paste(ButtonFrame(state), 0, 64 * state);
  return sheet.ToBitmap();
}

// The bar's frame: a lilac metal rim around a dark well exactly the fill's
// size (600 × 32, 4 pixels in from every side).
kw::TBitmap32 DrawBarFrame() {
  TPicture picture(608, 40);
  TShape outer = RoundRect({0.5f, 0.5f, 607.5f, 39.5f}, 19.5f);
  picture.Fill(outer, Linear({0, 0}, {0, 40}, {{0, Hex(0xE6DCFF)}, {0.45f, Hex(0x9C89D8)}, {1, Hex(0x4E3F8C)}}));
  picture.Fill(Outline(outer, 1.0f), Solid(WithAlpha(kInk, 0.8f)));
  TShape well = RoundRect({4, 4, 604, 36}, 16);
  picture.Fill(well, Solid(Hex(0x0B0A1E, 0.94f)));
  // The well's inner shadow at the top, and a faint reflection at its foot.
  picture.Fill(Intersection(well, RoundRect({4, 4, 604, 14}, 8)),
               Linear({0, 4}, {0, 14}, {{0, Hex(0x000000, 0.6f)}, {1, Hex(0x000000, 0)}}));
  picture.Fill(Intersection(Outline(Grown(well, -1), 1.2f), RoundRect({20, 26, 588, 40}, 4)),
               Solid(Hex(0x8F7CE0, 0.35f)));
  return picture.ToBitmap();
}

// The bar's fill: cyan turning to violet along the bar, lit glass on top.
kw::TBitmap32 DrawBarFill() {
  TPicture picture(600, 32);
  TShape bar = RoundRect({0, 0, 600, 32}, 16);
  picture.Fill(bar, [](float x, float y) {
    float along = x / 600;
    TColour top = Mix(Hex(0xC4FBFF), Hex(0xE6D2FF), along);
    TColour middle = Mix(Hex(0x3FD6F0), Hex(0xA070FF), along);
    TColour bottom = Mix(Hex(0x1A78B4), Hex(0x5630C4), along);
    return y < 14 ? Mix(top, middle, SmoothStep(2, 14, y)) : Mix(middle, bottom, SmoothStep(14, 31, y));
  });
  picture.Fill(Outline(Grown(bar, -0.5f), 1.0f), Solid(Hex(0x1F1750, 0.5f)));
  Gloss(picture, bar, 1.0f);
  picture.Fill(Stroke({18, 7}, {582, 7}, 2), Solid(Hex(0xFFFFFF, 0.45f)), TBlend::Over, 2);
  return picture.ToBitmap();
}

// The pop-up panel: translucent night-blue glass (alpha about 200) in a gold
// frame with a fine inner line, star-shaped studs in the corners and a gem
// crest at the top and foot.
kw::TBitmap32 DrawPanel() {
  TPicture picture(360, 440);
  TShape body = RoundRect({8, 12, 352, 426}, 26);
  // The shadow shows around the panel only, so its glass keeps alpha 200.
  DropShadow(picture, body, 4, 3, 0.55f);
  TShape glass = Grown(body, -3);
  picture.Clip(Difference(RoundRect({-10, -10, 370, 450}, 0), glass));
  // Deep blue to night, a lavender light from the top in its colour.
  picture.Fill(glass, [](float x, float y) {
    TColour base = Mix(Hex(0x272257, 0.8f), Hex(0x110E2E, 0.8f), (y - 12) / 414);
    return Mix(base, Hex(0x6A5CC8, 0.8f), 0.35f * (1 - SmoothStep(0, 240, std::hypot(x - 180, y - 12))));
  });
  picture.Fill(Outline(Grown(body, -1.5f), 3), Linear({0, 12}, {0, 426}, {{0, kGoldLight}, {1, kGoldDeep}}));
  picture.Fill(Outline(Grown(body, -11), 1.2f), Solid(Hex(0xE9C978, 0.55f)));
  auto stud = [&](float cx, float cy, float size) {
    picture.Glow(Disc({cx, cy}, 1), Hex(0xFFE3A0, 0.5f), size * 1.6f);
    picture.Fill(Polygon({{cx, cy - size}, {cx + size * 0.28f, cy - size * 0.28f}, {cx + size, cy},
                          {cx + size * 0.28f, cy + size * 0.28f}, {cx, cy + size}, {cx - size * 0.28f, cy + size * 0.28f},
                          {cx - size, cy}, {cx - size * 0.28f, cy - size * 0.28f}}),
                 Solid(kGoldLight));
  };
  for (float cx : {26.0f, 334.0f}) {
    for (float cy : {30.0f, 408.0f}) stud(cx, cy, 7);
  }
  auto crest = [&](float cy) {
    picture.Fill(Stroke({122, cy}, {238, cy}, 1.4f), Linear({122, 0}, {238, 0},
                 {{0, Hex(0xE9C978, 0)}, {0.5f, Hex(0xE9C978, 1)}, {1, Hex(0xE9C978, 0)}}));
    TShape diamond = Polygon({{180, cy - 10}, {190, cy}, {180, cy + 10}, {170, cy}});
    picture.Fill(diamond, Solid(kGoldLight));
    picture.Fill(Grown(diamond, -2.5f), Linear({172, cy - 6}, {188, cy + 6}, {{0, Hex(0xC8B4FF)}, {1, Hex(0x5A3CC4)}}));
  };
  crest(13.5f);
  crest(424.5f);
  return picture.ToBitmap();
}

// A round rose-glass close button with a white cross: normal, then hover.
kw::TBitmap32 DrawCloseButton() {
  TPicture sheet(40, 80);
  for (int state = 0; state < 2; ++state) {
    TPicture picture(40, 40);
    TShape ball = Disc({20, 19.5f}, 16);
    if (state == 1) picture.Glow(ball, Hex(0xFFB0C8, 0.7f), 4, TBlend::Over);
    DropShadow(picture, ball, 1.5f, 1, 0.7f);
    GoldRim(picture, ball, 2);
    picture.Fill(Grown(ball, -2), Radial({17, 14}, 18, {{0, Hex(state ? 0xFF8AB0 : 0xE8678F)},
                                                          {1, Hex(state ? 0xA82A64 : 0x7E1E4C)}}));
    Gloss(picture, Grown(ball, -2), state ? 1.1f : 0.9f);
    for (auto [from, to] : {std::pair<TPoint, TPoint>{{14, 13.5f}, {26, 25.5f}}, {{26, 13.5f}, {14, 25.5f}}}) {
      picture.Fill(Moved(Stroke(from, to, 3.6f), 0, 1), Solid(Hex(0x3A0820, 0.6f)));
      picture.Fill(Stroke(from, to, 3.6f), Solid(Hex(0xFFF6FA)));
    }
    sheet.Paste(picture, 0, 40 * state);
  }
  return sheet.ToBitmap();
}

// An arrow pointer whose tip is the top-left pixel: pale glass with a dark
// outline and a soft shadow down and to the right.
kw::TBitmap32 DrawCursor() {
  TPicture picture(32, 32);
  TShape arrow = Polygon({{1.1f, 1.1f}, {1.3f, 22.5f}, {6.4f, 17.8f}, {10.2f, 26.4f}, {13.8f, 24.8f},
                          {10.1f, 16.4f}, {17.2f, 16.4f}});
  TShape outlined = Grown(arrow, 1.25f);
  DropShadow(picture, Moved(outlined, 1.5f, 0), 1.5f, 1, 0.6f);
  picture.Fill(outlined, Solid(kInk));
  picture.Fill(Grown(arrow, -0.2f), Linear({0, 2}, {0, 26}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xC9BCFF)}}));
  picture.Fill(Stroke({2.6f, 4.5f}, {2.6f, 17.5f}, 1.0f), Solid(Hex(0xFFFFFF, 0.9f)));
  return picture.ToBitmap();
}

}  // namespace art
