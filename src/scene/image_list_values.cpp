// The image list's script values: ELEMENTS, the Keys of its images as a
// text ("12;15;"), read and written, and SELEL, the image under the
// pointer. Saved game state reads and writes the list through ELEMENTS.
#include <charconv>

#include "scene/image_element.h"
#include "scene/image_list_element.h"

namespace kw {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// A whole item read as a decimal Key, with an optional sign.
bool KeyOf(std::string_view item, int32_t& key) {
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  if (item.empty()) return false;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), key);
  return ec == std::errc() && end == item.data() + item.size();
}

}  // namespace

std::string TKwImList::ElementsText() const {
  std::string text;
  for (const TEntry& entry : entries_) {
    // An element gone has no Key to give.
    if (const TKwElement* e = ElementFromHandle(entry.Image)) text += std::to_string(e->Key) + ';';
  }
  return text;
}

// Items that are not numbers, or whose Key names no image element, are
// skipped; the others are added in their order.
void TKwImList::SetElementsText(std::string_view text) {
  Clear();
  ScrollRow = 0;
  TKwElement* root = Root();
  while (!text.empty()) {
    const size_t end = text.find(';');
    const std::string_view item = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    int32_t key = 0;
    if (!root || !KeyOf(item, key)) continue;
    TKwElement* e = root->FindByKey(key);
    if (IsClass(e, TKwClass::Image)) Add(static_cast<TKwImage&>(*e));
  }
}

bool TKwImList::GetValue(const std::string& name, TValue& value) {
  if (TKwElement::GetValue(name, value)) return true;
  if (name == "ELEMENTS") {
    value = TValue::String(ElementsText());
    return true;
  }
  if (name == "SELEL") {
    const TKwImage* image = ImageAt(hovered_);
    value = image ? TValue::Element(image->Handle()) : TValue::Byte(0);
    return true;
  }
  return false;
}

bool TKwImList::SetValue(const std::string& name, const TValue& value) {
  if (TKwElement::SetValue(name, value)) return true;
  if (name == "ELEMENTS") {
    SetElementsText(value.ToString());
    return true;
  }
  return false;
}

}  // namespace kw
