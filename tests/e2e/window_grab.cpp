// What an X window shows, compared with a picture: the window tests use it
// to prove that the player's window holds the frame the player drew, also
// while the player uploads nothing because the screen stands still.
//   window_grab WINDOW_ID EXPECTED.png [OUT.png]
// Reads the window's pixels from the X server named by DISPLAY, writes them
// to OUT.png when given, and compares them with EXPECTED.png (red, green
// and blue; the window has no alpha). Exit 0 when every pixel is equal,
// 1 when some differ (their count and the first few are printed), 2 when
// the window or the picture cannot be read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/files.h"
#include "platform/picture/bitmap32.h"
#include "platform/picture/png_codec.h"

namespace {

// The window's pixels as 0xAABBGGRR words, opaque.
bool Grab(Display* display, Window window, kw::TBitmap32& out) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  out = kw::TBitmap32(attributes.width, attributes.height);
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const uint32_t r = uint32_t((p & image->red_mask) * 255 / image->red_mask);
      const uint32_t g = uint32_t((p & image->green_mask) * 255 / image->green_mask);
      const uint32_t b = uint32_t((p & image->blue_mask) * 255 / image->blue_mask);
      out.Pixels[size_t(y) * size_t(attributes.width) + size_t(x)] = 0xFF000000u | b << 16 | g << 8 | r;
    }
  XDestroyImage(image);
  return true;
}

bool ReadPng(const char* file, kw::TBitmap32& out) {
  std::vector<uint8_t> bytes;
  return kw::ReadWholeFile(file, bytes) && kw::DecodePng(bytes.data(), bytes.size(), out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: window_grab WINDOW_ID EXPECTED.png [OUT.png]\n");
    return 2;
  }
  const Window window = Window(std::strtoul(argv[1], nullptr, 0));
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_grab: no X display\n");
    return 2;
  }
  kw::TBitmap32 shown, expected;
  const bool grabbed = Grab(display, window, shown);
  XCloseDisplay(display);
  if (!grabbed) {
    std::fprintf(stderr, "window_grab: cannot read window %s\n", argv[1]);
    return 2;
  }
  if (argc == 4 && !kw::WritePngFile(argv[3], shown)) std::fprintf(stderr, "window_grab: cannot write %s\n", argv[3]);
  if (!ReadPng(argv[2], expected)) {
    std::fprintf(stderr, "window_grab: cannot read %s\n", argv[2]);
    return 2;
  }
  if (shown.Width != expected.Width || shown.Height != expected.Height) {
    std::printf("the window is %d x %d, the picture %d x %d\n", shown.Width, shown.Height, expected.Width,
                expected.Height);
    return 1;
  }
  long differing = 0;
  for (int y = 0; y < shown.Height; ++y)
    for (int x = 0; x < shown.Width; ++x) {
      const uint32_t a = shown.At(x, y) & 0xFFFFFF, b = expected.At(x, y) & 0xFFFFFF;
      if (a != b && ++differing <= 5) std::printf("(%d,%d): window %06X, picture %06X\n", x, y, a, b);
    }
  if (differing) {
    std::printf("%ld pixels differ\n", differing);
    return 1;
  }
  std::printf("the window shows the picture\n");
  return 0;
}
