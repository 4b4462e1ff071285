/*
 * Fills an error's message from kErrTable with the caller's details, putting the next detail at
 * each "{}" mark.
 */
#include "script/script_errors.h"

namespace kw {

std::string ErrText(TErr id, std::initializer_list<std::string_view> details) {
  std::string_view text = kErrTable[size_t(id)].text;
  std::string out;
  out.reserve(text.size() + 32);
  auto next = details.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}') {
      // Details beyond the number of marks are dropped.
      if (next != details.end()) out.append(*next++);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace kw
