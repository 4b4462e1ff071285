// The SDL2 window back-end: one window whose client area is the frame's
// size, the frame uploaded to a streaming texture and drawn scaled to fit
// with its aspect kept (letterboxed) through the renderer's logical size,
// which also maps mouse positions back into frame pixels. A frame equal to
// the one on show is not uploaded and presented again: a still screen costs
// next to nothing (software OpenGL spends a good part of a core on each
// upload and present).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/window/window_backend.h"

namespace kw {

namespace {

class TSdlWindow final : public TWindowBackend {
 public:
  TSdlWindow() = default;
  ~TSdlWindow() override { Close(); }

  bool Open(int frameWidth, int frameHeight, std::string_view title) override {
    Close();
    frameW_ = frameWidth;
    frameH_ = frameHeight;
    // The game keeps running behind other windows; linear filtering scales
    // the frame smoothly when the window is not 1:1.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    openProblem_.clear();
    if (!ChooseDisplayDriver()) {
      openProblem_ = NoDisplayProblem("");
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      openProblem_ = NoDisplayProblem(SDL_GetError());
      return false;
    }
    videoUp_ = true;
    // Without a display SDL falls back to its drivers that show nothing
    // (offscreen, dummy): a windowed run would then play unseen. They are
    // taken only when SDL_VIDEODRIVER asks for them by name.
    if (!RealDisplayDriver()) {
      openProblem_ = NoDisplayProblem("");
      Close();
      return false;
    }
    const std::string caption(title);
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frameWidth,
                               frameHeight, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window_) return Fail();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return Fail();
    SDL_RenderSetLogicalSize(renderer_, frameWidth, frameHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, frameWidth,
                                 frameHeight);
    if (!texture_) return Fail();
    SDL_ShowCursor(SDL_DISABLE);
    // Text input is off until a text element takes typing.
    SDL_StopTextInput();
    textInput_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  void Close() override {
    shown_ = false;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
  }

  bool IsOpen() const override { return window_ != nullptr; }
  bool IsHeadless() const override { return false; }

  void SetTitle(std::string_view title) override {
    if (window_) SDL_SetWindowTitle(window_, std::string(title).c_str());
  }

  std::string OpenProblem() const override { return openProblem_; }

  void Present(const TBitmap32& frame) override {
    // The device presents a frame only when its pixels may have changed,
    // so a still screen uploads nothing.
    if (!renderer_ || !texture_ || frame.Width != frameW_ || frame.Height != frameH_) return;
    shown_ = true;
    SDL_UpdateTexture(texture_, nullptr, frame.Pixels.data(), frame.Width * 4);
    ShowTexture();
  }

  bool PollEvent(TWindowEvent& out) override {
    if (!pending_.empty()) {
      out = pending_.front();
      pending_.pop_front();
      return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      out = TWindowEvent{};
      using K = TWindowEvent::TKind;
      switch (e.type) {
        case SDL_QUIT:
          out.Kind = K::Close;
          return true;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: out.Kind = K::Close; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: out.Kind = K::Activated; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED: out.Kind = K::Deactivated; break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              Redraw();
              out.Kind = K::Exposed;
              break;
            default: continue;
          }
          return true;
        case SDL_RENDER_DEVICE_RESET:
          // Every texture of the device is gone: the frame's is made anew.
          if (texture_) SDL_DestroyTexture(texture_);
          texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, frameW_,
                                       frameH_);
          [[fallthrough]];
        case SDL_RENDER_TARGETS_RESET:
          // The picture on show is lost: reported as exposed, so that the
          // next frame is drawn and uploaded whatever it holds.
          shown_ = false;
          out.Kind = K::Exposed;
          return true;
        case SDL_MOUSEMOTION:
          out.Kind = K::MouseMove;
          SetPoint(out, e.motion.x, e.motion.y);
          return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          out.Kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
          out.Button = e.button.button;
          SetPoint(out, e.button.x, e.button.y);
          return true;
        case SDL_KEYDOWN:
          out.Kind = K::KeyDown;
          out.Key = VirtualKeyFromScancode(e.key.keysym.scancode);
          out.Modifiers = ModifiersFromSdl(e.key.keysym.mod);
          out.Repeat = e.key.repeat != 0;
          QueueKeyCharacter(e.key.keysym, out.Modifiers);
          return true;
        case SDL_TEXTINPUT:
          for (char16_t unit : Utf16FromUtf8(e.text.text)) QueueChar(unit);
          if (pending_.empty()) continue;
          out = pending_.front();
          pending_.pop_front();
          return true;
        default:
          continue;
      }
    }
    return false;
  }

  void SetTextInput(bool on) override {
    if (on == textInput_) return;
    textInput_ = on;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
  }

