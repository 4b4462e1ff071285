// A small floating-point picture for drawing the demo game's pictures:
// shapes filled with paints, soft glows, blur and the conversion to 8-bit
// colour words. Pixels are held premultiplied, so "over" and additive light
// are both exact on transparent pictures; colours given to it have
// straight alpha.
#pragma once

#include <vector>

#include "platform/picture/bitmap32.h"
#include "shapes.h"

namespace art {

enum class TBlend { Over, Add };

class TPicture {
 public:
  TPicture(int width, int height, TColour fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Blends `colour` at `coverage` (0..1) into one pixel.
  void Put(int x, int y, TColour colour, float coverage, TBlend blend = TBlend::Over);
  // Paints the shape; `softness` widens the edge's ramp to that many pixels.
  void Fill(const TShape& shape, const TPaint& paint, TBlend blend = TBlend::Over,
            float softness = 1.0f);
  void FillAll(const TPaint& paint, TBlend blend = TBlend::Over);
  // Light at full strength inside the shape, fading smoothly to nothing
  // `reach` pixels outside it.
  void Glow(const TShape& shape, TColour colour, float reach, TBlend blend = TBlend::Add);
  // Composites another picture over this one with its top-left at (x, y).
  void Draw(const TPicture& other, int x, int y);
  // Replaces the pixels under `other` by it (frames into a sheet).
  void Paste(const TPicture& other, int x, int y);
  // Multiplies every pixel's alpha by the shape's coverage.
  void Clip(const TShape& shape);

  // Rounded 8-bit colour words; `dither` adds a fixed pattern of sub-step
  // noise so that wide gradients keep no bands.
  kw::TBitmap32 ToBitmap(bool dither = false) const;

 private:
  int width_;
  int height_;
  std::vector<TColour> pixels_;  // premultiplied
  TColour& At(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  const TColour& At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  friend TPicture Blurred(const TPicture& picture, int radius);
  friend TPicture ShadowOf(const TPicture& picture, TColour colour, int radius);
};

// Three box passes each way: close to a Gaussian of about `radius`.
TPicture Blurred(const TPicture& picture, int radius);
// The picture's alpha, blurred, in one colour: a soft drop shadow.
TPicture ShadowOf(const TPicture& picture, TColour colour, int radius);

}  // namespace art
