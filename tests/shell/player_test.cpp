// Start-up and shutdown of the player on the headless back-end.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "media/picture_table.h"
#include "media/sound.h"
#include "platform/audio/system.h"
#include "platform/base/files.h"
#include "platform/window/headless_window.h"
#include "scene/game_record.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"
#include "scene/tree_json.h"
#include "shell/player.h"
#include "support/game_file_builder.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

using test::TRecordBuilder;

// A game whose root names screen 3 as its first screen.
std::string SmallGame() {
  // The root's Id is followed by two 3s; the test below expects the current screen to be "First",
  // the one with key 3, even though "Other" is listed before it.
  TRecordBuilder root("TKwDB", 7);
  root.Base(1, "Small \xC8\xE3\xF0\xE0").Int(3).Int(3);
  root.Child(TRecordBuilder("TKwScreen", 5).Base(2, "Other"));
  root.Child(TRecordBuilder("TKwScreen", 5).Base(3, "First"));
  return root;
}

class PlayerTest : public testing::Test {
 protected:
  // Every test gets game/small.kwf, and Options points the player at that folder, so the player
  // finds the game by searching the folder.
  void SetUp() override { folder_.Write("game/small.kwf", SmallGame()); }
  TOptions Options(int frames) {
    TOptions o;
    o.Headless = true;
    o.Frames = frames;
    o.Game = (folder_ / "game").string();
    return o;
  }
  test::TTempFolder folder_;
  test::TDataHome home_;
  test::TCurrentFolder keep_{std::filesystem::current_path()};
};

TEST_F(PlayerTest, LoadsTheGameAndRunsTheFrames) {
  THeadlessWindow window;
  TVirtualClock clock;
  TPlayer player(window, clock, Options(30), folder_ / "kwplay", {});
  ASSERT_TRUE(player.FormCreate());
  // FormCreate loads the game, builds the tree and picks the first screen; FormClose below undoes
  // all of this.
  ASSERT_NE(player.Root(), nullptr);
  EXPECT_EQ(window.Title(), "Small Игра") << "the root's Id until the title text lands";
  ASSERT_NE(Shell().CurrentScreen, nullptr);
  EXPECT_EQ(Shell().CurrentScreen->Id, "First");
  EXPECT_TRUE(KwImages().LoadNow);
  EXPECT_TRUE(player.Timer().Enabled());
  EXPECT_EQ(CurrentFolder(), folder_ / "game") << "the game's folder becomes the current folder";
  EXPECT_FALSE(window.CursorShown());
  // After closing, the root and the current screen are gone and the window is no longer open.
  player.FormClose();
  EXPECT_EQ(player.Root(), nullptr);
  EXPECT_EQ(Shell().CurrentScreen, nullptr);
  EXPECT_FALSE(window.IsOpen());
}

TEST_F(PlayerTest, RunStopsAfterTheFramesAndTicksOnTheVirtualClock) {
  THeadlessWindow window;
  TVirtualClock clock;
  TPlayer player(window, clock, Options(30), folder_ / "kwplay", {});
  EXPECT_EQ(player.Run(), 0);
  EXPECT_EQ(player.FramesDrawn(), 30);
  EXPECT_EQ(window.PresentedFrames(), 1) << "a still frame goes to the window once";
  EXPECT_EQ(KwImages().ProcessTick, 30u) << "one tick per frame at 30 and 30";
  ASSERT_EQ(window.LastFrame().Width, kFrameWidth);
  // SmallGame draws nothing, so every pixel of the last frame is expected to be zero.
  for (uint32_t p : window.LastFrame().Pixels) ASSERT_EQ(p, 0u);
}

TEST_F(PlayerTest, ScreenshotOfTheLastFrame) {
  THeadlessWindow window;
  TVirtualClock clock;
  TOptions o = Options(2);
  o.Screenshot = (folder_ / "shot.png").string();
  TPlayer player(window, clock, o, folder_ / "kwplay", {});
  EXPECT_EQ(player.Run(), 0);
  EXPECT_GT(std::filesystem::file_size(folder_ / "shot.png"), 0u);
  // The same options are used again with a path whose folders do not exist, so the only difference
  // between the two runs is the screenshot path.
  o.Screenshot = (folder_ / "no" / "such" / "folder" / "shot.png").string();
  TPlayer failing(window, clock, o, folder_ / "kwplay", {});
  EXPECT_EQ(failing.Run(), 1) << "a screenshot that cannot be written fails the run";
}

// With -1 frames the run has no frame limit, so only the queued Close event can end it, and it
// does so before any frame is drawn.
TEST_F(PlayerTest, CloseEventEndsTheRun) {
  THeadlessWindow window;
  TVirtualClock clock;
  TWindowEvent close;
  close.Kind = TWindowEvent::TKind::Close;
  window.Push(close);
  TPlayer player(window, clock, Options(-1), folder_ / "kwplay", {});
  EXPECT_EQ(player.Run(), 0);
  EXPECT_EQ(player.FramesDrawn(), 0);
}

