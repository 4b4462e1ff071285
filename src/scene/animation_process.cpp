// The process tick of animations: TKwAnim plays its own table one frame a
// tick, raising "anAnim" as it advances and "anStop" once at its end;
// TKwExAnim steps its own position through another animation's table.
#include "scene/animation_element.h"
#include "scene/shell_state.h"

namespace kw {

void TKwAnim::Process() {
  if (Vis && Active) {
    if (Pos < FrameCount() - 1 || Rep) {
      WritePos(int64_t(Pos) + 1);
      RunScript("anAnim", exAnim);
    } else {
      Active = 0;
      RunScript("anStop", exStop);
    }
  }
  TKwElement::Process();
}

void TKwExAnim::Process() {
  TKwAnim* anim = Animation();
  // In test mode the author edits the animation while it plays: its table
  // follows every change.
  if (anim && Shell().TestMode) anim->Build();
  if (Active && Pos >= 0) {
    const int64_t n = anim ? anim->FrameCount() : 0;
    const int64_t next = int64_t(Pos) + 1;
    Pos = int32_t(next < n ? next : Rep ? 0 : n - 1);
  }
  TKwElement::Process();
}

}  // namespace kw
