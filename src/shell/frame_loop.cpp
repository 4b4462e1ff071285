// The frame loop and render pass: the frame handler draws the scene, runs
// the process ticks that are due and presents the frame, so a frame shows
// the state as it was before that frame's ticks. A tick runs the logo
// sequence at start, then the loading screen of a pending screen switch or
// the current screen, the stars, the cursor element, the root and the music
// fades, and watches for a change of display mode and a request to end.
#include <string>

#include "media/picture_table.h"
#include "media/sound.h"
#include "platform/canvas/render_device.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"
#include "shell/frame_loop.h"
#include "shell/player.h"

namespace kw {

namespace {

constexpr int kLogoCount = 10;     // logos 1 to 10
constexpr int kLogoTicks = 100;    // a logo shows for this many ticks
constexpr int kLogoFadeIn = 18;    // the tick the logo is fully shown (and the root starts)
constexpr int kLogoFadeOut = 83;   // the tick the fade-out begins
constexpr uint32_t kOpaqueCopy = 1;
constexpr uint32_t kAlphaBlend = 0x504;

}  // namespace

uint32_t LogoOpacity(int32_t tick) {
  if (tick < kLogoFadeIn) return uint32_t(tick * 15);
  if (tick >= kLogoFadeOut && tick <= kLogoTicks) return uint32_t((kLogoTicks - tick) * 15);
  return 255;
}

void TPlayer::TimerTimer() {
  device_.Render(0x00000000, true);
  timer_.Process();
  device_.Present();
  UpdateAudio();
  ++framesDrawn_;
}

void TPlayer::TimerProcess() {
  TShellState& shell = Shell();
  ++KwImages().ProcessTick;
  if (!root_) return;
  if (shell.LogoIndex >= 0) {
    StepLogoSequence();
    return;
  }
  TKwElement* screen = shell.CurrentScreen;
  if (shell.Loading) {
    // The loading screen's scripts end the loading phase (LoadIm,
    // EndLoadIm); without one the switch finishes at once.
    if (TKwElement* loadingScreen = root_->FindByKey(root_->LoadingScreen)) {
      loadingScreen->Process();
    } else {
      root_->FinishScreenSwitch();
      shell.Loading = false;
    }
    if (sound_) sound_->MusicFadeTick();
    return;
  }
  if (screen) screen->Process();
  root_->UpdateStars();
  if (shell.CursorElement) shell.CursorElement->Process();
  root_->Process();
  if (sound_) sound_->MusicFadeTick();
  // A script changed the wanted display mode: it is switched at the end of
  // the same tick.
  if (shell.FullScreen == device_.Windowed) FlWin();
  if (shell.ExitRequest) closeRequested_ = true;
}

void TPlayer::StepLogoSequence() {
  TShellState& shell = Shell();
  if (shell.LogoTick < kLogoTicks && shell.LogoIndex > 0) {
    ++shell.LogoTick;
    if (shell.LogoTick == kLogoFadeIn) {
      // The root starts during the first logo, the first screen's show
      // event runs during the second.
      if (!logoRootInitialised_) {
        root_->Init();
        if (shell.CurrentScreen) shell.CurrentScreen->LoadResources();
        logoRootInitialised_ = true;
      } else if (!logoScreenShown_) {
        if (shell.CurrentScreen) shell.CurrentScreen->Show();
        logoScreenShown_ = true;
      }
    }
    return;
  }
  if (shell.LogoIndex >= kLogoCount) {
    if (!logoRootInitialised_) {
      root_->Init();
      logoRootInitialised_ = true;
    }
    if (!logoScreenShown_) {
      if (shell.CurrentScreen) {
        shell.CurrentScreen->LoadResources();
        shell.CurrentScreen->Show();
      }
      logoScreenShown_ = true;
    }
    logoPicture_ = nullptr;
    timer_.Reset();
    shell.LogoIndex = -1;
    return;
  }
  // The next logo: the search stops at a picture or after number 10, so
  // the sequence always ends with one more period after the last logo.
  TKwImages& images = KwImages();
  logoPicture_ = nullptr;
  do {
    ++shell.LogoIndex;
    const std::string n = std::to_string(shell.LogoIndex);
    TKwIm& picture = images.RequestImage("logos\\logo" + n + ".jpg", false);
    if (sound_) sound_->PlaySound("LOGO" + n + ".MP3", 100);
    if (images.TextureOf(picture)) {
      logoPicture_ = &picture;
      break;
    }
  } while (shell.LogoIndex <= kLogoCount - 1);
  shell.LogoTick = 0;
  timer_.Reset();
}

void TPlayer::DeviceRender() {
  const TShellState& shell = Shell();
  TCanvas& canvas = device_.Canvas();
  if (shell.LogoIndex >= 0) {
    const TTexture* logo = logoPicture_ ? KwImages().TextureOf(*logoPicture_) : nullptr;
    if (!logo) return;
    const uint32_t a = LogoOpacity(shell.LogoTick);
    canvas.FillRect(0, 0, kFrameWidth, kFrameHeight, Colour4(logo->Pixel(0, 0, 0)), kOpaqueCopy);
    // Centred, each offset halved toward zero (a picture wider than the
    // frame by one pixel is drawn at 0).
    const int x = (kFrameWidth - logo->PatternWidth()) / 2;
    const int y = (kFrameHeight - logo->PatternHeight()) / 2;
    canvas.Draw(logo, 0, x, y, a << 24 | 0xFFFFFF, kAlphaBlend);
    return;
  }
  if (!root_) return;
  TKwElement* screen = shell.CurrentScreen;
  if (shell.Loading) {
    if (screen)
      for (int32_t layer = screen->MinOrder(); layer <= screen->MaxOrder(); ++layer)
        screen->Render(layer, 0xFFFFFFFF, 0, 0, false);
    if (TKwElement* loadingScreen = root_->FindByKey(root_->LoadingScreen))
      for (int32_t layer = loadingScreen->MinOrder(); layer <= loadingScreen->MaxOrder(); ++layer)
        loadingScreen->Render(layer, 0xFFFFFFFF, 0, 0, false);
    return;
  }
  if (screen) {
    for (int32_t layer = root_->MinOrder(); layer <= root_->MaxOrder(); ++layer) {
      screen->Render(layer, 0xFFFFFFFF, 0, 0, false);
      root_->RenderStars(layer);
    }
  }
  // Stars of layer 1000 are always on top of the screen, below the cursor.
  root_->RenderStars(1000);
  if (TKwElement* cursor = shell.CursorElement)
    for (int32_t layer = cursor->MinOrder(); layer <= cursor->MaxOrder(); ++layer)
      cursor->Render(layer, 0xFFFFFFFF, shell.MsX, shell.MsY, false);
}

void TPlayer::FormPaint() {
  if (timer_.Enabled()) return;
  DrawAndPresent(false);
}

void TPlayer::DrawAndPresent(bool clear) {
  device_.Render(0x00000000, clear);
  device_.Present();
}

}  // namespace kw
