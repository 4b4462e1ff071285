// Drawing animations on the device's frame: the current row at the
// animation's place, turned by the animation's angle, the cross-fade's two
// pictures, the keys as they stand while frames are not shown, the
// background, and embedded animations at their aligned place.
#include "animation_fixture.h"

namespace kw::test {
namespace {

constexpr uint32_t Red = 0xFF0000FF, Blue = 0xFFFF0000;

using AnimationRender = TAnimationTest;

// The 4 × 2 actor at (10, 20) of an animation at (100, 50): its centre
// lies at (112, 71), so the picture covers (110, 70) to (113, 71).
TEST_F(AnimationRender, TheCurrentRowIsDrawnAtTheAnimationsPlace) {
  const TBitmap32 picture = PatternPicture(4, 2);
  LoadAnimations(AnimJson(3, "An", R"("ShowAn": true, "X": 100, "Y": 50, "Order": 2)",
                          KeyJson(10, 3, ActorJson(100, "A", 10, 20)) + "," +
                              KeyJson(11, 0, ActorJson(110, "A", 30, 20))));
  TKwAnim& anim = Anim("S.An");
  const struct {
    int32_t pos;
    int left;  // -1: nothing drawn
  } cases[] = {{0, 110}, {2, 120}, {3, 125}, {4, 130}, {-1, -1}, {5, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    device.Canvas().Clear(kBackground);
    anim.Pos = c.pos;
    DrawScreen(Screen("S"));
    if (c.left < 0) EXPECT_EQ(ChangedPixels(), 0);
    else EXPECT_TRUE(FrameShows(c.left, 70, picture));
  }
  // Only in the animation's own layer.
  device.Canvas().Clear(kBackground);
  anim.Pos = 0;
  for (int32_t layer : {0, 1, 3}) Screen("S").Render(layer, 0xFFFFFFFF, 0, 0, false);
  EXPECT_EQ(ChangedPixels(), 0);
}

// The animation's Angle turns every actor about its own centre.
TEST_F(AnimationRender, TheAnimationsAngleTurnsTheActors) {
  const TBitmap32 picture = PatternPicture(4, 2);
  LoadAnimations(AnimJson(3, "An", R"("ShowAn": true, "Angle": 180)", KeyJson(10, 0, ActorJson(100, "A", 10, 10))));
  Anim("S.An").Pos = 0;
  DrawScreen(Screen("S"));
  TBitmap32 turned(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) turned.At(x, y) = picture.At(3 - x, 1 - y);
  EXPECT_TRUE(FrameShows(10, 10, turned));
}

// A cross-fading key shows the first pattern alone at its first frame and
// the second alone at its last; between them both, blended.
TEST_F(AnimationRender, ACrossFadeShowsOnePictureAtEachEnd) {
  LoadAnimations(AnimJson(3, "An", R"("ShowAn": true)",
                          KeyJson(10, 4, ActorJson(100, "A", 10, 10, R"("imImage": "strip.bmp", "Anim": 0)"),
                                  R"("Morph": true)") +
                              "," +
                              KeyJson(11, 0, ActorJson(110, "A", 20, 10, R"("imImage": "strip.bmp", "Anim": 2)"))));
  TKwAnim& anim = Anim("S.An");
  const struct {
    int32_t pos;
    int left;
    uint32_t colour;
  } ends[] = {{0, 10, Red}, {4, 20, Blue}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.pos);
    device.Canvas().Clear(kBackground);
    anim.Pos = e.pos;
    DrawScreen(Screen("S"));
    EXPECT_TRUE(FrameShows(e.left, 10, TBitmap32(2, 2, e.colour)));
  }
  device.Canvas().Clear(kBackground);
  anim.Pos = 2;
  DrawScreen(Screen("S"));
  EXPECT_EQ(ChangedPixels(), 8) << "both pictures, faded";
  EXPECT_NE(Px(10, 10), Red);
  EXPECT_NE(Px(20, 10), Blue);
}

// Without ShowAn the keys' images are drawn as they stand, the first key
// last (on top), and the background sits at the parent's origin; with it
// the background moves with the animation.
TEST_F(AnimationRender, WithoutShowAnTheKeysAreDrawnAsTheyStand) {
  WritePicture("bg.bmp", TBitmap32(2, 1, 0xFF00FF00));
  for (bool showAn : {false, true}) {
    SCOPED_TRACE(showAn);
    LoadAnimations(AnimJson(3, "An", std::string(R"("ImBack": "bg.bmp", "X": 40, "Y": 5, "ShowAn": )") +
                                         (showAn ? "true" : "false"),
                            KeyJson(10, 0, ActorJson(100, "A", 0, 0, R"("imImage": "strip.bmp", "Anim": 0)")) + "," +
                                KeyJson(11, 0, ActorJson(110, "A", 1, 0, R"("imImage": "strip.bmp", "Anim": 2)"))));
    TKwAnim& anim = Anim("S.An");
    EXPECT_EQ(anim.SizeX, 2) << "the background gives the size";
    anim.Pos = 1;
    DrawScreen(Screen("S"));
    if (!showAn) {
      EXPECT_EQ(Px(0, 0), 0xFF00FF00u);
      EXPECT_EQ(Px(40, 5), Red);
      EXPECT_EQ(Px(41, 5), Red) << "the first key's image lies on top";
      EXPECT_EQ(Px(42, 5), Blue);
    } else {
      EXPECT_EQ(Px(0, 0), kBackground);
      EXPECT_EQ(Px(40, 5), 0xFF00FF00u);
      EXPECT_EQ(Px(41, 5), Blue) << "row 1 shows the second key's pose over the background";
      EXPECT_EQ(Px(42, 6), Blue);
      EXPECT_EQ(Px(43, 5), kBackground);
    }
  }
}

// An embedded animation draws the animation's row at its own Pos, from its
// place aligned by its anchors with the animation's size.
TEST_F(AnimationRender, EmbeddedAnimationsDrawAtTheirAlignedPlace) {
  const TBitmap32 picture = PatternPicture(4, 2);
  LoadAnimations(ElementJson("TKwExAnim", 5, "Ex", R"("obAnim": 50, "PosHor": 1, "PosVert": 2, "X": 200, "Y": 100, "Pos": 1)"),
                 AnimJson(50, "Shown", R"("SizeX": 40, "SizeY": 20, "X": 500)",
                          KeyJson(51, 1, ActorJson(510, "A", 0, 0)) + "," + KeyJson(52, 1, ActorJson(520, "A", 10, 0))));
  DrawScreen(Screen("S"));
  // Origin (180, 80); frame 1 is halfway to x = 10.
  EXPECT_TRUE(FrameShows(185, 80, picture));
}

}  // namespace
}  // namespace kw::test
