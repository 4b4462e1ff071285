#include "shell/player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "media/picture_table.h"
#include "media/resource_pack.h"
#include "media/sound.h"
#include "platform/audio/bass_version.h"
#include "platform/audio/system.h"
#include "platform/base/codepage.h"
#include "platform/base/escaped_text.h"
#include "platform/base/files.h"
#include "platform/window/headless_window.h"
#include "platform/base/ini.h"
#include "platform/base/log.h"
#include "platform/picture/png_codec.h"
#include "platform/base/user_folder.h"
#include "scene/game_file.h"
#include "scene/game_record.h"
#include "scene/game_root.h"
#include "scene/scripting.h"
#include "scene/shell_state.h"
#include "shell/screenshot.h"
#include "shell/state_dump.h"

namespace kw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDeviceFailed = "Failed initializing Asphyre device!";
constexpr const char* kWrongAudio = "BASS version 2.2 was not loaded!";
constexpr uint32_t kAudioVersion = 0x00020002;

}  // namespace

TPlayer::TPlayer(TWindowBackend& window, TClock& clock, TOptions options, fs::path executable,
                 fs::path devoduzIni)
    : window_(window),
      clock_(clock),
      options_(std::move(options)),
      executable_(std::move(executable)),
      devoduzIni_(std::move(devoduzIni)),
      timer_(clock),
      device_() {
  static_assert(TDevice::Width == kFrameWidth && TDevice::Height == kFrameHeight);
  device_.Presenter = [this](const TBitmap32& frame) { window_.Present(frame); };
  // The frame timer of the main window: 30 process ticks a second, at most
  // 30 frames a second, disabled until the game is loaded.
  timer_.Speed = 30.0;
  timer_.MaxFPS = 30;
  timer_.OnTimer = [this] { TimerTimer(); };
  timer_.OnProcess = [this] { TimerProcess(); };
  device_.OnRender = [this] { DeviceRender(); };
  // Headless runs measuring speed draw as fast as they can.
  if (options_.Uncapped) timer_.MaxFPS = 1'000'000;
}

TPlayer::~TPlayer() { FormClose(); }

int TPlayer::Run() {
  // Before the main window exists: the random seed, the element classes
  // (the registry is built in), the script interpreters (script layer) and
  // LoadNow, which is true until the game file is read.
  ResetShellState();
  Shell().TimerSpeed = timer_.Speed;
  Shell().SeedGiven = options_.Seed.has_value();
  Shell().RandomSeed = options_.Seed ? *options_.Seed
                                     : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  // The interpreter pool with every built-in, the script random source
  // from the seed, the script clock from the player's clock (a virtual
  // clock makes Now, Date and Time repeat in a headless run).
  StartScripting(Shell().RandomSeed, &clock_);
  KwImages().LoadNow = true;

  if (!options_.Input.empty()) {
    std::string error;
    if (!ReadInputScript(options_.Input, input_, error)) {
      std::fprintf(stderr, "kwplay: %s\n", error.c_str());
      return 2;
    }
  }
  if (!options_.Record.empty()) {
    record_ = std::fopen(options_.Record.c_str(), "wb");
    if (!record_) {
      std::fprintf(stderr, "kwplay: cannot write the input record %s\n", options_.Record.c_str());
      return 1;
    }
    std::fprintf(record_, "# kwplay input record: FRAME EVENT ...\n");
  }
  if (!FormCreate()) {
    FormClose();
    return 1;
  }
  // Each turn of the loop is a frame: its window events and replayed input
  // first, then the frame handler (draw, due ticks, present). On the
  // virtual clock a turn is exactly 1/30 s; while the game is paused a turn
  // still passes 1/30 s, so replayed input can bring the focus back.
  const int64_t framePeriod = 1'000'000'000 / 30;
  const int64_t startNs = clock_.NowNs();
  windowTimerDue_ = clock_.NowNs() + 1'000'000'000;
  while (!closeRequested_) {
    if (options_.Frames >= 0 && frameNumber_ >= options_.Frames) break;
    HandleEvents();
    if (closeRequested_) break;
    if (clock_.NowNs() >= windowTimerDue_) {
      windowTimerDue_ = clock_.NowNs() + 1'000'000'000;
      Timer1Timer();
    }
    UpdateTextInput();
    if (!timer_.Enabled()) {
      clock_.SleepUntilNs(clock_.NowNs() + (clock_.IsVirtual() ? framePeriod : 10'000'000));
      if (clock_.IsVirtual()) ++frameNumber_;
      continue;
    }
    timer_.Idle();
    ++frameNumber_;
  }
  if (options_.Uncapped) {
    // The measuring mode says how fast it went.
    const double seconds = double(clock_.NowNs() - startNs) / 1e9;
    std::fprintf(stderr, "kwplay: %lld frames in %.2f s: %.1f frames a second\n", (long long)framesDrawn_, seconds,
                 seconds > 0 ? double(framesDrawn_) / seconds : 0.0);
  }
  const bool written = WriteRunOutputs();
  FormClose();
  return written ? 0 : 1;
}