// One Idle call lets the player see the exit request and then close cleanly; the test passes if
// this neither hangs nor crashes.
TEST_F(PlayerTest, ExitRequestEndsTheRun) {
  THeadlessWindow window;
  TVirtualClock clock;
  TPlayer player(window, clock, Options(-1), folder_ / "kwplay", {});
  ASSERT_TRUE(player.FormCreate());
  Shell().ExitRequest = true;
  player.Timer().Idle();
  player.FormClose();
  SUCCEED();
}

// A window with a desktop to open addresses with, which records them.
class TDesktopWindow final : public THeadlessWindow {
 public:
  // Reporting itself as not headless is what makes the player install the shell's OpenUrl hook for
  // this window.
  bool IsHeadless() const override { return false; }
  bool OpenUrl(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  // The addresses passed to OpenUrl, in the order they were given.
  std::vector<std::string> opened;
};

// Scripts reach the desktop's opener only through a window that has one;
// the headless window installs none, and shutdown takes the opener away.
TEST_F(PlayerTest, OnlyAWindowWithADesktopOpensAddresses) {
  {
    THeadlessWindow window;
    TVirtualClock clock;
    TPlayer player(window, clock, Options(-1), folder_ / "kwplay", {});
    ASSERT_TRUE(player.FormCreate());
    // The headless window installs no opener, so the hook stays empty.
    EXPECT_FALSE(Shell().OpenUrl);
    player.FormClose();
  }
  TDesktopWindow window;
  TVirtualClock clock;
  TPlayer player(window, clock, Options(-1), folder_ / "kwplay", {});
  ASSERT_TRUE(player.FormCreate());
  ASSERT_TRUE(Shell().OpenUrl);
  EXPECT_TRUE(Shell().OpenUrl("https://example.org"));
  EXPECT_EQ(window.opened, std::vector<std::string>{"https://example.org"});
  player.FormClose();
  // FormClose removes the hook, so scripts can no longer reach this window's opener.
  EXPECT_FALSE(Shell().OpenUrl);
}

// An audio device that opens and counts its openings and closings.
class TCountingAudioDevice final : public TAudioDevice {
 public:
  // The counters live outside the device because the player takes ownership of the device, and the
  // test reads them after the player has closed.
  TCountingAudioDevice(int& opens, int& closes) : opens_(opens), closes_(closes) {}
  bool Open(TAudioRenderSource&) override {
    ++opens_;
    return true;
  }
  void Close() override { ++closes_; }
  const char* Name() const override { return "a counting device"; }

