// Picture pixels from scripts: the alpha or the colour of one pixel of the
// frame an image element shows now.
#include "platform/picture/bitmap32.h"
#include "scene/engine_library.h"
#include "scene/image_element.h"

namespace kw {

namespace {

// Pixel (x, y) of the image element given first, read into the result
// through `value`. Another number of arguments than three, or a first
// argument that is no image element, gives nothing: no result. An image
// without a loaded picture reads 0.
template <uint32_t (*Value)(uint32_t pixel)>
bool ReadPixel(TBuiltinCall& c) {
  if (c.Count() != 3) return true;
  TKwElement* e = ElementArg(c, 0);
  if (!IsClass(e, TKwClass::Image)) return true;
  const uint32_t pixel = static_cast<TKwImage*>(e)->FramePixel(c.Integer(1), c.Integer(2));
  c.Return(TValue::Integer(int32_t(Value(pixel))));
  return true;
}

constexpr uint32_t AlphaOf(uint32_t pixel) { return ColourAlpha(pixel); }
// The colour word with its alpha byte cleared: 0x00BBGGRR.
constexpr uint32_t ColourOf(uint32_t pixel) { return pixel & 0x00FFFFFFu; }

const TBuiltin kRows[] = {
    {"GetAlpha", ArgsAtLeast(0), ReadPixel<AlphaOf>},
    {"GetPixel", ArgsAtLeast(0), ReadPixel<ColourOf>},
};

}  // namespace

std::span<const TBuiltin> PixelBuiltins() { return kRows; }

}  // namespace kw
