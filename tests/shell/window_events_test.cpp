// Keys, typed characters, activation and the display-mode switch, from the
// window's events to the game's scripts and settings.
#include <fstream>
#include <optional>

#include "platform/base/ini.h"
#include "platform/picture/png_codec.h"
#include "shell_fixture.h"

namespace kw {
namespace {

using test::ShellGameTest;

// The root counts the keys it gets and keeps the last; its settings file
// is "settings.ini" in the user folder.
constexpr const char* kKeysGame = R"({"class": "TKwDB", "properties": {
    "Key": 1, "Id": "Keys", "InitScreen": 2, "IniFile": "settings.ini",
    "exInit": "KEYS := 0; LAST := 0; TICKS := 0;",
    "exKeyDown": "KWDB.KEYS := KWDB.KEYS + 1; KWDB.LAST := KEYDOWNED;",
    "exProcess": "KWDB.TICKS := KWDB.TICKS + 1;"},
  "children": [{"class": "TKwScreen", "properties": {"Key": 2, "Id": "S"}}]})";

class WindowEventsTest : public ShellGameTest {
 protected:
  void SetUp() override {
    WriteGame(kKeysGame);
    home_.Write("Nimbrel/Keys/settings.ini", "[Def]\r\nFS=0\r\n");
  }
  std::string SavedFS() {
    return TIniFile(home_.Path() / "Nimbrel/Keys/settings.ini").ReadString("Def", "FS", "?");
  }
};

TEST_F(WindowEventsTest, AltEnterTogglesFullScreenRemembersItAndStillReachesTheGame) {
  StartRunning();
  player_->FormKeyDown(13, kmAlt);
  EXPECT_TRUE(Shell().FullScreen);
  EXPECT_TRUE(window_.FullScreen());
  EXPECT_EQ(SavedFS(), "1");
  EXPECT_EQ(RootVar("KEYS"), "1");
  EXPECT_EQ(RootVar("LAST"), "13");
  player_->FormKeyDown(13, kmAlt);
  EXPECT_FALSE(window_.FullScreen());
  EXPECT_EQ(SavedFS(), "0");
  // F11 does the same; a held key's repeats do not switch again.
  player_->FormKeyDown(0x7A, 0);
  EXPECT_TRUE(window_.FullScreen());
  player_->FormKeyDown(0x7A, 0, true);
  EXPECT_TRUE(window_.FullScreen());
  EXPECT_EQ(RootVar("KEYS"), "4");
}

TEST_F(WindowEventsTest, OtherModifiersPassEnterToTheGameOnly) {
  StartRunning();
  for (uint32_t mods : {0u, uint32_t(kmAlt | kmShift), uint32_t(kmCtrl | kmAlt), uint32_t(kmShift)}) {
    player_->FormKeyDown(13, mods);
    EXPECT_FALSE(window_.FullScreen()) << mods;
  }
  EXPECT_EQ(RootVar("KEYS"), "4");
  EXPECT_EQ(SavedFS(), "0") << "nothing written";
}

TEST_F(WindowEventsTest, TestModeWritesTheToggleButStaysWindowed) {
  TOptions o = Options();
  o.TestMode = true;
  Start(o);
  Frames(test::kTicksWithoutLogos);
  player_->FormKeyDown(13, kmAlt);
  EXPECT_EQ(SavedFS(), "1");
  EXPECT_FALSE(Shell().FullScreen);
  EXPECT_FALSE(window_.FullScreen());
}

