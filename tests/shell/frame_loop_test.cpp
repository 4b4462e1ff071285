// The frame loop: the logo sequence's timing, its opacity, and the ticks of
// a running game (the root's process event, the display-mode check, the
// exit request).
#include "media/picture_table.h"
#include "media/sound.h"
#include "scene/scripting.h"
#include "shell/frame_loop.h"
#include "shell_fixture.h"
#include "support/audio_fixtures.h"
#include "support/picture_files.h"

namespace kw {
namespace {

using test::ShellGameTest;

TEST(LogoOpacity, FadesInHoldsAndFadesOut) {
  const std::pair<int, uint32_t> cases[] = {{0, 0},     {1, 15},    {17, 255}, {18, 255},
                                            {82, 255},  {83, 255},  {84, 240}, {99, 15}, {100, 0}};
  for (auto [tick, opacity] : cases) EXPECT_EQ(LogoOpacity(tick), opacity) << "tick " << tick;
}

// The root's exInit and the first screen's exShow leave marks; the root
// counts the ticks it processes.
constexpr const char* kMarkingGame = R"({"class": "TKwDB", "properties": {
    "Key": 1, "Id": "Logos", "InitScreen": 2,
    "exInit": "INITED := 1; SHOWN := 0; TICKS := 0;",
    "exProcess": "KWDB.TICKS := KWDB.TICKS + 1;"},
  "children": [{"class": "TKwScreen", "properties": {"Key": 2, "Id": "First",
    "exShow": "KWDB.SHOWN := KWDB.SHOWN + 1;"}}]})";

class LogoSequenceTest : public ShellGameTest {};

TEST_F(LogoSequenceTest, LogosOneAndThreeShowAHundredTicksEachThenAHundredBlack) {
  WriteGame(kMarkingGame);
  const std::string logo = test::JpegFile(TBitmap32(64, 32, 0xFF808080u));
  folder_.Write("game/logos/logo1.jpg", logo);
  folder_.Write("game/logos/logo3.jpg", logo);
  Start();
  Frames(1);
  EXPECT_EQ(Shell().LogoIndex, 1);
  ASSERT_NE(player_->LogoPicture(), nullptr);
  Frames(17);
  EXPECT_EQ(RootVar("INITED"), "");
  Frames(1);  // tick 19: the logo's tick 18
  EXPECT_EQ(Shell().LogoTick, 18);
  EXPECT_EQ(RootVar("INITED"), "1") << "the root starts at tick 18 of the first logo";
  Frames(82);  // tick 101: the logo's tick 100
  EXPECT_EQ(Shell().LogoIndex, 1);
  EXPECT_EQ(Shell().LogoTick, 100);
  Frames(1);  // tick 102: logo 2 is missing, logo 3 shows
  EXPECT_EQ(Shell().LogoIndex, 3);
  EXPECT_EQ(Shell().LogoTick, 0);
  Frames(17);
  EXPECT_EQ(RootVar("SHOWN"), "0");
  Frames(1);
  EXPECT_EQ(RootVar("SHOWN"), "1") << "the first screen shows at tick 18 of the second logo";
  Frames(82);  // tick 202: logo 3's tick 100
  Frames(1);   // tick 203: no more logos: the black period of logo "10"
  EXPECT_EQ(Shell().LogoIndex, 10);
  EXPECT_EQ(player_->LogoPicture(), nullptr);
  Frames(100);
  EXPECT_EQ(Shell().LogoIndex, 10);
  EXPECT_EQ(RootVar("TICKS"), "0") << "the game does not run during the logos";
  Frames(1);
  EXPECT_EQ(Shell().LogoIndex, -1);
  EXPECT_EQ(RootVar("SHOWN"), "1") << "shown once only";
  Frames(5);
  EXPECT_EQ(RootVar("TICKS"), "5");
  // Every logo's sound was tried once (and its OGG alternative).
  for (int n = 1; n <= 10; ++n) {
    int tries = 0;
    for (const TSound& s : player_->Sound()->SampleTable()) tries += s.Name == "LOGO" + std::to_string(n) + ".MP3";
    EXPECT_EQ(tries, 1) << "logo " << n;
  }
}

TEST_F(LogoSequenceTest, WithoutLogosOneBlackPeriodAndTheScreenShownAtTheEnd) {
  WriteGame(kMarkingGame);
  Start();
  Frames(18);
  EXPECT_EQ(RootVar("INITED"), "");
  Frames(1);
  EXPECT_EQ(RootVar("INITED"), "1") << "at tick 18 of the black period";
  Frames(test::kTicksWithoutLogos - 20);
  EXPECT_EQ(RootVar("SHOWN"), "0");
  Frames(1);
  EXPECT_EQ(Shell().LogoIndex, -1);
  EXPECT_EQ(RootVar("SHOWN"), "1") << "shown when the sequence ends";
}

