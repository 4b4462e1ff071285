// The embedded screen: an element that shows a screen of the game, found by
// its key among the root's direct children, inside another screen. Every
// traversal passes through to the embedded screen before (or, for
// LoadResources, after) the element's own part.
#include "scene/screen_element.h"

namespace kw {

TKwExScreen::TKwExScreen(TKwElement* parent) : TKwElement(parent) {}

TKwScreen* TKwExScreen::ReferencedScreen() {
  if (screen_) return screen_;
  const TKwElement* root = Root();
  if (!root) return nullptr;
  for (const auto& child : root->Children()) {
    if (IsClass(child.get(), TKwClass::Screen) && child->Key == obScreen) {
      screen_ = static_cast<TKwScreen*>(child.get());
      break;
    }
  }
  if (screen_) WidenLayerRange(screen_->MinOrder(), screen_->MaxOrder());
  return screen_;
}

const TKwScreen* TKwExScreen::FoundScreen() const { return const_cast<TKwExScreen*>(this)->ReferencedScreen(); }

void TKwExScreen::SetObScreen(int32_t key) {
  obScreen = key;
  screen_ = nullptr;
}

template <class TStep>
void TKwExScreen::ThroughScreen(TStep&& step) {
  TKwScreen* screen = ReferencedScreen();
  if (!screen || entered_) return;
  struct TInside {
    bool& Flag;
    explicit TInside(bool& flag) : Flag(flag) { Flag = true; }
    ~TInside() { Flag = false; }
  } inside(entered_);
  step(*screen);
}

int32_t TKwExScreen::GetSizeX() const {
  const TKwScreen* screen = FoundScreen();
  return screen ? screen->GetSizeX() : 0;
}

int32_t TKwExScreen::GetSizeY() const {
  const TKwScreen* screen = FoundScreen();
  return screen ? screen->GetSizeY() : 0;
}

int32_t TKwExScreen::AlignedX() const { return ClampToInt32(int64_t(X()) - AnchorShiftWhole(PosHor, GetSizeX())); }
int32_t TKwExScreen::AlignedY() const { return ClampToInt32(int64_t(Y()) - AnchorShiftWhole(PosVert, GetSizeY())); }

int32_t TKwExScreen::GetAbsX() const {
  return Parent() ? ClampToInt32(int64_t(AlignedX()) + Parent()->GetAbsX()) : AlignedX();
}
int32_t TKwExScreen::GetAbsY() const {
  return Parent() ? ClampToInt32(int64_t(AlignedY()) + Parent()->GetAbsY()) : AlignedY();
}

void TKwExScreen::SetVis(TBool8 value) {
  if (value == Vis) return;
  Vis = value;
  if (!Vis || !ReferencedScreen()) return;
  // Show runs the screen's exShow, and the screen is shown once more after
  // it: made visible, the embedded screen's exShow runs twice.
  Show();
  ThroughScreen([](TKwScreen& screen) { screen.Show(); });
}

TKwElement* TKwExScreen::HitTest(int32_t layer, int32_t x, int32_t y, int32_t hitParam, uint8_t hitFlag) {
  if (!Vis && !MousedNotVis) return nullptr;
  TKwElement* hit = nullptr;
  // The point moves by the aligned position, where the screen is drawn,
  // so centred and right- or bottom-aligned screens are hit where they
  // are seen.
  ThroughScreen([&](TKwScreen& screen) {
    hit = screen.HitTest(layer, ClampToInt32(int64_t(x) - AlignedX()), ClampToInt32(int64_t(y) - AlignedY()),
                         hitParam, hitFlag);
  });
  if (!hit && layer == Order() && Modal) return this;
  return hit;
}

void TKwExScreen::Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) {
  if (!Loaded) LoadResources();
  ThroughScreen([&](TKwScreen& screen) {
    screen.Render(layer, tint, offsetX + AlignedX(), offsetY + AlignedY(), false);
  });
  TKwElement::Render(layer, tint, offsetX, offsetY, flag);
}

void TKwExScreen::Process() {
  if (!Vis && !MousedNotVis) return;
  if (Processing) ThroughScreen([](TKwScreen& screen) { screen.Process(); });
  TKwElement::Process();
}

void TKwExScreen::Show() {
  screen_ = nullptr;  // looked up afresh
  ThroughScreen([](TKwScreen& screen) { screen.Show(); });
  TKwElement::Show();
}

void TKwExScreen::Update() {
  ThroughScreen([](TKwScreen& screen) { screen.Update(); });
  TKwElement::Update();
}

void TKwExScreen::Init() {
  if (Initialised) return;
  ThroughScreen([](TKwScreen& screen) { screen.Init(); });
  TKwElement::Init();
}

void TKwExScreen::InitPr() {
  ThroughScreen([](TKwScreen& screen) { screen.InitPr(); });
  TKwElement::InitPr();
}

void TKwExScreen::LoadResources() {
  if (Loaded) return;
  TKwElement::LoadResources();
  ThroughScreen([](TKwScreen& screen) { screen.LoadResources(); });
}

}  // namespace kw
