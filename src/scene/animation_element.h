// Keyframe animations: TKwAnim (its children are the keys), TKwAnKey (a key
// holding the posed image elements) and TKwExAnim (shows another
// animation's frames at a place of its own). Properties and traversals
// here; the frame table in animation_frames.cpp, the tick and the script
// values in animation_process.cpp, drawing in animation_render.cpp. The
// rules are in docs/animations.md.
#pragma once

#include <string>
#include <string_view>

#include "scene/animation_frames.h"
#include "scene/element.h"

namespace kw {

struct TKwIm;

class TKwAnim : public TKwElement {
 public:
  explicit TKwAnim(TKwElement* parent);
  TKwClass ClassId() const override { return TKwClass::Anim; }

  void SetSizeX(int32_t value) override { SizeX = value; }
  void SetSizeY(int32_t value) override { SizeY = value; }
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }
  // An animation never catches the pointer, nor do its children.
  TKwElement* HitTest(int32_t, int32_t, int32_t, int32_t, uint8_t) override { return nullptr; }
  // ShowAn: row Pos in the animation's own layer. Otherwise the background
  // in its layer, then the keys as they stand, from the last to the first.
  void Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) override;
  // While visible and Active: the next frame and exAnim ("anAnim"), or, at
  // the last frame without Rep, Active off and exStop ("anStop"). Then the
  // base process.
  void Process() override;
  // Each of these rebuilds the table after the base has run (Init only the
  // first time).
  void Init() override;
  void InitPr() override;
  void Update() override;
  void LoadResources() override;
  // After the base: KEYX, KEYY, KEYANG, KEYSCALE, KEYAN, KEYX[n], KEYY[n]
  // from row Pos, and COUNT.
  bool GetValue(const std::string& name, TValue& value) override;

  // Rebuilds the frame table and writes Pos again (wrapping or holding it
  // in the new table); nothing while the game file or a saved state is
  // being read, whose setters would otherwise rebuild it once per key.
  void Build();
  const TAnimFrames& Frames() const { return frames_; }
  // N, the number of frames.
  int32_t FrameCount() const { return frames_.RowCount(); }

  // Writing Pos: a value at or past N gives 0 with Rep, else N - 1.
  void WritePos(int64_t value);
  // Writing Morph stores it and rebuilds the table.
  void SetMorph(TBool8 value);
  // Writing ImBack: RequestImage, not locked; when the picture has a
  // texture now, SizeX and SizeY become its pattern size. Reading: the
  // registered name.
  void SetImBack(std::string_view name);
  std::string ImBack() const;

  // AnimStart: Pos 0, Active, visible, then exStart (EventName untouched).
  void Start();
  // AnimPlay: Active and visible; back to 0 first when at the last frame.
  void Play();

  // Draws row `row` of the table with its top-left origin at (originX,
  // originY): the background, then every record whose picture is loaded,
  // filtered, turned by the animation's Angle plus its own. Nothing for a
  // row outside the table.
  void DrawRow(int64_t row, double originX, double originY, uint32_t tint) const;

  int32_t SizeX = 0, SizeY = 0;
  uint32_t hxDrawFx = 1;
  int32_t Agro = 0;
  TBool8 Modal = 0;
  int32_t Pos = 0;
  TBool8 Morph = 0, Rep = 0, ShowAn = 0, Active = 0;
  TEventScript exStop, exStart, exAnim;
  long double Angle = 0;
  TBool8 Interpol = 0;

 private:
  TKwIm* background_ = nullptr;
  TAnimFrames frames_;
};

class TKwAnKey : public TKwElement {
 public:
  explicit TKwAnKey(TKwElement* parent);
  TKwClass ClassId() const override { return TKwClass::AnKey; }

  // A key's size is its animation's.
  int32_t GetSizeX() const override { return Parent() ? Parent()->GetSizeX() : 0; }
  int32_t GetSizeY() const override { return Parent() ? Parent()->GetSizeY() : 0; }
  // Reading a key's record rebuilds its animation.
  void LoadFromData(std::string_view record) override;

  // Writing Count stores it and rebuilds the animation.
  void SetCount(uint16_t value);
  // The animation this key belongs to; none for a key made on its own.
  TKwAnim* Animation() const;

  uint16_t Count = 0;  // frames from this key to the next, minus one
  TBool8 Morph = 0;
};

class TKwExAnim : public TKwElement {
 public:
  explicit TKwExAnim(TKwElement* parent);
  TKwClass ClassId() const override { return TKwClass::ExAnim; }

  // The animation's size; 0 without one.
  int32_t GetSizeX() const override;
  int32_t GetSizeY() const override;
  // X less 0, half the size or the size by PosHor, plus the parent's.
  int32_t GetAbsX() const override;
  int32_t GetAbsY() const override;
  // The animation's row Pos in this element's layer, aligned by the
  // anchors; the element's own children are not drawn.
  void Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) override;
  // In test mode the animation is rebuilt every tick. While Active (and Pos
  // is not negative) Pos steps on, wrapping with Rep, else holding at the
  // last frame. Then the base process.
  void Process() override;
  // The base; in test mode also the animation's.
  void LoadResources() override;

  // The first direct child of the root that is an animation with Key
  // obAnim; found when needed and kept until obAnim is written.
  TKwAnim* Animation() const;
  void SetObAnim(int32_t key);

  uint8_t PosHor = phLeft;
  uint8_t PosVert = pvTop;
  int32_t obAnim = 0;  // Key of the animation shown
  int32_t Pos = 0;
  TBool8 Rep = 0, Active = 0;

 private:
  // The handle of the animation found, 0 before it is looked up: a handle
  // rather than a pointer, so that it can never dangle.
  mutable uint32_t animation_ = 0;
};

}  // namespace kw