TEST_F(LogoSequenceTest, AClickDuringTheHoldSkipsToTheFadeOut) {
  WriteGame(kMarkingGame);
  folder_.Write("game/logos/logo1.jpg", test::JpegFile(TBitmap32(64, 32, 0xFF808080u)));
  Start();
  Frames(10);  // logo tick 9: a click during the fade-in does nothing
  player_->FormMouseDown(5, 5);
  EXPECT_EQ(Shell().LogoTick, 9);
  Frames(20);
  player_->FormMouseDown(5, 5);
  EXPECT_EQ(Shell().LogoTick, 83);
}

TEST_F(LogoSequenceTest, TheLogoIsDrawnCentredOverItsCornerColour) {
  WriteGame(kMarkingGame);
  // A white logo with a black corner pixel block: the frame is filled black
  // and the white picture sits in the middle at full opacity.
  TBitmap32 picture(64, 32, 0xFFFFFFFFu);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.Pixels[size_t(y * 64 + x)] = 0xFF000000u;
  folder_.Write("game/logos/logo1.jpg", test::JpegFile(picture, {100}));
  Start();
  Frames(40);  // logo tick 39: fully shown
  const TBitmap32& frame = window_.LastFrame();
  auto at = [&frame](int x, int y) { return frame.Pixels[size_t(y * frame.Width + x)] & 0xFFFFFF; };
  EXPECT_LT(at(0, 0), 0x101010u) << "the corner colour fills the frame";
  EXPECT_GT(at(512, 384) & 0xFF, 0xF0u) << "the picture in the middle";
  EXPECT_LT(at(480, 368) & 0xFF, 0x10u) << "its corner block at ((1024 - 64) / 2, (768 - 32) / 2)";
  EXPECT_LT(at(479 - 8, 384) & 0xFF, 0x10u) << "left of the picture";
}

class RunningGameTest : public ShellGameTest {};

TEST_F(RunningGameTest, AScriptThatWantsFullScreenSwitchesAtTheEndOfTheSameTick) {
  WriteGame(R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Switcher", "InitScreen": 2,
      "exInit": "N := 0;",
      "exProcess": "KWDB.N := KWDB.N + 1; IF KWDB.N = 3 THEN KWDB.FULLSCREEN := 1;"},
    "children": [{"class": "TKwScreen", "properties": {"Key": 2, "Id": "S"}}]})");
  StartRunning();
  EXPECT_FALSE(window_.FullScreen());
  Frames(2);
  EXPECT_FALSE(window_.FullScreen());
  Frames(1);
  EXPECT_TRUE(window_.FullScreen()) << "switched in the tick that asked";
  EXPECT_FALSE(player_->Device().Windowed);
}


// A game without a loading screen: the switch a script begins completes by
// itself on the next tick, and the music fades out then (over 30 ticks,
// after which it stops).
TEST_F(RunningGameTest, AGameWithoutALoadingScreenSwitchesOnTheNextTickAndTheMusicFadesOut) {
  test::TToneSpec tone;
  tone.Seconds = 0.2;
  folder_.Write("game/sounds/theme.wav", test::SineWav(tone));
  folder_.Write("game/sounds.ini", "[M]\r\nTheme=theme.wav\r\n");
  WriteGame(R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Music", "InitScreen": 2, "SoundFile": "sounds.ini",
      "exInit": "N := 0;",
      "exProcess": "KWDB.N := KWDB.N + 1; IF KWDB.N = 1 THEN PLAYMUZ('M.Theme'); IF KWDB.N = 70 THEN SETSCREEN(KWDB.B);"},
    "children": [{"class": "TKwScreen", "properties": {"Key": 2, "Id": "A"}},
                 {"class": "TKwScreen", "properties": {"Key": 3, "Id": "B"}}]})");
  StartScripting(1, nullptr);  // Run does this; the fixture starts the player without it
  StartRunning();
  Frames(69);
  TSoundSystem& sound = *Shell().Sound;
  ASSERT_EQ(sound.MusicTable().size(), 1u);
  const TSound& theme = sound.MusicTable()[0];
  EXPECT_TRUE(sound.IsPlaying(theme));
  EXPECT_DOUBLE_EQ(theme.Level, 1);
  Frames(1);
  EXPECT_TRUE(Shell().Loading) << "the switch began";
  EXPECT_DOUBLE_EQ(theme.LevelTarget, 1);
  Frames(1);
  EXPECT_FALSE(Shell().Loading);
  EXPECT_EQ(Shell().CurrentScreen, Root().FindByKey(3));
  EXPECT_DOUBLE_EQ(theme.LevelTarget, 0) << "faded out with the switch";
  EXPECT_TRUE(sound.IsPlaying(theme));
  Frames(31);
  EXPECT_FALSE(sound.IsPlaying(theme));
}

}  // namespace
}  // namespace kw