bool TPlayer::WriteRunOutputs() {
  bool ok = true;
  if (!options_.Screenshot.empty()) {
    if (WriteScreenshot(fs::path(options_.Screenshot), device_.Frame())) {
      std::fprintf(stderr, "kwplay: screenshot written to %s\n", options_.Screenshot.c_str());
    } else {
      std::fprintf(stderr, "kwplay: cannot write the screenshot %s\n", options_.Screenshot.c_str());
      ok = false;
    }
  }
  if (!options_.DumpState.empty()) {
    if (!WriteStateDump(fs::path(options_.DumpState), frameNumber_, root_.get())) {
      std::fprintf(stderr, "kwplay: cannot write the state dump %s\n", options_.DumpState.c_str());
      ok = false;
    }
  }
  return ok;
}

void TPlayer::TakeScreenshot() {
  fs::path folder = PicturesFolder();
  if (folder.empty() && root_) folder = root_->UserFolder();
  if (folder.empty()) folder = CurrentFolder();
  // The pictures folder that user-dirs.dirs names may not exist yet.
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = NextScreenshotPath(folder, root_ ? root_->Id : std::string());
  if (WriteScreenshot(file, device_.Frame()))
    std::fprintf(stderr, "kwplay: screenshot written to %s\n", file.string().c_str());
  else
    std::fprintf(stderr, "kwplay: cannot write the screenshot %s\n", file.string().c_str());
}

bool TPlayer::FormCreate() {
  Shell().TestMode = options_.TestMode;
  // The audio library must be the version the games were made for.
  if (BASS_GetVersion() != kAudioVersion) {
    window_.ShowMessage("kwplay", kWrongAudio);
    return false;
  }
  // The audio output on the default device at 44100 Hz; whether it opened
  // is not examined: without a device the game runs silent, mixed on the
  // frame clock so that music states and fades stay the same.
  std::unique_ptr<TAudioDevice> audioDevice = std::move(audioDevice_);
  if (options_.Headless) audioDevice.reset();
  audio_ = std::make_unique<TAudioSystem>(clock_, std::move(audioDevice));
  if (!options_.AudioOut.empty() && !audio_->RecordTo(options_.AudioOut))
    std::fprintf(stderr, "kwplay: cannot record the sound to %s\n", options_.AudioOut.c_str());
  sound_ = std::make_unique<TSoundSystem>(*audio_, nullptr, [this] { timer_.Reset(); });
  Shell().Sound = sound_.get();
  // The device: the window back-end's window. It calls DeviceInitialize
  // from inside its initialisation, as the rendering device did.
  if (!window_.Open(kFrameWidth, kFrameHeight, "FormMain")) {
    // No display is the user's to fix (or to run headless): one line says
    // so; any other failure of the device is the original's message.
    const std::string problem = window_.OpenProblem();
    if (!problem.empty()) std::fprintf(stderr, "kwplay: %s\n", problem.c_str());
    else window_.ShowMessage("kwplay", kDeviceFailed);
    return false;
  }
  return DeviceInitialize();
}

void TPlayer::FindGame() {
  if (!options_.Game.empty()) {
    location_ = GameFromArgument(options_.Game);
  } else {
    location_ = DiscoverGame(executable_, devoduzIni_);
  }
  // The game's folder becomes the current folder: every later relative name
  // (pack, logos, language files) is taken from there.
  if (!location_.Folder.empty() && !SetCurrentFolder(location_.Folder))
    KwLog("cannot enter the game folder %s", location_.Folder.string().c_str());
  KwLog("game file \"%s\" (%s) in %s", location_.GameFile.c_str(), SourceName(location_.Source),
        CurrentFolder().string().c_str());
}

