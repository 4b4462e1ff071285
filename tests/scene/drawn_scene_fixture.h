// A game read onto a rendering device, with pictures the test writes into
// the game folder, drawn as the frame loop draws a screen (one pass per
// layer of the game), and a check that compares a small window of the
// frame with the picture expected there, pixel by pixel, and finds the
// rest of the frame untouched.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "root_fixture.h"
#include "scene/image_element.h"
#include "scene/screen_element.h"
#include "support/picture_files.h"

namespace kw::test {

// Opaque and unlike any colour the tests draw.
constexpr uint32_t kBackground = 0xFF302010;

class TDrawnSceneTest : public TRootTest {
 protected:
  // A 32-bit BMP (alpha as given) or 24-bit BMP (no alpha channel).
  void WritePicture(const std::string& name, const TBitmap32& picture, int bits = 32) {
    WriteGameFile(name, BmpFile(picture, bits));
  }
  // Reads the game onto the device and clears the frame.
  void LoadScene(const std::string& json) {
    LoadGameOn(json, device);
    device.Canvas().Clear(kBackground);
  }
  TKwImage& Image(const std::string& path) { return static_cast<TKwImage&>(At(path)); }
  TKwScreen& Screen(const std::string& path) { return static_cast<TKwScreen&>(At(path)); }

  // One pass per layer of the game over `screen`, as the frame loop draws
  // the current screen.
  void DrawScreen(TKwElement& screen) {
    for (int32_t layer = root->MinOrder(); layer <= root->MaxOrder(); ++layer)
      screen.Render(layer, 0xFFFFFFFF, 0, 0, false);
  }

  uint32_t Px(int x, int y) const { return device.Frame().At(x, y); }
  int ChangedPixels() const {
    int n = 0;
    for (uint32_t p : device.Frame().Pixels) n += p != kBackground;
    return n;
  }

  // The window of the frame at (left, top), the size of `expected`, holds
  // exactly `expected`, and every pixel outside it is the background.
  ::testing::AssertionResult FrameShows(int left, int top, const TBitmap32& expected) const {
    const TBitmap32& frame = device.Frame();
    bool same = true;
    for (int y = 0; y < expected.Height; ++y)
      for (int x = 0; x < expected.Width; ++x)
        same = same && Inside(left + x, top + y) && frame.At(left + x, top + y) == expected.At(x, y);
    int outside = 0;
    for (int y = 0; y < frame.Height; ++y)
      for (int x = 0; x < frame.Width; ++x) {
        const bool in = x >= left && x < left + expected.Width && y >= top && y < top + expected.Height;
        if (!in && frame.At(x, y) != kBackground) ++outside;
      }
    if (same && outside == 0) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << outside << " pixels changed outside the window at (" << left << ", " << top << ")\n";
    // At most 24 rows and columns of the window (and its rim) are shown.
    for (int y = -1; y <= std::min(expected.Height, 24); ++y) {
      failure << "row " << top + y << ":";
      for (int x = -1; x <= std::min(expected.Width, 24); ++x) {
        const bool in = x >= 0 && x < expected.Width && y >= 0 && y < expected.Height;
        const uint32_t want = in ? expected.At(x, y) : kBackground;
        const uint32_t got = Inside(left + x, top + y) ? frame.At(left + x, top + y) : 0;
        char cell[40];
        std::snprintf(cell, sizeof cell, got == want ? " %08X" : " %08X!=%08X", got, want);
        failure << cell;
      }
      failure << "\n";
    }
    return failure;
  }

  TDevice device;

 private:
  bool Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < device.Frame().Width && y < device.Frame().Height;
  }
};

// An element object of the game's JSON form: class, key and Id, visible
// unless `props` says otherwise, more properties as JSON members ("rX": 10,
// ...) and children objects.
inline std::string ElementJson(const std::string& cls, int key, const std::string& id,
                               const std::string& props = "", const std::string& children = "") {
  std::string members = R"("Key": )" + std::to_string(key) + R"(, "Id": ")" + id + R"(")";
  if (props.find(R"("Vis")") == std::string::npos) members += R"(, "Vis": true)";
  if (!props.empty()) members += ", " + props;
  return R"({"class": ")" + cls + R"(", "properties": {)" + members + R"(}, "children": [)" + children + "]}";
}

// A game (root key 1) whose first screen "S" (key 2) holds `children`;
// `more` adds further screens after it.
inline std::string GameJson(const std::string& children, const std::string& screenProps = "",
                            const std::string& rootProps = "", const std::string& more = "") {
  return R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Scene")" + (rootProps.empty() ? "" : ", " + rootProps) +
         R"(}, "children": [)" + ElementJson("TKwScreen", 2, "S", screenProps, children) +
         (more.empty() ? "" : ", " + more) + "]}";
}

// A picture of `w` × `h` with `outside` everywhere and `inside` on the
// pixels of [x0, x0 + iw) × [y0, y0 + ih).
inline TBitmap32 BoxPicture(int w, int h, uint32_t outside, int x0, int y0, int iw, int ih, uint32_t inside) {
  TBitmap32 p(w, h, outside);
  for (int y = y0; y < y0 + ih; ++y)
    for (int x = x0; x < x0 + iw; ++x) p.At(x, y) = inside;
  return p;
}

}  // namespace kw::test
