// Sound and music from scripts (PlaySnd, PlayMuz, StopMuz), looked up in
// the game's sound list and played through a sound system on the null
// audio output; and GoToURL, which hands only web and mail addresses to
// the desktop's opener.
#include "media/sound.h"
#include "root_fixture.h"
#include "script/pascalc.h"
#include "support/audio_fixtures.h"
#include "support/audio_rig.h"

namespace kw::test {
namespace {

class EngineSoundTest : public TRootTest {
 protected:
  void SetUp() override {
    TRootTest::SetUp();
    TToneSpec tone;
    tone.Seconds = 0.2;
    WriteGameFile("sounds/click.wav", SineWav(tone));
    WriteGameFile("sounds/theme.wav", SineWav(tone));
    WriteGameFile("sounds.ini", "[Menu]\r\nClick=60:click.wav\r\nTheme=80:theme.wav\r\nGone=gone.wav\r\n");
    LoadRoot(R"("SoundFile": "sounds.ini")");
    sound = std::make_unique<TSoundSystem>(audio.System());
    Shell().Sound = sound.get();
  }
  void TearDown() override {
    Shell().Sound = nullptr;
    sound.reset();
    TRootTest::TearDown();
  }
  void Script(const std::string& text) { EXPECT_EQ(RunOnRoot(text), "") << text; }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      sound->MusicFadeTick();
      audio.AdvanceMs(1000.0 / 30);
    }
  }

  TAudioRig audio;
  std::unique_ptr<TSoundSystem> sound;
};

TEST_F(EngineSoundTest, SoundsAreLookedUpInTheSoundList) {
  Script("PLAYSND('Menu.Click'); PLAYSND('Menu.Missing'); PLAYSND('Menu.Gone');");
  // A name not in the list asks for no file; a listed file that is missing
  // is tried under its alternative name too.
  ASSERT_EQ(sound->SampleTable().size(), 3u);
  EXPECT_EQ(sound->SampleTable()[0].Name, "CLICK.WAV");
  EXPECT_TRUE(sound->SampleTable()[0].Sample);
  EXPECT_EQ(sound->SampleTable()[1].Name, "GONE.WAV");
  EXPECT_FALSE(sound->SampleTable()[1].Sample);
  EXPECT_EQ(sound->SampleTable()[2].Name, "GONE.OGG");
  EXPECT_TRUE(sound->MusicTable().empty());
}

TEST_F(EngineSoundTest, MusicFadesInGlidesAndFadesOut) {
  Script("PLAYMUZ('Menu.Theme');");
  ASSERT_EQ(sound->MusicTable().size(), 1u);
  const TSound& theme = sound->MusicTable()[0];
  EXPECT_EQ(theme.Name, "THEME.WAV");
  EXPECT_TRUE(sound->IsPlaying(theme));
  EXPECT_DOUBLE_EQ(theme.LevelTarget, 0.8) << "the list's volume";
  Ticks(61);
  EXPECT_DOUBLE_EQ(theme.Level, 0.8);
  // Turned back up within the fade-out: it is not restarted.
  Script("STOPMUZ('any');");
  EXPECT_DOUBLE_EQ(theme.LevelTarget, 0);
  Ticks(10);
  Script("PLAYMUZ('Menu.Theme');");
  EXPECT_TRUE(sound->IsPlaying(theme));
  EXPECT_GT(theme.Level, 0.5);
  Script("STOPMUZ(0);");
  Ticks(31);
  EXPECT_FALSE(sound->IsPlaying(theme));
  EXPECT_EQ(theme.Level, 0);
}

TEST_F(EngineSoundTest, WithoutASoundSystemNothingPlaysAndNothingFails) {
  Shell().Sound = nullptr;
  Script("PLAYSND('Menu.Click'); PLAYMUZ('Menu.Theme'); STOPMUZ(0);");
  EXPECT_TRUE(sound->SampleTable().empty());
  EXPECT_TRUE(sound->MusicTable().empty());
}

TEST_F(EngineSoundTest, GoToUrlOpensOnlyWebAndMailAddresses) {
  std::vector<std::string> opened;
  Shell().OpenUrl = [&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  const struct {
    const char* address;
    bool opens;
  } cases[] = {
      {"http://example.org/game", true},
      {"HTTPS://example.org/?a=1&b=2", true},
      {"mailto:author@example.org", true},
      {"http://", false},
      {"https:example.org", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"http://example.org/a b", false},
      {"http://example.org/\ttab", false},
      {"", false},
  };
  for (const auto& c : cases) {
    opened.clear();
    std::string text = std::string("R := GOTOURL('") + c.address + "');";
    int error = 0;
    TVarList left = Run(*root, text, &error);
    EXPECT_EQ(error, 0) << c.address;
    EXPECT_EQ(Var(left, "R").ToString(), "0") << c.address;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    if (c.opens && !opened.empty()) {
      EXPECT_EQ(opened[0], c.address);
    }
  }
  // A Windows-1251 letter reaches the opener as UTF-8.
  opened.clear();
  Script("GOTOURL('http://example.org/' + CHAR(200));");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://example.org/\xD0\x98");
  // Without an opener (the headless player) nothing happens.
  Shell().OpenUrl = nullptr;
  Script("GOTOURL('http://example.org');");
}

}  // namespace
}  // namespace kw::test