std::string TPlayer::GameProblem() const {
  using S = TGameLocation::TSource;
  const fs::path file = CurrentFolder() / location_.GameFile;
  std::error_code ec;
  // Discovery that reached "DeVoduz.ini" without a Path there found nothing.
  if (location_.Source == S::NotFound || location_.GameFile.empty()) {
    if (!options_.Game.empty()) return "no game file (*.kwf) in \"" + options_.Game + "\"";
    return "no game found beside " + executable_.parent_path().string() +
           " nor in DeVoduz.ini; name one: kwplay PATH/TO/GAME (a .kwf file or its folder)";
  }
  if (!fs::is_regular_file(file, ec))
    return "no game file at " + file.string() + " (named by " + SourceName(location_.Source) + ")";
  if (!FileBeginsWithRootRecord(file))
    return file.string() + " is not a game file (it does not begin with a TKwDB record)";
  return {};
}

void TPlayer::CreateAndLoadRoot() {
  root_ = std::make_unique<TKwDB>();
  root_->Device = &device_;
  root_->SetGameFileName(location_.GameFile);
  KwImages().LoadNow = false;
  root_->LoadGame();
  if (sound_) sound_->SetStore(root_->Store());
  KwImages().LoadNow = true;
}

bool TPlayer::DeviceInitialize() {
  Shell().ForceFullScreen = window_.DesktopWidth() < window_.OuterWidth();
  // The root applies the player's settings (display mode, cursor) to the
  // window while the game file is read.
  Shell().ApplyDisplayMode = [this](bool fullScreen) {
    // --window or --fullscreen choose for this run; the game's setting is
    // left as it was. A desktop too narrow for the window and test mode
    // still have the last word.
    TShellState& shell = Shell();
    if (options_.FullScreen && !shell.ForceFullScreen && !shell.TestMode) shell.FullScreen = fullScreen = *options_.FullScreen;
    window_.SetFullScreen(fullScreen);
    device_.Windowed = !fullScreen;
  };
  Shell().ShowSystemCursor = [this](bool shown) { window_.ShowCursor(shown); };
  // A screen switch restarts the frame timer after it. (The frames of the
  // loading view it draws meanwhile go through the root's device, which is
  // the player's, so no drawing hook is needed.)
  Shell().RestartFrameTimer = [this] { timer_.Reset(); };
  // Scripts may open web addresses only where there is a desktop to show
  // them; the headless run opens nothing.
  if (!window_.IsHeadless()) Shell().OpenUrl = [this](const std::string& url) { return window_.OpenUrl(url); };
  FindGame();
  // No game, or a file that is not one, ends the program with a message
  // (the original went on to an empty black window).
  if (const std::string problem = GameProblem(); !problem.empty()) {
    window_.ShowMessage("kwplay", problem);
    return false;
  }
  CreateAndLoadRoot();

  // The title is the game's text "Title", else its Id; a game without
  // either keeps the program's name.
  std::string title = root_->LookupText("Title");
  title = root_->UnicodeMode ? Utf8FromUtf16(EscapedToUtf16(title)) : Utf8FromCp1251(title);
  if (title.empty()) title = Utf8FromCp1251(root_->Id);
  if (title.empty()) title = "kwplay";
  window_.SetTitle(title);

  if (Shell().ForceFullScreen) Shell().FullScreen = true;
  if (Shell().TestMode) Shell().FullScreen = false;
  Shell().ApplyDisplayMode(Shell().FullScreen);
  Shell().ShowSystemCursor(Shell().SysCursor);

  Shell().CurrentScreen = root_->FindByKey(root_->InitScreen);
  timer_.Reset();
  timer_.SetEnabled(true);
  return true;
}

