// The player's main window and its life: start-up (FormCreate, with the
// device's DeviceInitialize inside it), the frame loop, and shutdown
// (FormClose). It owns the root, the frame timer, the audio system with
// the sounds played through it, and the "DeVoduz.ini" profile; the window
// back-end and the clock are given to it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/output_device.h"
#include "platform/picture/bitmap32.h"
#include "platform/canvas/render_device.h"
#include "platform/base/clock.h"
#include "platform/base/frame_timer.h"
#include "platform/window/window_backend.h"
#include "shell/command_line.h"
#include "shell/game_discovery.h"
#include "shell/input_script.h"

namespace kw {

class TAudioSystem;
class TKwDB;
class TKwElement;
struct TKwIm;
class TSoundSystem;

// The frame every game is drawn in.
constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

// Where the player looks and writes, as --tell prints it.
struct TPlayerPaths {
  std::filesystem::path GameFile;
  std::string Problem;  // why the game cannot be played (no game, not a game file)
  std::filesystem::path Pack;
  std::filesystem::path UserFolder;
  std::filesystem::path SettingsFile;  // empty when the game names none
  std::filesystem::path RecordFile;    // saved progress; empty when the game names none
  std::filesystem::path ErrorLog;
};

class TPlayer {
 public:
  // `executable` is the program's own path (discovery looks beside it);
  // `devoduzIni` where "DeVoduz.ini" is looked for.
  TPlayer(TWindowBackend& window, TClock& clock, TOptions options, std::filesystem::path executable,
          std::filesystem::path devoduzIni);
  ~TPlayer();

  // The audio device the player opens at start-up (the SDL2 one); without
  // one, when it does not open, and for --headless, sound is mixed into the
  // null output on the frame clock.
  void SetAudioDevice(std::unique_ptr<TAudioDevice> device) { audioDevice_ = std::move(device); }

  // Start-up, frame loop until the window closes (or the frame count is
  // reached), shutdown. Returns the process exit code: 0, 1 when start-up
  // failed or an output could not be written, 2 for a bad input file.
  int Run();

  // The start-up of the window; false when the program must end at once.
  bool FormCreate();
  // Loads the game; called from inside the device's initialisation. False,
  // with a message, when there is no game or the file is not one.
  bool DeviceInitialize();
  // Shutdown, in its order; safe to call more than once.
  void FormClose();

  // Finds the game and reads where its files go without loading it, opening
  // a window or making any file or folder (for --tell).
  void FindWithoutLoading();
  TPlayerPaths Paths() const;
  static void PrintPaths(const TPlayerPaths& paths, std::ostream& out);

  TKwDB* Root() const { return root_.get(); }
  const TGameLocation& Location() const { return location_; }
  const TBitmap32& Frame() const { return device_.Frame(); }
  TDevice& Device() { return device_; }
  int64_t FramesDrawn() const { return framesDrawn_; }
  TFrameTimer& Timer() { return timer_; }
  // The audio system and the sounds and music played through it, from
  // start-up (FormCreate) to shutdown (FormClose); none outside.
  TAudioSystem* Audio() { return audio_.get(); }
  TSoundSystem* Sound() { return sound_.get(); }

 // --- The frame loop and render pass (frame_loop.cpp).
  // The frame handler: draw, run the due ticks, present.
  void TimerTimer();
  // The tick handler: logos, loading or the current screen, then the stars,
  // the cursor element, the root, the music, the display mode, the exit.
  void TimerProcess();
  // Draws the logo, the loading view or the current screen layer by layer.
  void DeviceRender();
  // Draws the scene again without clearing while the game is paused.
  void FormPaint();

  // --- Input and window events (window_events.cpp). Positions are frame
  // pixels, keys virtual-key codes.
  void FormMouseMove(int32_t x, int32_t y);
  void FormMouseDown(int32_t x, int32_t y);
  void FormMouseUp(int32_t x, int32_t y);
  void FormKeyDown(int32_t key, uint32_t modifiers, bool repeat = false);
  void WMChar(uint32_t code);
  // The window became active (true) or inactive or minimised (false).
  void WMActivate(bool active);
  // The one-second window timer.
  void Timer1Timer();
  // Switches the display mode to match FullScreen.
  void FlWin();

  // The logo on show (none between logos and once the game runs).
  TKwIm* LogoPicture() const { return logoPicture_; }

 private:
  void FindGame();
  // Why the game found cannot be played (none found, the file missing, not
  // a game file); empty when it can.
  std::string GameProblem() const;
  void CreateAndLoadRoot();
  // The screenshot key: the frame on show to the next numbered file in the
  // pictures folder (or the game's user folder).
  void TakeScreenshot();
  // Window events and replayed input of the frame about to be drawn.
  void HandleEvents();
  void HandleEvent(const TWindowEvent& event);
  void DeliverInput(const TInputEvent& event);
  void Record(TInputEvent event);
  // The logo sequence's step of a tick.
  void StepLogoSequence();
  // The text element that takes typing decides whether the window
  // delivers typed text.
  void UpdateTextInput();
  void PauseAudio();
  void ResumeAudio();
  // Brings the null output up to the clock once a frame.
  void UpdateAudio();
  // A frame drawn and presented outside the frame handler (paused, or the
  // loading view of a screen switch).
  void DrawAndPresent(bool clear);
  // Writes --dump-state, --screenshot at the end of a run; false on failure.
  bool WriteRunOutputs();

  TWindowBackend& window_;
  TClock& clock_;
  TOptions options_;
  std::filesystem::path executable_;
  std::filesystem::path devoduzIni_;
  TFrameTimer timer_;
  std::unique_ptr<TAudioDevice> audioDevice_;
  std::unique_ptr<TAudioSystem> audio_;
  std::unique_ptr<TSoundSystem> sound_;  // plays through audio_
  bool audioPaused_ = false;
  TGameLocation location_;
  // What --tell read of the root's record.
  struct TToldRoot {
    std::string Id, IniFile, FileRS;
  } told_;
  std::string tellProblem_;
  std::unique_ptr<TKwDB> root_;
  TDevice device_;
  int64_t framesDrawn_ = 0;
  // Run-loop turns: frames drawn, and each 1/30 s while paused (input files
  // count frames by them).
  int64_t frameNumber_ = 0;
  bool closeRequested_ = false;
  bool closed_ = false;
  // The logo sequence.
  TKwIm* logoPicture_ = nullptr;
  bool logoRootInitialised_ = false;
  bool logoScreenShown_ = false;
  // The window timer: clock time of its next call.
  int64_t windowTimerDue_ = 0;
  // Replayed input (--input) and its next event; the recording (--record).
  std::vector<TInputEvent> input_;
  size_t nextInput_ = 0;
  std::FILE* record_ = nullptr;
};

// The whole program after the command line was read: --help, --tell or a
// run. `makeWindow` makes the window back-end for a run with a window.
// `makeAudio` the audio device (ignored for --headless).
int RunPlayer(const TOptions& options, const std::filesystem::path& executable,
              std::unique_ptr<TWindowBackend> (*makeWindow)(),
              std::unique_ptr<TAudioDevice> (*makeAudio)() = nullptr);

}  // namespace kw
