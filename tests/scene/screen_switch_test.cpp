// A screen switch with a loading phase: what its first step prepares and
// the order of the finishing step's thirteen steps, seen through the
// scripts it runs, the shell's frame and timer hooks, the shell state, the
// pictures and the music.
#include "drawn_scene_fixture.h"
#include "media/sound.h"
#include "platform/base/codepage.h"
#include "scene/text_element.h"
#include "support/audio_rig.h"

namespace kw::test {
namespace {

// Screens A (2), B (3), K (4, always loaded) and the loading screen L (9).
// Every script appends its letter to the root's Tag: exSetScreen S,
// exLoadImProcess L, A's and B's exShow A and B, L's exInit i, and the
// button on B, when the pointer leaves it, O.
std::string SwitchGame() {
  auto tag = [](const char* letter) { return std::string("KWDB.TAG := KWDB.TAG + '") + letter + "';"; };
  auto image = [](int key, const std::string& id, const std::string& picture, const std::string& more = "") {
    return ElementJson("TKwImage", key, id, R"("imImage": ")" + picture + R"(")" + more);
  };
  const std::string root = R"("LoadingScreen": 9, "exSetScreen": ")" + tag("S") + R"( SEEN := 1;", "exLoadImProcess": ")" +
                           tag("L") + R"(")";
  return R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Switch", )" + root + R"(}, "children": [)" +
         ElementJson("TKwScreen", 2, "A", R"("ImBack": "a.bmp", "exShow": ")" + tag("A") + R"(")",
                     image(20, "Icon", "ia.bmp")) + ", " +
         ElementJson("TKwScreen", 3, "B", R"("exShow": ")" + tag("B") + R"(")",
                     image(30, "Button", "b.bmp", R"(, "exMouseOut": ")" + tag("O") + R"(")") + ", " +
                         ElementJson("TKwText", 31, "Entry")) + ", " +
         ElementJson("TKwScreen", 4, "K", R"("AllwaysLoad": true)", image(40, "Keep", "k.bmp")) + ", " +
         ElementJson("TKwScreen", 9, "L", R"("exInit": ")" + tag("i") + R"(")", image(90, "Bar", "l.bmp")) + "]}";
}

class ScreenSwitch : public TDrawnSceneTest {
 protected:
  void SetUp() override {
    TDrawnSceneTest::SetUp();
    for (const char* name : {"a.bmp", "ia.bmp", "b.bmp", "k.bmp", "l.bmp"}) WritePicture(name, TBitmap32(2, 2, 0xFF808080));
    WriteGameFile("sounds/theme.wav", SineWav(TToneSpec{}));
    LoadScene(SwitchGame());
    TShellState& shell = Shell();
    shell.Sound = &sound;
    // The shell's hooks leave their letters in the trace too: D a frame
    // drawn, P one drawn and presented, T the frame timer restarted.
    shell.DrawFrame = [this](bool present) {
      root->Tag += present ? "P" : "D";
      if (present) progressFrames.push_back({Shell().CurrentScreen, Fading(), KwImages().ImForLoadPos});
    };
    shell.RestartFrameTimer = [this] {
      root->Tag += "T";
      atRestart = {Shell().CurrentScreen, Fading(), KwImages().ImForLoadPos};
      releasedAtRestart = Picture("b.bmp").Texture == nullptr;
    };
    // B is current, with its pictures, and the pointer is on its button.
    shell.CurrentScreen = &At("B");
    At("B").LoadResources();
    shell.CursorAt = &At("B.Button");
    shell.MouseIsDown = true;
    sound.PlayMusic("theme.wav", 100);
    for (int tick = 0; tick < 10; ++tick) sound.MusicFadeTick();  // audible, fading in
  }
  void TearDown() override {
    Shell().Sound = nullptr;
    TDrawnSceneTest::TearDown();
  }

  TKwIm& Picture(const char* name) { return *KwImages().Find(AsciiUpperCase(name)); }
  bool Loaded(const char* name) { return Picture(name).Texture != nullptr; }
  bool Fading() const { return !sound.MusicTable().empty() && sound.MusicTable()[0].LevelStep < 0; }

  struct TMoment {
    TKwElement* Current;
    bool Fading;
    int32_t LoadPos;
  };

  TAudioRig audio;
  TSoundSystem sound{audio.System()};
  std::vector<TMoment> progressFrames;
  TMoment atRestart{};
  bool releasedAtRestart = false;
};

TEST_F(ScreenSwitch, BeginMarksTheNewScreenAndOnlyRegistersItsPictures) {
  Shell().EntryText = static_cast<TKwText*>(&At("B.Entry"));
  root->AddStar(0, "1", 0, 10, 10, 1, 0, 0, 0, 0, 0, 0);
  root->Tag.clear();
  root->BeginScreenSwitch(At("A"));

  // The always-loaded screen's picture loads at once (loading is deferred
  // only after PreloadScreens), with its progress frame; then the loading
  // screen's InitPr and the timer.
  EXPECT_EQ(root->Tag, "LPiT");
  const TShellState& shell = Shell();
  EXPECT_TRUE(shell.Loading);
  EXPECT_EQ(shell.NextScreen, &At("A"));
  EXPECT_EQ(shell.CurrentScreen, &At("B")) << "still shown behind the loading screen";
  EXPECT_EQ(shell.EntryText, nullptr);
  EXPECT_FALSE(root->Stars()[0].Active);
  EXPECT_TRUE(At("A").Needed);
  EXPECT_TRUE(At("K").Needed) << "always loaded";
  EXPECT_FALSE(At("B").Needed);
  EXPECT_FALSE(At("L").Needed);
  EXPECT_TRUE(KwImages().LoadNow);
  // a.bmp and ia.bmp registered, not loaded; B's pictures are loaded
  // still, with no use by the new scene.
  EXPECT_EQ(KwImages().ImForLoadCount, 2);
  EXPECT_EQ(KwImages().ImForLoadPos, 1);
  EXPECT_FALSE(Loaded("a.bmp"));
  EXPECT_FALSE(Loaded("ia.bmp"));
  EXPECT_TRUE(Loaded("k.bmp"));
  EXPECT_TRUE(Loaded("b.bmp"));
  EXPECT_EQ(Picture("b.bmp").UseCount, 0);
}

