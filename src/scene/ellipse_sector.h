// The picture of an ellipse shape: a white sector of the ellipse inscribed
// in the bitmap, with a one-pixel white outline, on black, drawn with the
// engine's own canvas.
#pragma once

#include "platform/picture/bitmap32.h"

namespace kw {

// Fills `bitmap` black, then draws the sector of the ellipse inscribed in
// (0, 0)-(Width, Height) that runs counter-clockwise on screen from the
// radial of `startDegrees` to the radial of `endDegrees`. An angle a stands
// for the point (Round(W/2 · (1 + sin a)), Round(H/2 · (1 − cos a))): 0 is
// the top, 90 the right side. Radials through the same point give the
// whole ellipse.
void DrawEllipseSector(TBitmap32& bitmap, double startDegrees, double endDegrees);

}  // namespace kw
