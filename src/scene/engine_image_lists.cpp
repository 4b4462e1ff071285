// ListAdd and ListDel: filling image lists from scripts.
#include "scene/engine_library.h"
#include "scene/image_element.h"
#include "scene/image_list_element.h"

namespace kw {

namespace {

TKwImList* ListArg(const TBuiltinCall& c) {
  TKwElement* e = ElementArg(c, 0);
  return IsClass(e, TKwClass::ImList) ? static_cast<TKwImList*>(e) : nullptr;
}

// ListAdd(list, image): the image appended to the list when the first is
// an image list and the second an image element; otherwise nothing.
bool ListAdd(TBuiltinCall& c) {
  TKwElement* image = ElementArg(c, 1);
  if (TKwImList* list = ListArg(c); list && IsClass(image, TKwClass::Image))
    list->Add(static_cast<TKwImage&>(*image));
  return true;
}

// ListDel(list, image or Id): the image's first entry removed, or with a
// text (any value that is no element reference, as text) the first entry
// whose image's Id is exactly that text. A reference to anything but an
// image removes nothing.
bool ListDel(TBuiltinCall& c) {
  TKwImList* list = ListArg(c);
  if (!list) return true;
  if (c.Arg(1).kind == TValueKind::Element) {
    if (TKwElement* image = ElementArg(c, 1); IsClass(image, TKwClass::Image))
      list->Remove(static_cast<TKwImage&>(*image));
  } else {
    list->RemoveById(c.String(1));
  }
  return true;
}

const TBuiltin kRows[] = {
    {"ListAdd", ArgsAtLeast(2), ListAdd},
    {"ListDel", ArgsAtLeast(2), ListDel},
};

}  // namespace

std::span<const TBuiltin> ImageListBuiltins() { return kRows; }

}  // namespace kw
