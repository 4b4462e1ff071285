/*
 * Gives the image element its sizes, its position and its property table. Scale and Angle are
 * stored as whole thousandths through ToThousandths, so a value written through the table reads
 * back rounded. The picture is held as an entry of the picture table, and every size and pixel
 * query goes through LoadedTexture, so each yields 0 until that entry has a non-empty texture.
 * hxColor and hxTrans share the one Colour word.
 */
#include "scene/image_element.h"

#include <cmath>

#include "media/picture_table.h"
#include "scene/class_registry.h"
#include "scene/colour_word.h"
#include "scene/prop_fields.h"
#include "scene/property_error.h"

namespace kw {

// The range check runs on the rounded double, so NaN, infinities and anything past the int32
// limits throw instead of converting; 0.12345 gives 123.
int32_t ToThousandths(double value) {
  const double scaled = std::nearbyint(value * 1000.0);
  if (!std::isfinite(scaled) || scaled > 2147483647.0 || scaled < -2147483648.0)
    throw EPropertyValue("value out of range");
  return int32_t(scaled);
}

TKwImage::TKwImage(TKwElement* parent) : TKwElement(parent) {}

// Both setters assign only after ToThousandths returns, so a throw leaves the stored value
// unchanged.
void TKwImage::SetScale(double value) { scaleMilli_ = ToThousandths(value); }
void TKwImage::SetAngle(double value) { angleMilli_ = ToThousandths(value); }

void TKwImage::SetImImage(std::string_view name) {
  // The pointer refers to the entry inside the table KwImages returns.
  picture_ = name.empty() ? nullptr : &KwImages().RequestImage(name, false);
}

std::string TKwImage::ImImage() const { return picture_ ? picture_->Name : std::string(); }

// Null when there is no entry, no texture yet, or an empty texture; the size and pixel queries
// below answer 0 in each case.
const TTexture* TKwImage::LoadedTexture() const {
  const TTexture* texture = picture_ ? picture_->Texture : nullptr;
  return texture && !texture->Empty() ? texture : nullptr;
}

int32_t TKwImage::FrameWidth() const {
  const TTexture* texture = LoadedTexture();
  return texture ? texture->PatternWidth() : 0;
}

int32_t TKwImage::FrameHeight() const {
  const TTexture* texture = LoadedTexture();
  return texture ? texture->PatternHeight() : 0;
}

uint32_t TKwImage::FramePixel(int32_t x, int32_t y) const {
  const TTexture* texture = LoadedTexture();
  return texture ? texture->PatternPixel(texture->ClampPattern(Anim), x, y) : 0;
}

int32_t TKwImage::GetSizeX() const {
  const TTexture* texture = LoadedTexture();
  // The product is taken in long double because ScaleX is one, then rounded halves to even: width
  // 5 at Scale 0.5 gives 2.5 and so 2, and width 100 at Scale 1.5 and ScaleX 0.5 gives 75.
  return texture ? RoundHalfEven(double(texture->PatternWidth() * Scale() * ScaleX)) : 0;
}

int32_t TKwImage::GetSizeY() const {
  const TTexture* texture = LoadedTexture();
  return texture ? RoundHalfEven(double(texture->PatternHeight() * Scale() * ScaleY)) : 0;
}

// The size feeds the anchor, so a centred or right-anchored image shifts when its texture loads or
// its scale changes.
int32_t TKwImage::GetAbsX() const { return AnchoredAbsX(PosHor, GetSizeX()); }
int32_t TKwImage::GetAbsY() const { return AnchoredAbsY(PosVert, GetSizeY()); }

namespace {

// These are unchecked downcasts: the table's accessors assume they are handed a TKwImage.
TKwImage& Img(TKwElement& e) { return static_cast<TKwImage&>(e); }
const TKwImage& Img(const TKwElement& e) { return static_cast<const TKwImage&>(e); }

// hxColor and hxTrans each rewrite only their own part of Colour, so setting one keeps the other.
const TPropInfo kImageProps[] = {
    KW_BASE_PROPS,
    {"imImage", TPropType::String, [](const TKwElement& e) -> TPropValue { return Img(e).ImImage(); },
     [](TKwElement& e, const TPropValue& v) { Img(e).SetImImage(PropString(v)); }},
    KW_FIELD(TKwImage, "hxDrawFx", UInt, hxDrawFx),
    KW_FIELD(TKwImage, "PosHor", Enum, PosHor),
    KW_FIELD(TKwImage, "PosVert", Enum, PosVert),
    {"Scale", TPropType::Extended, [](const TKwElement& e) -> TPropValue { return Img(e).Scale(); },
     [](TKwElement& e, const TPropValue& v) { Img(e).SetScale(PropReal(v)); }},
    {"Angle", TPropType::Extended, [](const TKwElement& e) -> TPropValue { return Img(e).Angle(); },
     [](TKwElement& e, const TPropValue& v) { Img(e).SetAngle(PropReal(v)); }},
    {"hxColor", TPropType::UInt, [](const TKwElement& e) -> TPropValue { return int64_t(ColourTint(Img(e).Colour)); },
     [](TKwElement& e, const TPropValue& v) { Img(e).Colour = WithTint(Img(e).Colour, uint32_t(PropInt(v))); }},
    {"hxTrans", TPropType::Byte, [](const TKwElement& e) -> TPropValue { return int64_t(ColourOpacity(Img(e).Colour)); },
     [](TKwElement& e, const TPropValue& v) { Img(e).Colour = WithOpacity(Img(e).Colour, uint32_t(PropInt(v))); }},
    KW_FIELD(TKwImage, "MousedNotVis", Bool, MousedNotVis),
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
    KW_FIELD(TKwImage, "MousedVis", Bool, MousedVis),
    KW_FIELD(TKwImage, "Anim", Int, Anim),
    KW_FIELD(TKwImage, "NoMsKwDB", Bool, NoMsKwDB),
    KW_ORDER,
    KW_FIELD(TKwImage, "rX", Real, rX),
    KW_FIELD(TKwImage, "rY", Real, rY),
    KW_FIELD(TKwImage, "ScaleX", Extended, ScaleX),
    KW_FIELD(TKwImage, "ScaleY", Extended, ScaleY),
    KW_FIELD(TKwImage, "Interpol", Bool, Interpol),
    KW_FIELD(TKwImage, "InterpolSc", Bool, InterpolSc),
    KW_FIELD(TKwImage, "MsKeep", Bool, MsKeep),
    KW_FIELD(TKwImage, "Tag", String, Tag),
    KW_FIELD(TKwImage, "TextId", String, TextId),
    KW_FIELD(TKwImage, "NotSave", Bool, NotSave),
};
// Pins the entry count, so adding or removing a property without updating this number fails to
// compile.
static_assert(std::size(kImageProps) == 38);

}  // namespace

TPropTable ImageProperties() { return kImageProps; }

}  // namespace kw
