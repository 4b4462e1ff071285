// Screens: TKwScreen, the top of the elements shown together (a direct
// child of the root), and TKwExScreen, an element that embeds a screen by
// its key (dialogs, panels, shared overlays). TKwScreen lives in
// screen_element.cpp, TKwExScreen's operations in exscreen_element.cpp. The
// rules are in docs/elements.md.
#pragma once

#include <string>
#include <string_view>

#include "scene/element.h"

namespace kw {

struct TKwIm;

// A background picture as screens and animations take it: RequestImage
// of the name, not locked (none for an empty name); when the picture has a
// texture at once, `sizeX` and `sizeY` become its frame size.
TKwIm* RequestBackground(std::string_view name, int32_t& sizeX, int32_t& sizeY);

class TKwScreen : public TKwElement {
 public:
  // Processed and hit-tested even while invisible.
  explicit TKwScreen(TKwElement* parent);
  TKwClass ClassId() const override { return TKwClass::Screen; }

  void SetSizeX(int32_t value) override { SizeX = value; }
  void SetSizeY(int32_t value) override { SizeY = value; }
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }
  // The base test with the screen's Agro as hit parameter; a modal screen
  // catches the pointer in its own layer where nothing on it is hit.
  TKwElement* HitTest(int32_t layer, int32_t x, int32_t y, int32_t hitParam, uint8_t hitFlag) override;
  // In the screen's own layer the background, top-left at the offset, in
  // the tint, then exRender ("Render"); the children in every layer.
  void Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) override;

  // Writing ImBack: RequestImage of the name, not locked; when the picture
  // has a texture at once, SizeX and SizeY become its frame size. An empty
  // name leaves no background.
  void SetImBack(std::string_view name);
  // Reading ImBack: the background's registered name, empty without one.
  std::string ImBack() const;
  TKwIm* Background() const { return background_; }

  int32_t SizeX = 0, SizeY = 0;
  uint32_t hxDrawFx = 1;
  int32_t Agro = 0;  // the hit parameter of every element on the screen
  TBool8 Modal = 0;
  TBool8 AllwaysLoad = 0;

 private:
  TKwIm* background_ = nullptr;
};

class TKwExScreen : public TKwElement {
 public:
  explicit TKwExScreen(TKwElement* parent);
  TKwClass ClassId() const override { return TKwClass::ExScreen; }

  // The embedded screen, found by obScreen among the root's direct
  // children when none is known yet; none when obScreen names no screen.
  // Finding it widens this element's layer range (and its ancestors') to
  // the screen's, so that the layer passes reach it.
  TKwScreen* ReferencedScreen();
  // Writing obScreen stores the key and forgets the screen found.
  void SetObScreen(int32_t key);
  // Where the embedded screen is drawn, in the parent's frame: X less 0,
  // half its width or its width by PosHor (Y likewise).
  int32_t AlignedX() const;
  int32_t AlignedY() const;

  // Nothing when the value is Vis already; a change to visible shows the
  // element (the screen's exShow, then its own) and the screen once more.
  void SetVis(TBool8 value) override;
  // The embedded screen's size; 0 without one.
  int32_t GetSizeX() const override;
  int32_t GetSizeY() const override;
  // The aligned position plus the parent's absolute position.
  int32_t GetAbsX() const override;
  int32_t GetAbsY() const override;
  // The embedded screen at the aligned position (as it is drawn); in layer
  // 0 a modal element catches the pointer where nothing of the screen is
  // hit. The element's own children are not tested.
  TKwElement* HitTest(int32_t layer, int32_t x, int32_t y, int32_t hitParam, uint8_t hitFlag) override;
  // The embedded screen at the aligned position, then the own children.
  void Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) override;
  // Invisible and not MousedNotVis: nothing. Otherwise the screen (when
  // Processing is set), then the element as the base processes it.
  void Process() override;
  // The screen looked up afresh and shown, then the element.
  void Show() override;
  void Update() override;
  void Init() override;
  void InitPr() override;
  // The element's own pictures and children, then the screen's.
  void LoadResources() override;

  uint8_t PosHor = phLeft;
  uint8_t PosVert = pvTop;
  int32_t obScreen = 0;  // Key of the embedded screen
  TBool8 Modal = 0;
  TBool8 Processing = 1;

 private:
  // Runs `step` on the embedded screen, unless there is none or this
  // element is already inside such a step: a screen that embeds itself,
  // directly or through others, is not entered again.
  template <class TStep>
  void ThroughScreen(TStep&& step);
  // ReferencedScreen for the readers that are const: looking the screen up
  // only fills the cache and widens layer ranges, which never shrink.
  const TKwScreen* FoundScreen() const;

  TKwScreen* screen_ = nullptr;
  bool entered_ = false;
};

}  // namespace kw
