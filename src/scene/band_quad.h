// Drawing a scaled and turned pattern the way images and animation frames
// do: its vertices kept inside the band from -1024 to 2048 on each axis
// however far it lies off the frame (by cutting source pixels off the
// sides beyond the band), then the quad turned about its centre and mapped.
#pragma once

#include <cstdint>

#include "platform/canvas/canvas.h"

namespace kw {

class TTexture;

// Source pixels cut off the low and high side of one axis.
struct TCrop {
  int32_t Low = 0, High = 0;
};

// The crop of one axis whose drawn extent is `low` to `high`, `scaleAxis` ×
// `scale` frame pixels a source pixel: at the low end one pixel less than
// lies beyond the band, at the high end one more; never negative.
TCrop CropToBand(long double low, long double high, long double scaleAxis, long double scale);

// A pattern placed by its centre, with its frame pixels per source pixel on
// each axis (the product of the uniform and the axis scale).
struct TBandQuad {
  long double CentreX = 0, CentreY = 0;
  long double FactorX = 1, FactorY = 1;
  long double AngleDegrees = 0;  // clockwise on screen
};

// Maps `pattern`, less the crops, onto the quad of the whole picture
// (centre and size from `quad`, moved and shrunk by the crops, the half
// sizes kept), turned about the centre when the angle is not 0: a corner
// offset (dx, dy) goes to (dx cos a - dy sin a, dx sin a + dy cos a).
// Filtering is the canvas's as it stands.
void MapBandQuad(TCanvas& canvas, const TTexture& texture, int32_t pattern, const TBandQuad& quad, TCrop cropX,
                 TCrop cropY, const TColour4& colours, uint32_t effect);

}  // namespace kw
