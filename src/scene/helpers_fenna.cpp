// Rules of the second game: the list of things to find and its counters,
// pairs of matching objects, neighbours in a row, a row to sort, and the
// hover-reveal of hidden shapes.
#include <algorithm>
#include <cstdlib>

#include "platform/base/codepage.h"
#include "scene/game_helpers.h"
#include "scene/shell_state.h"
#include "script/pascalc.h"

namespace kw {

namespace {

constexpr int32_t kRevealFade = 15;

bool SameTag(TKwElement& a, TKwElement& b) { return !a.Tag.empty() && AsciiEqualNoCase(a.Tag, b.Tag); }

// The level's count CNN (a value of the image's parent) rises by one and
// the game interface's counter GI.CNT shows it. GI is a value of the image
// or a variable of the calling script.
void CountUp(TBuiltinCall& c, TKwElement& image) {
  const int32_t count = IntegerAt(image, ".CNN").value_or(0) + 1;
  SetIntegerAt(image, ".CNN", count);
  SetAt(image, "GI.CNT.TEXT", TValue::String(std::to_string(count)), &c.Calc().Vars);
}

// The two objects the player picked, kept in the image's (the first
// argument's) values OB1 and OB2, with their places in their parent's list
// (PARPOS) and whether they stand side by side; none unless both are set,
// live and distinct. The pick is forgotten (OB1, OB2 := NIL) as it is read.
struct TPicked {
  TKwElement* Image = nullptr;
  TKwElement* First = nullptr;
  TKwElement* Second = nullptr;
  bool Neighbours = false;
};

std::optional<TPicked> TakePickedPair(const TBuiltinCall& c) {
  TPicked p;
  p.Image = ImageArg(c);
  if (!p.Image) return std::nullopt;
  p.First = ElementAt(*p.Image, "OB1");
  p.Second = ElementAt(*p.Image, "OB2");
  if (!p.First || !p.Second || p.First == p.Second) return std::nullopt;
  const int32_t first = IntegerAt(*p.Image, "OB1.PARPOS").value_or(0);
  const int32_t second = IntegerAt(*p.Image, "OB2.PARPOS").value_or(0);
  p.Neighbours = std::abs(first - second) == 1;
  SetAt(*p.Image, "OB1", TValue::Element(0));
  SetAt(*p.Image, "OB2", TValue::Element(0));
  return p;
}

}  // namespace

// FennaGIListUpdate(image): the game interface's list of things to find.
// The level played is the interface's parent's value L (.L, a reference
// the game keeps). Its things are its image children tagged FIND; a level
// that keeps its things in a layer of their own names it by its value L
// (.L.L), and on "Level13" (.L.ID) they lie in its child "front" (the
// foreground layer). Those still visible are to be found: their Keys, each
// followed by ";", become the list GI.LIST and the elements of the image
// list IMLIST (shown while anything is left); CNTS counts them and CNTH the
// things found (hidden), and the texts CNTS and CNTH beside the interface
// show both counts.
bool FennaGIListUpdate(TBuiltinCall& c) {
  TKwElement* gi = ImageArg(c);
  if (!gi) return true;
  TKwElement* level = ElementAt(*gi, ".L");
  if (!level) return true;
  const std::optional<TValue> id = ValueAt(*gi, ".L.ID");
  if (id && AsciiEqualNoCase(id->ToString(), "Level13")) level = level->FindChildById("front");
  else if (TKwElement* layer = ElementAt(*gi, ".L.L")) level = layer;
  if (!level) return true;
  std::string keys;
  int32_t shown = 0, found = 0;
  for (TKwElement* thing : ImageChildren(*level)) {
    if (!AsciiEqualNoCase(thing->Tag, "FIND")) continue;
    if (!Visible(*thing)) {
      ++found;
      continue;
    }
    ++shown;
    keys += std::to_string(thing->Key) + ";";
  }
  SetAt(*gi, "GI.LIST", TValue::String(keys), &c.Calc().Vars);
  SetIntegerAt(*gi, "CNTS", shown);
  SetAt(*gi, ".CNTS.TEXT", TValue::String(std::to_string(shown)));
  SetIntegerAt(*gi, "CNTH", found);
  SetAt(*gi, ".CNTH.TEXT", TValue::String(std::to_string(found)));
  SetAt(*gi, ".IMLIST.ELEMENTS", TValue::String(keys));
  SetIntegerAt(*gi, ".IMLIST.VIS", shown > 0 ? 1 : 0);
  return true;
}

// FennaLevel2LogPr(image): pairs. The level's pointer holder MS keeps the
// objects clicked (OB1, OB2) and their number (OBC). With one picked, the
// marker O moves to it (its values X and Y take the object's position).
// With two: when they are different objects of the same Tag the pair is
// found: both vanish, the marker moves to the second, the count goes up
// (CountUp) and "Lev2.Ok" plays; either way the pick starts over (OBC 0,
// OB1 and OB2 empty).
bool FennaLevel2LogPr(TBuiltinCall& c) {
  TKwElement* image = ImageArg(c);
  if (!image) return true;
  const int32_t picked = IntegerAt(*image, ".MS.OBC").value_or(0);
  auto mark = [image](TKwElement& at) {
    SetIntegerAt(*image, ".O.X", at.GetAbsX());
    SetIntegerAt(*image, ".O.Y", at.GetAbsY());
  };
  TKwElement* first = ElementAt(*image, ".MS.OB1");
  if (picked == 1 && first) mark(*first);
  if (picked < 2) return true;
  TKwElement* second = ElementAt(*image, ".MS.OB2");
  if (first && second && first != second && SameTag(*first, *second)) {
    SetIntegerAt(*first, "VIS", 0);
    SetIntegerAt(*second, "VIS", 0);
    mark(*second);
    CountUp(c, *image);
    PlayLogicalSound(*image, "Lev2.Ok");
  }
  SetIntegerAt(*image, ".MS.OBC", 0);
  SetAt(*image, ".MS.OB1", TValue::Element(0));
  SetAt(*image, ".MS.OB2", TValue::Element(0));
  return true;
}

// Fenna2Lev20Log(image): neighbours. The image's values OB1 and OB2 are the
// two objects picked in a row; when they stand side by side (their PARPOS
// differ by one) and share a Tag they are a pair: both vanish, the count
// goes up (CountUp) and "Lev20.Ok" plays; any other pick plays "Lev20.No".
// The pick is then forgotten.
bool Fenna2Lev20Log(TBuiltinCall& c) {
  const std::optional<TPicked> p = TakePickedPair(c);
  if (!p) return true;
  if (!p->Neighbours || !SameTag(*p->First, *p->Second)) {
    PlayLogicalSound(*p->Image, "Lev20.No");
    return true;
  }
  SetIntegerAt(*p->First, "VIS", 0);
  SetIntegerAt(*p->Second, "VIS", 0);
  CountUp(c, *p->Image);
  PlayLogicalSound(*p->Image, "Lev20.Ok");
  return true;
}

// Fenna2Lev23Log(image): a row to sort. The two objects picked (OB1, OB2)
// swap their frames when they are neighbours (PARPOS one apart), with the
// sound "Lev23.Swap"; others play "Lev23.No". When after a swap every image
// of the row shows the frame of its place (Anim = PARPOS - 1) the row is
// sorted: the count goes up (CountUp) and "Lev23.Ok" plays. The pick is
// then forgotten.
bool Fenna2Lev23Log(TBuiltinCall& c) {
  const std::optional<TPicked> p = TakePickedPair(c);
  if (!p) return true;
  TKwElement& image = *p->Image;
  if (!p->Neighbours || !p->First->Parent()) {
    PlayLogicalSound(image, "Lev23.No");
    return true;
  }
  const int32_t a = int32_t(NumberOf(*p->First, "ANIM")), b = int32_t(NumberOf(*p->Second, "ANIM"));
  SetIntegerAt(*p->First, "ANIM", b);
  SetIntegerAt(*p->Second, "ANIM", a);
  PlayLogicalSound(image, "Lev23.Swap");
  const std::vector<TKwElement*> row = ImageChildren(*p->First->Parent());
  const bool sorted = std::all_of(row.begin(), row.end(), [](TKwElement* e) {
    return int32_t(NumberOf(*e, "ANIM")) == e->IndexInParent();
  });
  if (!sorted) return true;
  CountUp(c, image);
  PlayLogicalSound(image, "Lev23.Ok");
  return true;
}

// F2L4P(image): a shape that shows itself under the pointer. Under the
// pointer it becomes opaque at once, with the sound "Lev18.Ok" the moment
// it appears (when it was fully transparent); elsewhere it fades out by 15
// a call.
bool F2L4P(TBuiltinCall& c) {
  TKwElement* image = ImageArg(c);
  if (!image) return true;
  const int32_t trans = int32_t(NumberOf(*image, "HXTRANS"));
  if (Shell().CursorAt == image) {
    if (trans == 0) PlayLogicalSound(*image, "Lev18.Ok");
    SetIntegerAt(*image, "HXTRANS", 255);
  } else if (trans > 0) {
    SetIntegerAt(*image, "HXTRANS", std::max(0, trans - kRevealFade));
  }
  return true;
}

}  // namespace kw
