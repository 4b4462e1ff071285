// Element operations from scripts: each takes an element reference and
// runs that element's operation (its event scripts, its place among its
// siblings, its position, the typing focus). A value that is no element,
// or an element of the wrong class, is ignored and the call succeeds.
#include "scene/engine_library.h"
#include "scene/shell_state.h"
#include "scene/text_element.h"

namespace kw {

namespace {

// The operation `Op` of the element given as the one argument.
template <void (TKwElement::*Op)()>
bool OnElement(TBuiltinCall& c) {
  if (TKwElement* e = ElementArg(c, 0)) (e->*Op)();
  return true;
}

// SetFocus(text element): it takes the typed characters from now on.
bool SetFocus(TBuiltinCall& c) {
  if (TKwElement* e = ElementArg(c, 0); IsClass(e, TKwClass::Text)) Shell().EntryText = static_cast<TKwText*>(e);
  return true;
}

// MoveTo(element, x, y): the element's position relative to its parent;
// the result is 0. Any other number of arguments does nothing.
bool MoveTo(TBuiltinCall& c) {
  if (c.Count() != 3) return true;
  const int32_t x = c.Integer(1), y = c.Integer(2);
  if (TKwElement* e = ElementArg(c, 0)) e->SetPos(x, y);
  c.Return(TValue::Integer(0));
  return true;
}

const TBuiltin kRows[] = {
    {"Update", Args(1), OnElement<&TKwElement::Update>},
    {"Process", Args(1), OnElement<&TKwElement::Process>},
    {"ToFront", Args(1), OnElement<&TKwElement::MoveToEnd>},
    {"MsDown", Args(1), OnElement<&TKwElement::MouseDown>},
    {"MsMove", Args(1), OnElement<&TKwElement::MouseMove>},
    {"Init", Args(1), OnElement<&TKwElement::InitPr>},
    {"Show", Args(1), OnElement<&TKwElement::Show>},
    {"SetFocus", Args(1), SetFocus},
    {"MoveTo", ArgsAtLeast(0), MoveTo},
};

}  // namespace

std::span<const TBuiltin> ElementBuiltins() { return kRows; }

}  // namespace kw
