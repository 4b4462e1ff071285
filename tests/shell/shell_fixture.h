// A small game written from JSON into a temporary folder, and a headless
// player on the virtual clock that runs it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/window/headless_window.h"
#include "scene/game_record.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"
#include "scene/tree_json.h"
#include "shell/player.h"
#include "support/temp_folder.h"

namespace kw::test {

// Ticks from start until the game runs when the game has no logos: one
// tick finds none, 100 black ticks, one tick ends the sequence.
constexpr int kTicksWithoutLogos = 102;

class ShellGameTest : public testing::Test {
 protected:
  void TearDown() override {
    player_.reset();
    ForgetAllFolderListings();
  }
  // Writes the game (the root element as JSON) as game/game.kwf.
  void WriteGame(const std::string& json) {
    TGameRecord record;
    std::string error;
    ASSERT_TRUE(GameRecordFromJson(nlohmann::json::parse(json), ".", record, error)) << error;
    folder_.Write("game/game.kwf", EncodeGameRecord(record));
    ForgetAllFolderListings();
  }
  TOptions Options(int64_t frames = -1) {
    TOptions o;
    o.Headless = true;
    o.Frames = frames;
    o.Game = (folder_ / "game").string();
    return o;
  }
  // Starts the player on the game, as far as the logo sequence.
  TPlayer& Start(TOptions options) {
    ResetShellState();
    player_ = std::make_unique<TPlayer>(window_, clock_, std::move(options), folder_ / "kwplay",
                                        std::filesystem::path{});
    EXPECT_TRUE(player_->FormCreate());
    return *player_;
  }
  TPlayer& Start() { return Start(Options()); }
  // Runs frames (one tick each on the virtual clock).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) player_->Timer().Idle();
  }
  // Starts and runs the logo sequence of a game without logos.
  TPlayer& StartRunning() {
    Start();
    Frames(kTicksWithoutLogos);
    EXPECT_EQ(Shell().LogoIndex, -1);
    return *player_;
  }
  TKwDB& Root() { return *player_->Root(); }
  // A variable of the root's script variables as text ("" when missing).
  std::string RootVar(const std::string& name) {
    const int i = Root().Vars.IndexOf(name);
    return i < 0 ? std::string() : Root().Vars[i].Value.ToString();
  }

  TTempFolder folder_;
  TDataHome home_;
  TCurrentFolder keep_{std::filesystem::current_path()};
  THeadlessWindow window_;
  TVirtualClock clock_;
  std::unique_ptr<TPlayer> player_;
};

}  // namespace kw::test