void TPlayer::FormClose() {
  if (closed_) return;
  closed_ = true;
  timer_.SetEnabled(false);
  if (root_) root_->RunExit();
  Shell().CurrentScreen = nullptr;
  StopScripting();
  if (sound_) sound_->SetStore(nullptr);
  root_.reset();
  Shell().CursorAt = nullptr;
  location_.DeVoduzIni.reset();
  // The sounds go, then the audio system, which closes the device and
  // finishes a recording.
  if (sound_ && Shell().Sound == sound_.get()) Shell().Sound = nullptr;
  sound_.reset();
  audio_.reset();
  Shell().ApplyDisplayMode = nullptr;
  Shell().ShowSystemCursor = nullptr;
  Shell().RestartFrameTimer = nullptr;
  Shell().OpenUrl = nullptr;
  window_.Close();
  if (record_) {
    std::fclose(record_);
    record_ = nullptr;
  }
}

void TPlayer::FindWithoutLoading() {
  ResetShellState();
  FindGame();
  tellProblem_ = GameProblem();
  told_ = {};
  std::string bytes;
  if (!tellProblem_.empty() || !ReadWholeFile(CurrentFolder() / location_.GameFile, bytes)) return;
  // The root's record says where its files go; no element is made, so
  // nothing is opened or created.
  const TGameRecord record = DecodeGameRecord(bytes);
  told_.Id = RecordString(record, "Id");
  told_.IniFile = RecordString(record, "IniFile");
  told_.FileRS = RecordString(record, "FileRS");
}

void TPlayer::HandleEvents() {
  TWindowEvent event;
  while (window_.PollEvent(event)) HandleEvent(event);
  // Replayed input of this frame, in file order.
  while (nextInput_ < input_.size() && input_[nextInput_].Frame <= frameNumber_) DeliverInput(input_[nextInput_++]);
}

void TPlayer::HandleEvent(const TWindowEvent& event) {
  using K = TWindowEvent::TKind;
  TInputEvent input;
  input.X = event.X;
  input.Y = event.Y;
  switch (event.Kind) {
    case K::Close: closeRequested_ = true; return;
    case K::Exposed:
      // The window may have lost the picture on show: the next frame goes
      // to it whatever it holds.
      device_.ForgetFrame();
      FormPaint();
      return;
    case K::MouseMove: input.Kind = TInputEvent::TKind::Move; break;
    case K::MouseDown: input.Kind = TInputEvent::TKind::Down; break;
    case K::MouseUp: input.Kind = TInputEvent::TKind::Up; break;
    case K::Char:
      input.Kind = TInputEvent::TKind::Char;
      input.Code = int32_t(event.Code & 0xFFFF);
      break;
    case K::Activated:
    case K::Deactivated:
      input.Kind = TInputEvent::TKind::Focus;
      input.Code = event.Kind == K::Activated;
      break;
    case K::KeyDown:
      // Keys without a virtual-key code reach nobody; a held key's repeats
      // reach the root as the system's repeats did, but are not recorded
      // apart from their first press.
      if (event.Key == 0) return;
      if (event.Repeat) {
        FormKeyDown(event.Key, event.Modifiers, true);
        return;
      }
      input.Kind = TInputEvent::TKind::Key;
      input.Code = event.Key;
      input.Modifiers = event.Modifiers;
      break;
    case K::None: return;
  }
  DeliverInput(input);
}

void TPlayer::DeliverInput(const TInputEvent& e) {
  Record(e);
  using K = TInputEvent::TKind;
  switch (e.Kind) {
    case K::Move: FormMouseMove(e.X, e.Y); break;
    case K::Down: FormMouseDown(e.X, e.Y); break;
    case K::Up: FormMouseUp(e.X, e.Y); break;
    case K::Key: FormKeyDown(e.Code, e.Modifiers); break;
    case K::Char: WMChar(uint32_t(e.Code)); break;
    case K::Focus:
      if (auto* headless = dynamic_cast<THeadlessWindow*>(&window_)) headless->SetActive(e.Code != 0);
      WMActivate(e.Code != 0);
      break;
  }
}

void TPlayer::Record(TInputEvent event) {
  if (!record_) return;
  event.Frame = frameNumber_;
  const std::string line = FormatInputEvent(event) + "\n";
  std::fwrite(line.data(), 1, line.size(), record_);
}

void TPlayer::UpdateTextInput() { window_.SetTextInput(Shell().EntryText != nullptr); }

void TPlayer::PauseAudio() {
  if (audio_ && !audioPaused_) audio_->Pause();
  audioPaused_ = true;
}