 private:
  int& opens_;
  int& closes_;
};

// The audio system lives from start-up to shutdown, with the player's
// device unless the run is headless; the sounds play through it meanwhile.
TEST_F(PlayerTest, AudioOpensAtStartUpAndClosesAtShutdown) {
  // Both runs get the same counting device; only the headless run has to leave it unopened.
  for (bool headless : {false, true}) {
    int opens = 0, closes = 0;
    THeadlessWindow window;
    TVirtualClock clock;
    TOptions options = Options(1);
    options.Headless = headless;
    TPlayer player(window, clock, options, folder_ / "kwplay", {});
    player.SetAudioDevice(std::make_unique<TCountingAudioDevice>(opens, closes));
    // The audio system does not exist before FormCreate, even after a device has been set.
    EXPECT_EQ(player.Audio(), nullptr);
    ASSERT_TRUE(player.FormCreate());
    ASSERT_NE(player.Audio(), nullptr);
    EXPECT_EQ(player.Audio()->HasDevice(), !headless);
    EXPECT_EQ(opens, headless ? 0 : 1);
    ASSERT_NE(player.Sound(), nullptr);
    EXPECT_EQ(Shell().Sound, player.Sound());
    EXPECT_EQ(closes, 0);
    player.FormClose();
    EXPECT_EQ(player.Audio(), nullptr);
    EXPECT_EQ(Shell().Sound, nullptr);
    // The number of closes equals the number of opens: one each with a device and zero each in a
    // headless run.
    EXPECT_EQ(closes, opens) << "headless: " << headless;
  }
}

// A device that cannot start.
class TBrokenWindow : public THeadlessWindow {
 public:
  // A failed Open stands for a display device that cannot start, so the run ends with code 1
  // before any root is built.
  bool Open(int, int, std::string_view) override { return false; }
};

TEST_F(PlayerTest, DeviceFailureShowsTheMessageAndEnds) {
  TBrokenWindow window;
  TVirtualClock clock;
  TPlayer player(window, clock, Options(30), folder_ / "kwplay", {});
  EXPECT_EQ(player.Run(), 1);
  EXPECT_EQ(window.LastMessage(), "Failed initializing Asphyre device!");
  EXPECT_EQ(player.Root(), nullptr);
}

TEST_F(PlayerTest, DiscoveryBesideTheExecutableWithoutAGameArgument) {
  folder_.Write("bin/play.kwf", SmallGame());
  THeadlessWindow window;
  TVirtualClock clock;
  TOptions o = Options(1);
  o.Game.clear();
  o.TestMode = true;
  TPlayer player(window, clock, o, folder_ / "bin" / "play.exe", {});
  ASSERT_TRUE(player.FormCreate());
  EXPECT_EQ(player.Location().Source, TGameLocation::TSource::ExecutableName);
  EXPECT_TRUE(Shell().TestMode);
  // Test mode keeps the window; the game found this way still has both of its screens.
  EXPECT_FALSE(window.FullScreen());
  EXPECT_EQ(player.Root()->ChildCount(), 2u);
}

// No game, or a file that is not one, ends the run at start-up with a
// message (a box over the window, and stderr) and exit code 1.
TEST_F(PlayerTest, NoGameOrNotAGameFileEndsWithAMessage) {
  // This file is a fonts archive rather than a game record, so naming it as the game must be
  // rejected.
  folder_.Write("fonts/fonts.fnt", "KSTP\x01\x00\x00\x00 a fonts archive, not a game");
  // A screen record in place of a root is also not a game.
  folder_.Write("screen/screen.kwf", TRecordBuilder("TKwScreen", 5).Base(2, "S"));
  std::filesystem::create_directories(folder_ / "empty");
  struct TCase {
    std::string game;        // the GAME argument; empty: discovery beside folder_/bin/kwplay
    const char* message;     // a part of the message
  };
  const TCase cases[] = {
      {(folder_ / "fonts" / "fonts.fnt").string(), "is not a game file"},
      {(folder_ / "screen").string(), "is not a game file"},
      {(folder_ / "empty").string(), "no game file (*.kwf) in"},
      {"", "no game found"},
  };
  // DeVoduz.ini without a Path is no game either.
  folder_.Write("config/DeVoduz.ini", "[Main]\r\nOther=1\r\n");
  for (const TCase& c : cases) {
    THeadlessWindow window;
    TVirtualClock clock;
    TOptions o = Options(3);
    o.Game = c.game;
    ResetShellState();
    // The config path points at an ini file with no Path entry, so in the case with an empty GAME
    // argument neither the ini file nor the search beside bin/kwplay finds a game.
    TPlayer player(window, clock, o, folder_ / "bin" / "kwplay", folder_ / "config" / "DeVoduz.ini");
    EXPECT_EQ(player.Run(), 1) << c.game;
    EXPECT_NE(window.LastMessage().find(c.message), std::string::npos) << window.LastMessage();
    EXPECT_EQ(player.FramesDrawn(), 0);
    EXPECT_EQ(player.Root(), nullptr);
  }
}

// --tell reports the paths and makes nothing: no user folder, no settings
// or record file.
TEST_F(PlayerTest, TellNamesEveryPathAndMakesNothing) {
  TGameRecord saver;
  std::string error;
  // FileRS uses a backslash; the expected record path further down has a saves folder, so the
  // backslash ends up as a folder separator.
  ASSERT_TRUE(GameRecordFromJson(nlohmann::json::parse(R"({"class": "TKwDB", "properties": {
      "Key": 1, "Id": "Saver", "IniFile": "saver.ini", "FileRS": "saves\\saver.rs"}})"),
                                 ".", saver, error))
      << error;
  folder_.Write("saving/saving.kwf", EncodeGameRecord(saver));
  THeadlessWindow window;
  TVirtualClock clock;
  TOptions o = Options(0);
  o.Game = (folder_ / "saving").string();
  TPlayer player(window, clock, o, folder_ / "kwplay", {});
  // FindWithoutLoading resolves the game and its paths without building the tree, which is why
  // Root stays null.
  player.FindWithoutLoading();
  const TPlayerPaths paths = player.Paths();
  EXPECT_EQ(paths.GameFile, folder_ / "saving" / "saving.kwf");
  EXPECT_EQ(paths.Pack, folder_ / "saving" / "saving.kst");
  // The empty last element gives the user folder a trailing separator.
  EXPECT_EQ(paths.UserFolder, home_.Path() / "Nimbrel" / "Saver" / "");
  EXPECT_EQ(paths.SettingsFile, home_.Path() / "Nimbrel" / "Saver" / "saver.ini");
  EXPECT_EQ(paths.RecordFile, home_.Path() / "Nimbrel" / "Saver" / "saves" / "saver.rs");
  EXPECT_EQ(paths.ErrorLog, folder_ / "saving" / "nimbrel.err");
  EXPECT_TRUE(paths.Problem.empty());
  // Nothing under Nimbrel exists, which shows that working out the paths created no user folder.
  EXPECT_FALSE(std::filesystem::exists(home_.Path() / "Nimbrel"));
  EXPECT_EQ(player.Root(), nullptr);
  std::ostringstream out;
  TPlayer::PrintPaths(paths, out);
  // PrintPaths writes one labelled line for each path; only the labels are checked.
  for (const char* line : {"game file: ", "resource pack: ", "user folder: ", "settings file: ", "record file: ",
                           "error log: "})
    EXPECT_NE(out.str().find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace kw