// D: the loading view drawn; O: the pointer leaves the button; each of A's
// two pictures loads with the progress script and a presented frame (no
// current screen meanwhile, the music not yet fading); S: exSetScreen; A:
// the new screen's exShow; the unused pictures released before T, the
// timer restart.
TEST_F(ScreenSwitch, FinishRunsItsStepsInOrder) {
  root->BeginScreenSwitch(At("A"));
  root->Tag.clear();
  progressFrames.clear();
  root->FinishScreenSwitch();

  EXPECT_EQ(root->Tag, "DOLPLPSAT");
  ASSERT_EQ(progressFrames.size(), 2u);
  for (size_t i = 0; i < progressFrames.size(); ++i) {
    EXPECT_EQ(progressFrames[i].Current, nullptr) << i;
    EXPECT_FALSE(progressFrames[i].Fading) << i;
    EXPECT_EQ(progressFrames[i].LoadPos, int32_t(i + 1));
  }
  EXPECT_EQ(atRestart.Current, &At("A"));
  EXPECT_TRUE(atRestart.Fading);
  EXPECT_TRUE(releasedAtRestart);

  const TShellState& shell = Shell();
  EXPECT_EQ(shell.CurrentScreen, &At("A"));
  EXPECT_EQ(shell.CursorAt, nullptr);
  EXPECT_FALSE(shell.MouseIsDown);
  EXPECT_TRUE(shell.Loading) << "the script or the tick handler ends the loading phase";
  EXPECT_EQ(KwImages().ImForLoadCount, 3) << "one more than the pictures registered";
  EXPECT_EQ(KwImages().ImForLoadPos, 2);
  EXPECT_GE(root->Vars.IndexOf("SEEN"), 0) << "exSetScreen's variables join the root's";
  for (const char* name : {"a.bmp", "ia.bmp", "k.bmp"}) EXPECT_TRUE(Loaded(name)) << name;
  EXPECT_FALSE(Loaded("b.bmp"));
  EXPECT_EQ(Screen("A").GetSizeX(), 2) << "the background's size";
}

TEST_F(ScreenSwitch, FinishOutsideALoadingPhaseOnlyDraws) {
  root->Tag.clear();
  root->FinishScreenSwitch();
  EXPECT_EQ(root->Tag, "D");
  EXPECT_EQ(Shell().CurrentScreen, &At("B"));
  EXPECT_EQ(Shell().CursorAt, &At("B.Button"));
  EXPECT_FALSE(Fading());
}

// Switching to the screen already shown acquires its pictures again and
// shows it again; its variables stay.
TEST_F(ScreenSwitch, ASwitchToTheCurrentScreenShowsItAgain) {
  At("B").Vars.Add(TVar{"KEPT", TValue::Integer(7)});
  root->BeginScreenSwitch(At("B"));
  root->Tag.clear();
  root->FinishScreenSwitch();
  EXPECT_EQ(root->Tag, "DOSBT") << "B's picture was loaded: nothing to load";
  EXPECT_TRUE(Loaded("b.bmp"));
  EXPECT_GE(At("B").Vars.IndexOf("KEPT"), 0);
}

// A switch to A and B together loads the pictures of both; those of
// neither are released, except the always-loaded screen's.
TEST_F(ScreenSwitch, FurtherScreensAreMadeReadyTooAndAlwaysLoadedOnesKeepTheirPictures) {
  root->BeginScreenSwitch(At("A"));
  root->FinishScreenSwitch();
  KwImages().RequestImage("l.bmp", false);  // the loading screen's bar was drawn
  TKwElement* further[] = {&At("B")};
  root->BeginScreenSwitch(At("A"), further);
  root->FinishScreenSwitch();
  for (const char* name : {"a.bmp", "ia.bmp", "b.bmp", "k.bmp"}) EXPECT_TRUE(Loaded(name)) << name;
  EXPECT_FALSE(Loaded("l.bmp"));
  EXPECT_EQ(Shell().CurrentScreen, &At("A"));
}

// Without a loading screen nothing gets InitPr; the switch still finishes.
TEST_F(ScreenSwitch, AGameWithoutALoadingScreenSwitchesToo) {
  root->LoadingScreen = 77;
  root->Tag.clear();
  root->BeginScreenSwitch(At("A"));
  EXPECT_EQ(root->Tag, "LPT") << "K's picture loads; no InitPr";
  root->FinishScreenSwitch();
  EXPECT_EQ(Shell().CurrentScreen, &At("A"));
}

}  // namespace
}  // namespace kw::test