  bool Active() const override {
    if (!window_) return false;
    const uint32_t flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_INPUT_FOCUS) && !(flags & SDL_WINDOW_MINIMIZED);
  }

  void SetFullScreen(bool on) override {
    if (!window_ || on == fullScreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
    if (!fullScreen_) SDL_SetWindowSize(window_, frameW_, frameH_);
    // The new size needs the frame on show drawn again.
    Redraw();
  }
  bool FullScreen() const override { return fullScreen_; }

  void ShowCursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

  // On stderr always, and in a box over the window when there is one.
  void ShowMessage(std::string_view title, std::string_view text) override {
    const std::string t(title), m(text);
    std::fprintf(stderr, "%s: %s\n", t.c_str(), m.c_str());
    if (window_) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), window_);
  }

  // SDL starts the desktop's opener (xdg-open) as a process of its own with
  // the address as its one argument.
  bool OpenUrl(std::string_view url) override { return SDL_OpenURL(std::string(url).c_str()) == 0; }

  int DesktopWidth() const override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return mode.w;
    return 1 << 16;
  }

  int OuterWidth() const override {
    int left = 0, right = 0;
    if (window_) SDL_GetWindowBordersSize(window_, nullptr, &left, nullptr, &right);
    return frameW_ + left + right;
  }

 private:
  bool Fail() {
    std::fprintf(stderr, "kwplay: window: %s\n", SDL_GetError());
    Close();
    return false;
  }

  // The frame on show drawn again (the window was uncovered or resized).
  void Redraw() {
    if (renderer_ && shown_) ShowTexture();
  }

  void ShowTexture() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  // The display the environment names decides the driver SDL tries: X11
  // for DISPLAY, Wayland for WAYLAND_DISPLAY, SDL's own order for both.
  // Trying one whose display is not named only fails, and Wayland's
  // library says so on stderr besides. With neither named there is no
  // display (false); SDL_VIDEODRIVER, when set, chooses alone (a console's
  // kmsdrm, a test's dummy).
  static bool ChooseDisplayDriver() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    if (hasX11 && !hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else if (hasWayland && !hasX11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    else SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    return hasX11 || hasWayland;
  }

  // True unless SDL came up on a driver that shows nothing without having
  // been asked for it.
  static bool RealDisplayDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, driver) == 0;
  }

  // The one line a user without a display reads.
  static std::string NoDisplayProblem(const char* sdlError) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string problem;
    if ((display && *display) || (wayland && *wayland)) {
      problem = "cannot open the display \"";
      problem += display && *display ? display : wayland;
      problem += "\"";
    } else {
      problem = "no display to open a window on (DISPLAY is not set)";
    }
    if (sdlError && *sdlError) problem += std::string(" (") + sdlError + ")";
    return problem + "; use --headless to run without a window";
  }

  void QueueChar(uint32_t code) {
    TWindowEvent c;
    c.Kind = TWindowEvent::TKind::Char;
    c.Code = code;
    pending_.push_back(c);
  }

  // The characters a key types besides text input, as the system's own
  // character messages do: Backspace, Tab, Enter and Esc always; and while
  // text input is off (no text element takes typing), the plain letters,
  // digits and space of the key as the layout names it, so that cheat
  // codes typed over the game still arrive.
  void QueueKeyCharacter(const SDL_Keysym& key, uint32_t modifiers) {
    switch (key.sym) {
      case SDLK_BACKSPACE: QueueChar(8); return;
      case SDLK_TAB: QueueChar(9); return;
      case SDLK_RETURN: case SDLK_KP_ENTER: QueueChar(13); return;
      case SDLK_ESCAPE: QueueChar(27); return;
      default: break;
    }
    if (textInput_ || (modifiers & (kmCtrl | kmAlt))) return;
    const SDL_Keycode sym = key.sym;
    if (sym >= 'a' && sym <= 'z') QueueChar(uint32_t((modifiers & kmShift) ? sym - 'a' + 'A' : sym));
    else if ((sym >= '0' && sym <= '9' && !(modifiers & kmShift)) || sym == ' ') QueueChar(uint32_t(sym));
  }

  // Positions in the letterbox bars are held at the frame's edge.
  void SetPoint(TWindowEvent& out, int x, int y) const {
    out.X = std::clamp(x, 0, frameW_ - 1);
    out.Y = std::clamp(y, 0, frameH_ - 1);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool videoUp_ = false;
  bool textInput_ = false;
  std::deque<TWindowEvent> pending_;  // characters a key or a text event yields after it
  bool fullScreen_ = false;
  int frameW_ = 0, frameH_ = 0;
  std::string openProblem_;
  // A frame has been uploaded and the texture still holds it.
  bool shown_ = false;
};

}  // namespace

std::unique_ptr<TWindowBackend> CreateSdlWindow() { return std::make_unique<TSdlWindow>(); }

}  // namespace kw
