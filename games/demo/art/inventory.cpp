// The meadow's inventory items (a potion, a key, a coin and a mushroom, one
// frame each) and the fill of its health bar.
#include "raster.h"
#include "scenes.h"

namespace art {

namespace {

constexpr TColour kInk = Hex(0x140C1E);

// A dark soft shadow of the item's outline, a little below it.
void DropShadow(TPicture& picture, const TShape& outline) {
  TPicture shadow(64, 64);
  shadow.Fill(Moved(outline, 1, 3), Solid(Hex(0xFFFFFF)));
  picture.Draw(ShadowOf(shadow, Hex(0x05030F, 0.6f), 2), 0, 0);
}

// A round flask of red potion with a cork.
void Potion(TPicture& p) {
  TShape flask = Union(Disc({32, 38}, 18), RoundRect({26, 10, 38, 26}, 2));
  DropShadow(p, flask);
  p.Fill(flask, Solid(Hex(0xBFD8F0, 0.45f)));
  TShape liquid = Intersection(Disc({32, 38}, 16), RoundRect({10, 30, 54, 58}, 0));
  p.Fill(liquid, Linear({0, 30}, {0, 56}, {{0, Hex(0xFF5A7A)}, {1, Hex(0x8A0A2E)}}));
  p.Fill(Outline(flask, 1.6f), Solid(WithAlpha(kInk, 0.9f)));
  p.Fill(RoundRect({27, 5, 37, 13}, 2), Linear({0, 5}, {0, 13}, {{0, Hex(0xD9A66B)}, {1, Hex(0x7A4A22)}}));
  p.Fill(Stroke({23, 32}, {21, 42}, 2.4f), Solid(Hex(0xFFFFFF, 0.7f)));
}

// A golden key: a ring, a shaft and two teeth.
void Key(TPicture& p) {
  TShape ring = Outline(Disc({20, 22}, 9), 3.4f);
  TShape shaft = Stroke({27, 29}, {50, 52}, 6);
  TShape teeth = Union(Stroke({42, 44}, {36, 50}, 5), Stroke({48, 50}, {42, 56}, 5));
  TShape key = Union(Union(ring, shaft), teeth);
  DropShadow(p, key);
  p.Fill(key, Linear({10, 10}, {54, 56}, {{0, Hex(0xFFF1A0)}, {0.5f, Hex(0xE2AC2A)}, {1, Hex(0x8A5A10)}}));
  p.Fill(Outline(key, 1.2f), Solid(WithAlpha(kInk, 0.85f)));
}

// A gold coin with a star struck in it.
void Coin(TPicture& p) {
  TShape coin = Disc({32, 32}, 22);
  DropShadow(p, coin);
  p.Fill(coin, Radial({26, 24}, 30, {{0, Hex(0xFFF4B0)}, {0.6f, Hex(0xE8B22E)}, {1, Hex(0x9A6410)}}));
  p.Fill(Outline(Disc({32, 32}, 17), 1.4f), Solid(Hex(0x9A6410, 0.8f)));
  p.Fill(Star({32, 33}, 5, 11, 4.6f), Solid(Hex(0xFFE27A)));
  p.Fill(Outline(coin, 1.6f), Solid(WithAlpha(kInk, 0.9f)));
}

// A red-capped mushroom with white spots.
void Mushroom(TPicture& p) {
  TShape cap = Intersection(Ellipse({32, 32}, 24, 20), RoundRect({4, 8, 60, 34}, 0));
  TShape stem = RoundRect({24, 30, 40, 56}, 6);
  TShape whole = Union(cap, stem);
  DropShadow(p, whole);
  p.Fill(stem, Linear({24, 0}, {40, 0}, {{0, Hex(0xFFF6E6)}, {1, Hex(0xC9B89A)}}));
  p.Fill(cap, Radial({24, 16}, 30, {{0, Hex(0xFF6B5A)}, {1, Hex(0xA3121E)}}));
  for (TPoint spot : {TPoint{22, 20}, TPoint{36, 15}, TPoint{45, 25}, TPoint{30, 28}})
    p.Fill(Disc(spot, 3.4f), Solid(Hex(0xFFFFFF, 0.92f)));
  p.Fill(Outline(whole, 1.4f), Solid(WithAlpha(kInk, 0.9f)));
}

}  // namespace

kw::TBitmap32 DrawItems() {
  TPicture sheet(256, 64);
  void (*const items[])(TPicture&) = {Potion, Key, Coin, Mushroom};
  for (int i = 0; i < 4; ++i) {
    TPicture frame(64, 64);
    items[i](frame);
    sheet.Paste(frame, 64 * i, 0);
  }
  return sheet.ToBitmap();
}

kw::TBitmap32 DrawHealthFill() {
  TPicture picture(300, 16);
  picture.Fill(RoundRect({0, 0, 300, 16}, 8), [](float x, float y) {
    TColour middle = Mix(Hex(0xE0283C), Hex(0x3CD25A), x / 300);
    TColour edge = Lit(middle, 0.55f);
    float t = y / 16;
    return t < 0.35f ? Mix(Mix(middle, Hex(0xFFFFFF), 0.45f), middle, t / 0.35f) : Mix(middle, edge, (t - 0.35f) / 0.65f);
  });
  return picture.ToBitmap();
}

}  // namespace art
