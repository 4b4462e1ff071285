// The pointer's events from replayed input, seen in the state dump: enter,
// leave, press and release of elements and the root, the near-miss probes,
// an element that keeps the mouse while pressed, and one that keeps the
// press from the root. Each element logs its events into the root's LOG.
#include <fstream>

#include "shell_fixture.h"
#include "support/picture_files.h"

namespace kw {
namespace {

using test::ShellGameTest;

std::string Log(const char* what) { return "KWDB.LOG := KWDB.LOG + '" + std::string(what) + " ';"; }

std::string Image(int key, const char* id, int x, int y, const char* picture, const std::string& events) {
  return R"({"class": "TKwImage", "properties": {"Key": )" + std::to_string(key) + R"(, "Id": ")" + id +
         R"(", "Vis": true, "imImage": ")" + picture + R"(", "rX": )" + std::to_string(x) + R"(, "rY": )" +
         std::to_string(y) + events + "}}";
}

std::string Events(char name, bool move = false) {
  const std::string n(1, name);
  std::string e = R"(, "exMouseIn": ")" + Log((n + "i").c_str()) + R"(", "exMouseOut": ")" + Log((n + "o").c_str()) +
                  R"(", "exMouseDown": ")" + Log((n + "d").c_str()) + R"(", "exMouseUp": ")" + Log((n + "u").c_str()) + "\"";
  if (move) e += R"(, "exMouseMove": ")" + Log((n + "m").c_str()) + "\"";
  return e;
}

// A at (100,100) and B at (200,100), 40 x 40; a 10 x 10 button S at
// (300,100) that only presses; K at (100,300) keeps the mouse; N at
// (200,300) keeps its presses from the root.
std::string PointerGame() {
  return R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Pointer", "InitScreen": 2,
      "exInit": "LOG := '';", "exMouseDown": ")" + Log("Rd") + R"(", "exMouseUp": ")" + Log("Ru") + R"("},
    "children": [{"class": "TKwScreen", "properties": {"Key": 2, "Id": "S"}, "children": [)" +
         Image(10, "A", 100, 100, "big.bmp", Events('A')) + ", " + Image(11, "B", 200, 100, "big.bmp", Events('B')) +
         ", " + Image(12, "S", 300, 100, "small.bmp", R"(, "exMouseDown": ")" + Log("Sd") + "\"") + ", " +
         Image(13, "K", 100, 300, "big.bmp", Events('K', true) + R"(, "MsKeep": true)") + ", " +
         Image(14, "N", 200, 300, "big.bmp", Events('N') + R"(, "NoMsKwDB": true)") + "]}]}";
}

class MouseEventsTest : public ShellGameTest {
 protected:
  void SetUp() override {
    WriteGame(PointerGame());
    folder_.Write("game/big.bmp", test::BmpFile(TBitmap32(40, 40, 0xFFFFFFFFu), 24));
    folder_.Write("game/small.bmp", test::BmpFile(TBitmap32(10, 10, 0xFFFFFFFFu), 24));
  }
  // Plays the input for `frames` frames; the dump's root LOG and CursorAt.
  nlohmann::json Play(const std::string& input, int frames) {
    ResetShellState();
    TOptions o = Options(frames);
    o.Input = folder_.Write("input.txt", input).string();
    o.DumpState = (folder_ / "state.json").string();
    TPlayer player(window_, clock_, o, folder_ / "kwplay", {});
    EXPECT_EQ(player.Run(), 0);
    std::ifstream in(folder_ / "state.json");
    return nlohmann::json::parse(in);
  }
  static std::string LogOf(const nlohmann::json& dump) { return dump["tree"]["vars"]["LOG"][1]; }
};

TEST_F(MouseEventsTest, PressOnAMoveToBReleaseRaisesNoRelease) {
  const auto dump = Play("110 move 120 120\n111 down 120 120\n112 move 220 120\n113 up 220 120\n", 115);
  EXPECT_EQ(LogOf(dump), "Ai Ad Rd Ao Bi Ru ");
  EXPECT_EQ(dump["shell"]["CursorAt"], 11);
}

TEST_F(MouseEventsTest, APressJustBesideASmallButtonPressesIt) {
  // S covers x 300..309: from 311 the probe 2 pixels to the left lands on it.
  EXPECT_EQ(LogOf(Play("110 down 311 105\n", 112)), "Sd Rd ");
  EXPECT_EQ(LogOf(Play("110 down 312 105\n", 112)), "Rd ");
  EXPECT_EQ(LogOf(Play("110 down 305 97\n", 112)), "Rd ") << "3 pixels above";
}

TEST_F(MouseEventsTest, AnElementThatKeepsTheMouseIsLeftOnlyAtTheNextMove) {
  const std::string input = "110 move 120 320\n111 down 120 320\n112 move 500 500\n113 up 500 500\n114 move 501 500\n";
  const auto held = Play(input, 114);
  EXPECT_EQ(held["shell"]["CursorAt"], 13) << "still held after the release";
  const std::string log = LogOf(held);
  EXPECT_EQ(log.find("Ko"), std::string::npos) << log;
  EXPECT_NE(log.find("Km Km Ku Ru "), std::string::npos) << "moves while dragged outside, then the release: " << log;
  const auto left = Play(input, 116);
  EXPECT_EQ(left["shell"]["CursorAt"], 0);
  EXPECT_EQ(LogOf(left).substr(log.size()), "Ko ");
}

TEST_F(MouseEventsTest, NoMsKwDBKeepsThePressFromTheRoot) {
  EXPECT_EQ(LogOf(Play("110 move 220 320\n111 down 220 320\n112 up 220 320\n", 114)), "Ni Nd Nu ");
}

TEST_F(MouseEventsTest, MouseInputDuringTheLoadingStateIsIgnored) {
  ResetShellState();
  Start();
  Frames(test::kTicksWithoutLogos);
  Shell().Loading = true;
  const std::string before = RootVar("LOG");
  player_->FormMouseDown(120, 120);
  player_->FormMouseMove(220, 120);
  player_->FormMouseUp(220, 120);
  EXPECT_EQ(RootVar("LOG"), before);
  EXPECT_EQ(Shell().CursorAt, nullptr);
  Shell().Loading = false;
}

}  // namespace
}  // namespace kw
