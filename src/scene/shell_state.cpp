/*
 * Holds the single process-wide shell state behind Shell(), resets it, and clears its element
 * pointers and the script context's before an element goes away; RestartFrameTimer forwards to the
 * shell's hook.
 */
#include "scene/shell_state.h"

#include "media/picture_table.h"
#include "scene/element.h"
#include "scene/text_element.h"
#include "script/script_context.h"

namespace kw {

TShellState& Shell() {
  // Never destroyed, so elements destroyed late at exit can still clear it.
  static TShellState* state = new TShellState;
  return *state;
}

void ResetShellState() {
  // The assignment also empties every std::function hook.
  Shell() = TShellState{};
  ResetKwImages();
}

void ForgetElementReferences(const TKwElement* element) {
  TShellState& s = Shell();
  auto forget = [element](auto*& ref) {
    // Only a reference equal to element itself is cleared; the cast lets the TKwText pointer
    // compare as a TKwElement.
    if (ref && static_cast<const TKwElement*>(ref) == element) ref = nullptr;
  };
  forget(s.CurrentScreen);
  forget(s.NextScreen);
  forget(s.CursorAt);
  forget(s.PressedElement);
  forget(s.CursorElement);
  forget(s.EntryText);
  TScriptContext& ctx = ScriptContext();
  const TScriptElement* gone = element;
  if (ctx.CurrentElement == gone) ctx.CurrentElement = nullptr;
  if (ctx.PreviousElement == gone) ctx.PreviousElement = nullptr;
}

void RestartFrameTimer() {
  if (const auto& restart = Shell().RestartFrameTimer) restart();
}

}  // namespace kw
