// The screen: its background, its modal hit test and the property tables
// of both screen kinds.
#include "scene/screen_element.h"

#include "media/picture_table.h"
#include "platform/canvas/render_device.h"
#include "scene/class_registry.h"
#include "scene/game_root.h"
#include "scene/prop_fields.h"

namespace kw {

TKwScreen::TKwScreen(TKwElement* parent) : TKwElement(parent) { MousedNotVis = 1; }

TKwIm* RequestBackground(std::string_view name, int32_t& sizeX, int32_t& sizeY) {
  TKwIm* picture = name.empty() ? nullptr : &KwImages().RequestImage(name, false);
  // Sizes change only when the texture exists now; with deferred loading the earlier sizes are
  // kept.
  if (picture && picture->Texture) {
    sizeX = picture->Texture->PatternWidth();
    sizeY = picture->Texture->PatternHeight();
  }
  return picture;
}

// A SizeX or SizeY written after ImBack replaces the picture's size; one written before it is
// overwritten when the texture is already there.
void TKwScreen::SetImBack(std::string_view name) { background_ = RequestBackground(name, SizeX, SizeY); }

std::string TKwScreen::ImBack() const { return background_ ? background_->Name : std::string(); }

// The incoming hit parameter is ignored: the children are always tested with this screen's Agro.
TKwElement* TKwScreen::HitTest(int32_t layer, int32_t x, int32_t y, int32_t, uint8_t hitFlag) {
  TKwElement* hit = TKwElement::HitTest(layer, x, y, Agro, hitFlag);
  // The modal catch makes no box test, so it takes the pointer at any point in the screen's layer
  // where no child was hit.
  if (!hit && (Vis || MousedNotVis) && layer == Order() && Modal) return this;
  return hit;
}

void TKwScreen::Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) {
  if (!Loaded) LoadResources();
  if (layer == Order()) {
    if (background_) {
      const TTexture* texture = KwImages().TextureOf(*background_);
      TDevice* device = DeviceOf(*this);
      if (texture && device) device->Canvas().Draw(texture, 0, offsetX, offsetY, tint, hxDrawFx);
    }
    // The exRender script runs whether or not a background was drawn.
    RunScript("Render", Script(esRender));
  }
  // Children render in every layer with the same offset and tint, after the screen's own drawing
  // in its layer.
  TKwElement::Render(layer, tint, offsetX, offsetY, flag);
}

namespace {

// An unchecked cast, valid only for elements that really are TKwScreen; the screen table's getters
// and setters rely on being called for that class.
TKwScreen& Scr(TKwElement& e) { return static_cast<TKwScreen&>(e); }
const TKwScreen& Scr(const TKwElement& e) { return static_cast<const TKwScreen&>(e); }

const TPropInfo kScreenProps[] = {
    KW_BASE_PROPS,
    {"ImBack", TPropType::String, [](const TKwElement& e) -> TPropValue { return Scr(e).ImBack(); },
     [](TKwElement& e, const TPropValue& v) { Scr(e).SetImBack(PropString(v)); }},
    KW_FIELD(TKwScreen, "SizeX", Int, SizeX),
    KW_FIELD(TKwScreen, "SizeY", Int, SizeY),
    KW_FIELD(TKwScreen, "hxDrawFx", UInt, hxDrawFx),
    KW_FIELD(TKwScreen, "Agro", Int, Agro),
    KW_FIELD(TKwScreen, "Modal", Bool, Modal),
    KW_BASE_SCRIPT("exInit", esInit),
    KW_BASE_SCRIPT("exAfterLoad", esAfterLoad),
    KW_BASE_SCRIPT("exUpdate", esUpdate),
    KW_BASE_SCRIPT("exProcess", esProcess),
    KW_ORDER,
    KW_BASE_SCRIPT("exVarRS", esVarRS),
    KW_BASE_SCRIPT("exShow", esShow),
    KW_FIELD(TKwScreen, "Tag", String, Tag),
    KW_FIELD(TKwScreen, "AllwaysLoad", Bool, AllwaysLoad),
    KW_FIELD(TKwScreen, "NotSave", Bool, NotSave),
    KW_BASE_SCRIPT("exRender", esRender),
    KW_FIELD(TKwScreen, "AutoInit", Bool, AutoInit),
};
// Pins the table's length, so adding or removing an entry fails the build until the count is
// updated; entries after a change get new indices from FindProperty.
static_assert(std::size(kScreenProps) == 23);

// The obScreen getter reads the field directly, while the setter goes through SetObScreen; the
// value is cut to int32_t first, so a real 12.9 gives key 12.
const TPropInfo kExScreenProps[] = {
    KW_BASE_PROPS,
    KW_FIELD(TKwExScreen, "PosHor", Enum, PosHor),
    KW_FIELD(TKwExScreen, "PosVert", Enum, PosVert),
    {"obScreen", TPropType::Int, props::GetField<TKwExScreen, &TKwExScreen::obScreen>,
     [](TKwElement& e, const TPropValue& v) { static_cast<TKwExScreen&>(e).SetObScreen(int32_t(PropInt(v))); }},
    KW_BASE_SCRIPT("exVarRS", esVarRS),
    KW_BASE_SCRIPT("exInit", esInit),
    KW_BASE_SCRIPT("exAfterLoad", esAfterLoad),
    KW_BASE_SCRIPT("exMouseIn", esMouseIn),
    KW_BASE_SCRIPT("exMouseOut", esMouseOut),
    KW_BASE_SCRIPT("exMouseMove", esMouseMove),
    KW_BASE_SCRIPT("exMouseDown", esMouseDown),
    KW_BASE_SCRIPT("exMouseUp", esMouseUp),
    KW_BASE_SCRIPT("exUpdate", esUpdate),
    KW_BASE_SCRIPT("exProcess", esProcess),
    KW_FIELD(TKwExScreen, "Modal", Bool, Modal),
    KW_BASE_SCRIPT("exShow", esShow),
    KW_FIELD(TKwExScreen, "Tag", String, Tag),
    KW_FIELD(TKwExScreen, "NotSave", Bool, NotSave),
    KW_FIELD(TKwExScreen, "Processing", Bool, Processing),
};
static_assert(std::size(kExScreenProps) == 23);

}  // namespace

// The returned tables refer to static arrays that last for the whole program.
TPropTable ScreenProperties() { return kScreenProps; }
TPropTable ExScreenProperties() { return kExScreenProps; }

}  // namespace kw