TEST_F(WindowEventsTest, LosingTheFocusPausesTheGameAndItResumesWithoutAJump) {
  StartRunning();
  Frames(3);
  EXPECT_EQ(RootVar("TICKS"), "3");
  player_->WMActivate(false);
  EXPECT_FALSE(player_->Timer().Enabled());
  Frames(10);  // the frame handler is not called while paused
  clock_.AdvanceNs(5'000'000'000);
  EXPECT_EQ(RootVar("TICKS"), "3");
  player_->WMActivate(true);
  Frames(1);
  EXPECT_EQ(RootVar("TICKS"), "4") << "the paused time does not count";
}

TEST_F(WindowEventsTest, TheWindowTimerResumesAMissedActivation) {
  StartRunning();
  player_->WMActivate(false);
  window_.SetActive(false);
  player_->Timer1Timer();
  EXPECT_FALSE(player_->Timer().Enabled());
  window_.SetActive(true);
  player_->Timer1Timer();
  EXPECT_TRUE(player_->Timer().Enabled());
}

TEST_F(WindowEventsTest, TypedCharactersReachTheRootInTheGamesCodePage) {
  StartRunning();
  struct TCase {
    uint32_t code;
    char byte;
  };
  // 'a', Cyrillic Ya, a character the code page lacks ("?"), a code 255
  // carrying Cyrillic a in its high half.
  const TCase cases[] = {{'a', 'a'}, {0x042F, '\xDF'}, {0x4E00, '?'}, {0x0430u << 16 | 255, '\xE0'}};
  std::string expected;
  for (const TCase& c : cases) {
    player_->WMChar(c.code);
    expected += c.byte;
  }
  EXPECT_EQ(Root().CheatBuffer(), expected);
}

// The saved setting, a first run without settings (FS defaults to on) and
// --window / --fullscreen for one run: the run's choice wins and the saved
// setting stays as it was.
TEST_F(WindowEventsTest, WindowAndFullScreenOptionsOverTheSavedSetting) {
  struct TCase {
    const char* saved;  // the settings file's text; nullptr: no file yet
    std::optional<bool> option;
    bool fullScreen;
    const char* savedAfter;
  };
  const TCase cases[] = {
      {"[Def]\r\nFS=0\r\n", std::nullopt, false, "0"},
      {"[Def]\r\nFS=1\r\n", std::nullopt, true, "1"},
      {nullptr, std::nullopt, true, "?"},
      {"[Def]\r\nFS=1\r\n", false, false, "1"},
      {nullptr, false, false, "?"},
      {"[Def]\r\nFS=0\r\n", true, true, "0"},
  };
  for (const TCase& c : cases) {
    const auto ini = home_.Path() / "Nimbrel/Keys/settings.ini";
    std::filesystem::remove(ini);
    if (c.saved) home_.Write("Nimbrel/Keys/settings.ini", c.saved);
    TOptions o = Options();
    o.FullScreen = c.option;
    Start(o);
    Frames(test::kTicksWithoutLogos + 3);
    EXPECT_EQ(window_.FullScreen(), c.fullScreen) << (c.saved ? c.saved : "no settings");
    EXPECT_EQ(Shell().FullScreen, c.fullScreen);
    EXPECT_EQ(SavedFS(), c.savedAfter);
    player_.reset();
  }
}

// F12 writes the frame on show as the next numbered PNG of the game in the
// pictures folder, and the game still gets the key.
TEST_F(WindowEventsTest, F12WritesNumberedScreenshotsToThePicturesFolder) {
  test::TTempFolder config;
  const std::filesystem::path pictures = config / "shots";
  config.Write("user-dirs.dirs", "XDG_PICTURES_DIR=\"" + pictures.string() + "\"\n");
  test::TEnvVar configHome("XDG_CONFIG_HOME", config.Path().c_str());
  config.Write("shots/kwplay-Keys-0041.png", "an older one");
  config.Write("shots/kwplay-Other-0099.png", "another game's");
  StartRunning();
  player_->FormKeyDown(0x7B, 0);
  player_->FormKeyDown(0x7B, 0, true);  // a held key's repeats take none
  Frames(1);
  player_->FormKeyDown(0x7B, 0);
  EXPECT_EQ(RootVar("KEYS"), "3");
  EXPECT_EQ(RootVar("LAST"), "123");
  for (const char* name : {"kwplay-Keys-0042.png", "kwplay-Keys-0043.png"}) {
    std::string bytes;
    TBitmap32 shot;
    ASSERT_TRUE(ReadWholeFile(pictures / name, bytes)) << name;
    ASSERT_TRUE(DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), shot)) << name;
    EXPECT_EQ(shot.Width, 1024);
    EXPECT_EQ(shot.Height, 768);
  }
  EXPECT_FALSE(std::filesystem::exists(pictures / "kwplay-Keys-0044.png"));
  // Shift+F12 and the like are the game's alone.
  player_->FormKeyDown(0x7B, kmShift);
  EXPECT_FALSE(std::filesystem::exists(pictures / "kwplay-Keys-0044.png"));
}

// Without a pictures folder the game's user folder takes the screenshots.
TEST_F(WindowEventsTest, F12WithoutAPicturesFolderWritesToTheUserFolder) {
  test::TTempFolder home;
  test::TEnvVar homeVar("HOME", home.Path().c_str());
  test::TEnvVar configHome("XDG_CONFIG_HOME", nullptr);
  StartRunning();
  player_->FormKeyDown(0x7B, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(home_.Path() / "Nimbrel/Keys/kwplay-Keys-0001.png"));
}

// Alt+F4 ends the run the orderly way after the game saw the key; F4
// alone is the game's.
TEST_F(WindowEventsTest, AltF4EndsTheRun) {
  const auto input = folder_.Write("input.txt", "110 key 115\n112 key 115 alt\n");
  TOptions o = Options(200);
  o.Input = input.string();
  o.DumpState = (folder_ / "state.json").string();
  ResetShellState();
  TPlayer player(window_, clock_, o, folder_ / "kwplay", {});
  EXPECT_EQ(player.Run(), 0);
  std::ifstream in(folder_ / "state.json");
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["frame"], 112);
  EXPECT_EQ(dump["tree"]["vars"]["KEYS"], nlohmann::json::array({"integer", "2"}));
}

}  // namespace
}  // namespace kw
