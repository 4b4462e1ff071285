// Animations read into a game on a rendering device: JSON makers for an
// animation, its keys and their actors, pictures for the actors, and the
// load that acquires the pictures and so builds the frame tables.
#pragma once

#include <string>

#include "drawn_scene_fixture.h"
#include "scene/animation_element.h"

namespace kw::test {

// An actor: an image element of a key, by its Id, at (x, y) with more
// properties; its picture is "a.bmp" unless the properties name another.
inline std::string ActorJson(int key, const std::string& id, double x, double y, const std::string& props = "") {
  std::string members = R"("rX": )" + std::to_string(x) + R"(, "rY": )" + std::to_string(y);
  if (props.find("imImage") == std::string::npos) members += R"(, "imImage": "a.bmp")";
  if (!props.empty()) members += ", " + props;
  return ElementJson("TKwImage", key, id, members);
}

// A key of `count` + 1 frames holding `actors` (comma-separated objects).
inline std::string KeyJson(int key, int count, const std::string& actors, const std::string& props = "") {
  return ElementJson("TKwAnKey", key, "K" + std::to_string(key),
                     R"("Count": )" + std::to_string(count) + (props.empty() ? "" : ", " + props), actors);
}

inline std::string AnimJson(int key, const std::string& id, const std::string& props, const std::string& keys) {
  return ElementJson("TKwAnim", key, id, props, keys);
}

class TAnimationTest : public TDrawnSceneTest {
 protected:
  void SetUp() override {
    TDrawnSceneTest::SetUp();
    WritePicture("a.bmp", PatternPicture(4, 2));  // 4 × 2: centre (2, 1) from the corner
    // Three patterns of 2 × 2: red, green, blue.
    TBitmap32 strip(6, 2, 0xFF0000FF);
    for (int y = 0; y < 2; ++y) strip.At(2, y) = strip.At(3, y) = 0xFF00FF00, strip.At(4, y) = strip.At(5, y) = 0xFFFF0000;
    WritePicture("strip.bmp", strip);
    WriteGameFile("strip.an", "3\r\n1\r\n");
  }

  // The game with `elements` on its screen "S" (and `rootElements` after
  // the screen, at the root), read as the player reads it, then every
  // picture acquired (which builds the tables).
  void LoadAnimations(const std::string& elements, const std::string& rootElements = "") {
    LoadScene(GameJson(elements, "", "", rootElements));
    for (const auto& child : root->Children()) child->LoadResources();
  }
  TKwAnim& Anim(const std::string& path) { return static_cast<TKwAnim&>(At(path)); }
};

}  // namespace kw::test
