// Switching the current screen. A switch with a loading phase has two
// steps: BeginScreenSwitch marks what the new screen needs and only
// registers its pictures, putting the game behind the loading screen;
// FinishScreenSwitch then loads them (showing progress), makes the new
// screen current and runs the switch events. Between the two the frame
// loop processes only the loading screen.
#include "media/picture_table.h"
#include "media/sound.h"
#include "platform/canvas/render_device.h"
#include "scene/game_root.h"
#include "scene/screen_element.h"
#include "scene/shell_state.h"

namespace kw {

void TKwDB::DrawFrame(bool present) {
  if (const auto& draw = Shell().DrawFrame) {
    draw(present);
    return;
  }
  if (!Device) return;
  Device->Render(0x00000000, true);
  if (present) Device->Present();
}

void TKwDB::RunLoadImProcess() {
  RunScript("LIProcess", exLoadImProcess);
  // One frame at once, so that a progress display shows the new figures.
  DrawFrame(true);
}

void TKwDB::PreloadScreens() {
  for (const auto& child : Children()) {
    if (!IsClass(child.get(), TKwClass::Screen)) continue;
    auto& screen = static_cast<TKwScreen&>(*child);
    screen.Needed = screen.AllwaysLoad != 0;
    if (screen.Needed) screen.LoadResources();
  }
}

namespace {

// Marks a screen as wanted by the coming switch and counts its pictures
// (with loading deferred, requests only register them).
void Prepare(TKwElement& screen) {
  screen.Needed = true;
  screen.LoadResources();
}

}  // namespace

void TKwDB::BeginScreenSwitch(TKwElement& screen, std::span<TKwElement* const> further) {
  TShellState& shell = Shell();
  TKwImages& images = KwImages();
  ClearStars();
  shell.EntryText = nullptr;
  images.ImForLoadCount = 0;
  images.ImForLoadPos = 0;
  shell.Loading = true;
  // The use counts from here on are those of the scene being prepared.
  images.ResetUseCounts();
  ClearLoaded();
  PreloadScreens();
  images.LoadNow = false;
  shell.NextScreen = &screen;
  Prepare(screen);
  if (TKwElement* loading = FindByKey(LoadingScreen)) loading->InitPr();
  for (TKwElement* other : further)
    if (other) Prepare(*other);
  images.LoadNow = true;
  RestartFrameTimer();
}

void TKwDB::FinishScreenSwitch() {
  TShellState& shell = Shell();
  TKwImages& images = KwImages();
  // The frame presented at the end of this tick shows the latest loading
  // view, whatever the loading screen's scripts changed before calling.
  DrawFrame(false);
  if (!shell.Loading) return;

  if (TKwElement* at = shell.CursorAt) at->MouseOut();
  shell.CursorAt = nullptr;
  shell.MouseIsDown = false;

  images.ResetUseCounts();
  ClearLoaded();
  // The pictures the player itself keeps count as used by every scene.
  if (particlesEntry_) images.RequestImage("particles.bmp", false);
  if (glyphEntry_) images.RequestImage("unicode\\unicode.png", true);
  // One more than the pictures registered, so that a progress bar's
  // division is never by zero.
  ++images.ImForLoadCount;
  images.ImForLoadPos = 0;

  // No current screen while the pictures load: the progress frames show
  // only the loading screen.
  shell.CurrentScreen = nullptr;
  for (size_t i = 0; i < ChildCount(); ++i) {
    TKwElement* child = Child(i);
    if (child->Needed) child->LoadResources();
  }
  HandOutParticleTexture();
  shell.CurrentScreen = shell.NextScreen;
  if (shell.Sound) shell.Sound->FadeOutAllMusic();
  RunSetScreen();
  if (TKwElement* current = shell.CurrentScreen) current->Show();
  images.ReleaseUnused();
  RestartFrameTimer();
}

TKwElement* TKwDB::ElementAt(TKwElement& screen, int32_t x, int32_t y, uint8_t alphaThreshold) {
  for (int32_t layer = MaxOrder(); layer >= MinOrder(); --layer)
    if (TKwElement* hit = screen.HitTest(layer, x, y, 0, alphaThreshold)) return hit;
  return nullptr;
}

}  // namespace kw
