/*
 * Keeps a picture as premultiplied float colours and routes every drawing call through Put, which
 * composites over or adds. Fill, Glow and Clip evaluate a shape's signed distance at pixel
 * centres; Fill and Glow look only inside its bounds, widened by softness or reach. ToBitmap
 * undoes premultiplication and quantises to 8 bits, with an optional fixed dither. Blurred runs
 * three box passes each way, which comes close to a Gaussian, and ShadowOf blurs a tinted copy of
 * the alpha.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace art {

namespace {

TColour Premultiplied(TColour c, float coverage) {
  // Coverage scales alpha, and the colour is then multiplied by that alpha; (1, 0.5, 0, 0.8) at
  // coverage 0.5 gives a 0.4 and (0.4, 0.2, 0, 0.4).
  float a = c.A * coverage;
  return {c.R * a, c.G * a, c.B * a, a};
}

// One box pass of `radius` along a line of `count` pixels `step` apart;
// outside the picture is transparent.
void BoxPass(TColour* line, int count, int step, int radius, std::vector<TColour>& scratch) {
  scratch.resize(size_t(count));
  // The line is copied first because results are written back in place and would otherwise feed
  // the running sum.
  for (int i = 0; i < count; ++i) scratch[size_t(i)] = line[i * step];
  float scale = 1.0f / float(2 * radius + 1);
  TColour sum;
  auto add = [&](int i, float sign) {
    if (i < 0 || i >= count) return;
    const TColour& c = scratch[size_t(i)];
    sum = {sum.R + sign * c.R, sum.G + sign * c.G, sum.B + sign * c.B, sum.A + sign * c.A};
  };
  // The running window is primed with −radius..radius−1. Each step adds i+radius, writes the
  // pixel, then drops i−radius. Missing pixels add nothing, but the scale still divides by 2r+1,
  // so edges fade; with radius 2, pixel 0 gets (p0+p1+p2)/5.
  for (int i = -radius; i < radius; ++i) add(i, 1.0f);
  for (int i = 0; i < count; ++i) {
    add(i + radius, 1.0f);
    line[i * step] = {sum.R * scale, sum.G * scale, sum.B * scale, sum.A * scale};
    add(i - radius, -1.0f);
  }
}

}  // namespace

TPicture::TPicture(int width, int height, TColour fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), Premultiplied(fill, 1.0f)) {}

void TPicture::Put(int x, int y, TColour colour, float coverage, TBlend blend) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  TColour s = Premultiplied(colour, coverage);
  TColour& d = At(x, y);
  if (blend == TBlend::Over) {
    // The source is premultiplied, so over is s + d(1 − sA). Add sums the colour unbounded and
    // caps only alpha, and ToBitmap clamps the excess.
    float keep = 1.0f - s.A;
    d = {s.R + d.R * keep, s.G + d.G * keep, s.B + d.B * keep, s.A + d.A * keep};
  } else {
    d = {d.R + s.R, d.G + s.G, d.B + s.B, std::min(1.0f, d.A + s.A)};
  }
}

void TPicture::Fill(const TShape& shape, const TPaint& paint, TBlend blend, float softness) {
  TBox b = shape.Bounds;
  int x0 = std::max(0, int(std::floor(b.X0 - softness))), x1 = std::min(width_, int(std::ceil(b.X1 + softness)));
  int y0 = std::max(0, int(std::floor(b.Y0 - softness))), y1 = std::min(height_, int(std::ceil(b.Y1 + softness)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Coverage is 0.5 at the edge. With softness 1 it is full from a distance of −0.5 and zero
      // from 0.5; larger softness spreads that ramp wider.
      float coverage = Clamp01(0.5f - shape.Distance(px, py) / softness);
      if (coverage > 0) Put(x, y, paint(px, py), coverage, blend);
    }
  }
}

void TPicture::FillAll(const TPaint& paint, TBlend blend) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) Put(x, y, paint(float(x) + 0.5f, float(y) + 0.5f), 1.0f, blend);
  }
}

void TPicture::Glow(const TShape& shape, TColour colour, float reach, TBlend blend) {
  TBox b = shape.Bounds;
  int x0 = std::max(0, int(std::floor(b.X0 - reach))), x1 = std::min(width_, int(std::ceil(b.X1 + reach)));
  int y0 = std::max(0, int(std::floor(b.Y0 - reach))), y1 = std::min(height_, int(std::ceil(b.Y1 + reach)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float d = shape.Distance(float(x) + 0.5f, float(y) + 0.5f);
      // t falls from 1 at the edge, and inside the shape, to 0 at `reach`. Cubing makes it fall
      // fast: at half reach the coverage is 0.125.
      float t = Clamp01(1.0f - d / reach);
      if (t > 0) Put(x, y, colour, std::min(1.0f, t * t * t), blend);
    }
  }
}

void TPicture::Draw(const TPicture& other, int x, int y) {
  for (int oy = 0; oy < other.height_; ++oy) {
    for (int ox = 0; ox < other.width_; ++ox) {
      int tx = x + ox, ty = y + oy;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const TColour& s = other.At(ox, oy);
      TColour& d = At(tx, ty);
      float keep = 1.0f - s.A;
      // Pixels from `other` are already premultiplied, so they composite over directly. Paste
      // below replaces pixels outright, transparent ones included.
      d = {s.R + d.R * keep, s.G + d.G * keep, s.B + d.B * keep, s.A + d.A * keep};
    }
  }
}

void TPicture::Paste(const TPicture& other, int x, int y) {
  for (int oy = 0; oy < other.height_; ++oy) {
    for (int ox = 0; ox < other.width_; ++ox) {
      int tx = x + ox, ty = y + oy;
      if (tx >= 0 && ty >= 0 && tx < width_ && ty < height_) At(tx, ty) = other.At(ox, oy);
    }
  }
}

void TPicture::Clip(const TShape& shape) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Each channel is scaled by the shape's one-pixel coverage, so outside becomes transparent
      // and the edge is halved.
      float k = Clamp01(0.5f - shape.Distance(float(x) + 0.5f, float(y) + 0.5f));
      TColour& p = At(x, y);
      p = {p.R * k, p.G * k, p.B * k, p.A * k};
    }
  }
}

kw::TBitmap32 TPicture::ToBitmap(bool dither) const {
  kw::TBitmap32 out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const TColour& p = At(x, y);
      uint32_t alpha = uint32_t(std::lround(Clamp01(p.A) * 255.0f));
      // Pixels whose alpha rounds to 0 are left as `out` holds them.
      if (alpha == 0) continue;
      // An offset in [−0.5, 0.5) is hashed from the pixel position with a fixed seed, so the
      // pattern is the same every run and breaks up banding in gradients.
      float offset = dither ? float(LatticeHash(x, y, 0x5EEDu) & 0xFFFF) / 65536.0f - 0.5f : 0.0f;
      auto channel = [&](float v) {
        // Dividing by alpha undoes premultiplication. Added light can exceed 255, hence the clamp.
        return uint32_t(std::clamp(std::lround(v / p.A * 255.0f + offset), 0L, 255L));
      };
      out.At(x, y) = kw::ColourRGBA(channel(p.R), channel(p.G), channel(p.B), alpha);
    }
  }
  return out;
}

TPicture Blurred(const TPicture& picture, int radius) {
  TPicture out = picture;
  if (radius <= 0) return out;
  std::vector<TColour> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < out.height_; ++y) BoxPass(&out.At(0, y), out.width_, 1, radius, scratch);
    // The vertical pass walks a column with a step of one row width.
    for (int x = 0; x < out.width_; ++x) BoxPass(&out.At(x, 0), out.height_, out.width_, radius, scratch);
  }
  return out;
}

TPicture ShadowOf(const TPicture& picture, TColour colour, int radius) {
  TPicture shadow(picture.width_, picture.height_);
  for (size_t i = 0; i < picture.pixels_.size(); ++i) {
    // Alpha is the source alpha times the colour's alpha, stored premultiplied and then blurred by
    // `radius`.
    float a = picture.pixels_[i].A * colour.A;
    shadow.pixels_[i] = {colour.R * a, colour.G * a, colour.B * a, a};
  }
  return Blurred(shadow, radius);
}

}  // namespace art
