// Keys, typed characters, activation and the display-mode switch, from the
// window's events to the game's scripts and settings.
#include "platform/base/ini.h"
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

}  // namespace
}  // namespace kw
