// The player and the game root together: the title from the game's texts,
// the settings applied to the window through the shell's hooks, and the
// fonts archive loaded into the player's device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "media/fonts_archive.h"
#include "platform/base/files.h"
#include "platform/window/headless_window.h"
#include "scene/game_record.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"
#include "scene/tree_json.h"
#include "shell/player.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

// The fixture writes a root-only game into game/rooted.kwf, together with the language file and
// the single-font archive it names, so each test only has to add a settings file before starting a
// player.
class PlayerRootTest : public testing::Test {
 protected:
  void SetUp() override {
    // The fonts archive, language file and settings file are named by bare file names; the first
    // two are written into the game folder below, and the settings file is looked up in the user
    // folder.
    nlohmann::json game = nlohmann::json::parse(R"({"class": "TKwDB", "properties": {
        "Key": 1, "Id": "Rooted", "FileFonts": "fonts.fnt", "Lang": "eng.lng", "IniFile": "settings.ini"}})");
    TGameRecord record;
    std::string error;
    ASSERT_TRUE(GameRecordFromJson(game, ".", record, error)) << error;
    folder_.Write("game/rooted.kwf", EncodeGameRecord(record));
    // The player takes the window title from the Title key of this file's Default section.
    folder_.Write("game/eng.lng", "[Default]\r\nTitle=The \xC8\xE3\xF0\xE0\r\n");
    TBitmapFont font;
    font.Name = "Default";
    font.CellHeight = 12;
    font.Atlas = TBitmap32(2, 2, 0xFFFFFFFFu);
    // A single font called "Default" is enough for the test, which expects the device to hold
    // exactly one font and to find it under the lower-case name "default".
    ASSERT_TRUE(WriteFontsArchive(folder_ / "game/fonts.fnt", {font}));
    // This is called after the files are written and again in TearDown, so folder listings from
    // this test do not reach the next one.
    ForgetAllFolderListings();
  }
  void TearDown() override {
    ForgetAllFolderListings();
  }
  // The path under the data home is Nimbrel followed by the game's Id "Rooted", where the player
  // looks for the root's IniFile.
  void Settings(const char* text) { home_.Write("Nimbrel/Rooted/settings.ini", text); }
  TOptions Options(bool testMode = false) {
    TOptions o;
    o.Headless = true;
    o.Frames = 1;
    o.TestMode = testMode;
    o.Game = (folder_ / "game").string();
    return o;
  }

  test::TTempFolder folder_;
  test::TDataHome home_;
  // The player makes the game folder the current folder, so keep_ brings back the folder that was
  // current before the test.
  test::TCurrentFolder keep_{std::filesystem::current_path()};
};

TEST_F(PlayerRootTest, TitleSettingsAndFontsReachTheWindowAndDevice) {
  // FS=0 asks for a window and SysCursor=1 for the system cursor; both show up on the headless
  // window.
  Settings("[Def]\nFS=0\nSysCursor=1\n");
  THeadlessWindow window;
  TVirtualClock clock;
  TPlayer player(window, clock, Options(), folder_ / "kwplay", {});
  ASSERT_TRUE(player.FormCreate());
  EXPECT_EQ(window.Title(), "The Игра");
  EXPECT_FALSE(window.FullScreen());
  EXPECT_TRUE(window.CursorShown());
  EXPECT_EQ(player.Root()->Device, &player.Device());
  EXPECT_EQ(player.Device().Fonts().Count(), 1);
  EXPECT_NE(player.Device().Fonts().Find("default"), nullptr);
  // Closing the player removes the shell's hooks, so they are empty afterwards.
  player.FormClose();
  EXPECT_FALSE(Shell().ApplyDisplayMode);
  EXPECT_FALSE(Shell().ShowSystemCursor);
}

TEST_F(PlayerRootTest, FullScreenFromSettingsAndTestModeKeepsTheWindow) {
  Settings("[Def]\nFS=1\n");
  {
    THeadlessWindow window;
    TVirtualClock clock;
    TPlayer player(window, clock, Options(), folder_ / "kwplay", {});
    ASSERT_TRUE(player.FormCreate());
    EXPECT_TRUE(window.FullScreen());
    EXPECT_FALSE(player.Device().Windowed);
    EXPECT_FALSE(window.CursorShown());
  }
  THeadlessWindow window;
  TVirtualClock clock;
  // The settings still say FS=1, but test mode keeps both the window and the device windowed.
  TPlayer player(window, clock, Options(true), folder_ / "kwplay", {});
  ASSERT_TRUE(player.FormCreate());
  EXPECT_FALSE(window.FullScreen());
  EXPECT_TRUE(player.Device().Windowed);
}

}  // namespace
}  // namespace kw
