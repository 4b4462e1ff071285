// The run interface: replayed input delivered in its frames, a record of a
// run that replays to the same state, the state dump, and bad input files.
#include <fstream>

#include "shell/state_dump.h"
#include "shell_fixture.h"

namespace kw {
namespace {

using test::ShellGameTest;

constexpr const char* kCountingGame = R"({"class": "TKwDB", "properties": {
    "Key": 1, "Id": "Replay", "InitScreen": 2,
    "exInit": "KEYS := 0; AT := 0; TICKS := 0;",
    "exProcess": "KWDB.TICKS := KWDB.TICKS + 1;",
    "exKeyDown": "KWDB.KEYS := KWDB.KEYS + 1; KWDB.AT := KWDB.TICKS;"},
  "children": [{"class": "TKwScreen", "properties": {"Key": 2, "Id": "First", "Tag": "first"}}]})";

class RunInterfaceTest : public ShellGameTest {
 protected:
  void SetUp() override { WriteGame(kCountingGame); }
  nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
  }
  int Run(TOptions o) {
    ResetShellState();
    TPlayer player(window_, clock_, std::move(o), folder_ / "kwplay", {});
    return player.Run();
  }
};

TEST_F(RunInterfaceTest, InputOfAFrameArrivesBeforeItsTickAndTheDumpShowsTheResult) {
  // Frame 110's key arrives before frame 110's tick, so the script sees the
  // ticks of frames 0 to 109: 110, of which the game ran the last 8 (the
  // first 102 are the logo sequence of a game without logos).
  const auto input = folder_.Write("input.txt", "# two keys\n110 key 65\n110 key 66 shift\n115 move 300 200\n");
  TOptions o = Options(120);
  o.Input = input.string();
  o.DumpState = (folder_ / "state.json").string();
  ASSERT_EQ(Run(o), 0);
  const nlohmann::json dump = ReadJson(folder_ / "state.json");
  EXPECT_EQ(dump["frame"], 120);
  EXPECT_EQ(dump["shell"]["ProcessTick"], 120);
  EXPECT_EQ(dump["shell"]["CurrentScreen"], 2);
  EXPECT_EQ(dump["shell"]["LogoIndex"], -1);
  EXPECT_EQ(dump["shell"]["Loading"], false);
  EXPECT_EQ(dump["shell"]["MsX"], 300);
  EXPECT_EQ(dump["shell"]["MsY"], 200);
  const nlohmann::json& tree = dump["tree"];
  EXPECT_EQ(tree["class"], "TKwDB");
  EXPECT_EQ(tree["properties"]["Id"], "Replay");
  EXPECT_EQ(tree["vars"]["KEYS"], nlohmann::json::array({"integer", "2"}));
  EXPECT_EQ(tree["vars"]["AT"], nlohmann::json::array({"integer", "8"}));
  ASSERT_EQ(tree["children"].size(), 1u);
  EXPECT_EQ(tree["children"][0]["class"], "TKwScreen");
  EXPECT_EQ(tree["children"][0]["properties"]["Tag"], "first");
  EXPECT_TRUE(tree["children"][0]["vars"].is_object());
}

TEST_F(RunInterfaceTest, ARecordedRunReplaysToTheSameState) {
  // A run with replayed input records its events; replaying the record
  // gives the same dump.
  const auto input = folder_.Write("input.txt", "105 key 65\n106 char 97\n107 focus 0\n140 focus 1\n150 key 13 alt+shift\n");
  TOptions first = Options(160);
  first.Input = input.string();
  first.Record = (folder_ / "record.txt").string();
  first.DumpState = (folder_ / "first.json").string();
  ASSERT_EQ(Run(first), 0);
  TOptions second = Options(160);
  second.Input = first.Record;
  second.DumpState = (folder_ / "second.json").string();
  ASSERT_EQ(Run(second), 0);
  const nlohmann::json a = ReadJson(folder_ / "first.json");
  EXPECT_EQ(a, ReadJson(folder_ / "second.json"));
  EXPECT_EQ(a["tree"]["vars"]["KEYS"][1], "2");
  // Paused from frame 107 to 140: 33 frames without a tick.
  EXPECT_EQ(a["shell"]["ProcessTick"], 160 - 33);
  std::ifstream in(folder_ / "record.txt");
  const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(record.find("105 key 65\n106 char 97\n107 focus 0\n140 focus 1\n150 key 13 alt+shift\n"), std::string::npos)
      << record;
}

TEST_F(RunInterfaceTest, AMalformedOrMissingInputFileStopsBeforeTheGame) {
  TOptions o = Options(10);
  o.Input = folder_.Write("bad.txt", "0 move 1 2\n3 wiggle\n").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(o), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bad.txt:2: unknown event \"wiggle\""), std::string::npos) << err;
  EXPECT_EQ(window_.PresentedFrames(), 0);
  o.Input = (folder_ / "missing.txt").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(o), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read the input file"), std::string::npos);
}

TEST_F(RunInterfaceTest, ADumpThatCannotBeWrittenFailsTheRun) {
  TOptions o = Options(1);
  o.DumpState = (folder_ / "no/such/folder/state.json").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(o), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the state dump"), std::string::npos);
}

}  // namespace
}  // namespace kw