void TPlayer::ResumeAudio() {
  if (audio_ && audioPaused_) audio_->Resume();
  audioPaused_ = false;
}

void TPlayer::UpdateAudio() {
  if (audio_) audio_->Update();
}

TPlayerPaths TPlayer::Paths() const {
  TPlayerPaths paths;
  std::error_code ec;
  const fs::path folder = CurrentFolder();
  paths.Problem = tellProblem_;
  if (!location_.GameFile.empty()) paths.GameFile = fs::absolute(folder / location_.GameFile, ec);
  const std::string pack = TKwDB::PackNameFor(location_.GameFile);
  if (auto found = ResolveGamePath(pack, folder)) paths.Pack = *found;
  else if (!location_.GameFile.empty()) paths.Pack = folder / pack;
  if (tellProblem_.empty()) {
    paths.UserFolder = UserDataFolderPath(told_.Id);
    const fs::path base = paths.UserFolder.empty() ? folder : paths.UserFolder;
    auto userFile = [&base](const std::string& name) {
      std::optional<fs::path> file;
      if (!name.empty()) file = ResolveGamePathForWrite(name, base);
      return file.value_or(fs::path());
    };
    paths.SettingsFile = userFile(told_.IniFile);
    paths.RecordFile = userFile(told_.FileRS);
  }
  paths.ErrorLog = folder / "nimbrel.err";
  return paths;
}

void TPlayer::PrintPaths(const TPlayerPaths& paths, std::ostream& out) {
  auto show = [&out](const char* what, const fs::path& path, const char* none) {
    std::error_code ec;
    out << what << ": ";
    if (path.empty()) out << none;
    else out << path.string() << (fs::exists(path, ec) ? "" : " (missing)");
    out << "\n";
  };
  show("game file", paths.GameFile, "(none found)");
  if (!paths.Problem.empty()) out << "problem: " << paths.Problem << "\n";
  show("resource pack", paths.Pack, "(none)");
  show("user folder", paths.UserFolder, paths.Problem.empty() ? "(the game folder)" : "(none)");
  show("settings file", paths.SettingsFile, "(none)");
  show("record file", paths.RecordFile, "(none)");
  show("error log", paths.ErrorLog, "(none)");
}

int RunPlayer(const TOptions& options, const fs::path& executable, std::unique_ptr<TWindowBackend> (*makeWindow)(),
              std::unique_ptr<TAudioDevice> (*makeAudio)()) {
  if (options.Help) {
    std::cout << HelpText();
    return 0;
  }
  SetVerbose(options.Verbose);
  // A GAME that names nothing at all is a bad argument; one that names a
  // folder without a game, or a file that is not one, is found out at
  // start-up and said there.
  if (!options.Game.empty() && !ResolveUserPath(options.Game)) {
    std::fprintf(stderr, "kwplay: no file or folder \"%s\"\n", options.Game.c_str());
    return 2;
  }
  if (options.Tell) {
    THeadlessWindow window;
    TVirtualClock clock;
    TPlayer player(window, clock, options, executable, DeVoduzIniPath());
    player.FindWithoutLoading();
    TPlayer::PrintPaths(player.Paths(), std::cout);
    return 0;
  }
  // Output files named on the command line are relative to where the
  // player was started, not to the game's folder it moves into.
  TOptions runOptions = options;
  std::error_code ec;
  if (!runOptions.Screenshot.empty()) runOptions.Screenshot = fs::absolute(runOptions.Screenshot, ec).string();
  for (std::string* file : {&runOptions.AudioOut, &runOptions.Input, &runOptions.Record, &runOptions.DumpState})
    if (!file->empty()) *file = fs::absolute(*file, ec).string();
  const bool headless = options.Headless || !makeWindow;
  std::unique_ptr<TWindowBackend> window = headless ? CreateHeadlessWindow() : makeWindow();
  std::unique_ptr<TClock> clock;
  // Headless runs are on the virtual clock (exactly one tick a frame),
  // unless they measure real speed.
  if (headless && !options.Uncapped) clock = std::make_unique<TVirtualClock>();
  else clock = std::make_unique<TRealClock>();
  TPlayer player(*window, *clock, runOptions, executable, DeVoduzIniPath());
  if (!headless && makeAudio) player.SetAudioDevice(makeAudio());
  return player.Run();
}

}  // namespace kw
