// The kwplay command line.
#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace kw {
namespace {

// Expects parsing to succeed, reporting the error text if it does not, and returns the options
// either way.
TOptions Parse(std::vector<std::string> args) {
  TOptions options;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(args, options, error)) << error;
  return options;
}

// Expects parsing to fail with a one-line error and returns it for the caller to search.
std::string Fails(std::vector<std::string> args) {
  TOptions options;
  std::string error;
  EXPECT_FALSE(ParseCommandLine(args, options, error));
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  return error;
}

// /TESTMODE matches in any case but only as the first argument; later it is taken as the game.
TEST(CommandLine, TestModeCountsOnlyAsTheFirstArgument) {
  EXPECT_TRUE(Parse({"/TESTMODE"}).TestMode);
  EXPECT_TRUE(Parse({"/testmode", "game"}).TestMode);
  EXPECT_TRUE(Parse({"/TestMode"}).TestMode);
  const TOptions second = Parse({"game", "/TESTMODE"});
  EXPECT_FALSE(second.TestMode);
  EXPECT_EQ(second.Game, "game");
}

// Options may come before or after the game and take their value either as the next argument or
// after '='.
TEST(CommandLine, OptionsAndTheGame) {
  const TOptions o = Parse({"/TESTMODE", "--headless", "--frames", "30", "--screenshot=out.png", "games/demo",
                            "--seed", "42", "--verbose", "--tell"});
  EXPECT_TRUE(o.TestMode && o.Headless && o.Verbose && o.Tell);
  EXPECT_EQ(o.Frames, 30);
  EXPECT_EQ(o.Screenshot, "out.png");
  EXPECT_EQ(o.Game, "games/demo");
  ASSERT_TRUE(o.Seed.has_value());
  EXPECT_EQ(*o.Seed, 42u);
  EXPECT_TRUE(Parse({"--version"}).Version);
  EXPECT_TRUE(Parse({"--help"}).Help);
  // Without --frames the frame count is -1.
  EXPECT_EQ(Parse({}).Frames, -1);
}

// Each message names what was wrong: an unknown option, a missing, non-numeric or negative frame
// count, a bad seed, a value given to a flag, or a second game.
TEST(CommandLine, BadArgumentsAreOneLineErrors) {
  EXPECT_NE(Fails({"--bogus"}).find("--bogus"), std::string::npos);
  EXPECT_NE(Fails({"--frames"}).find("--frames"), std::string::npos);
  EXPECT_NE(Fails({"--frames", "ten"}).find("ten"), std::string::npos);
  EXPECT_NE(Fails({"--frames", "-3"}).find("-3"), std::string::npos);
  EXPECT_NE(Fails({"--seed", "x1"}).find("x1"), std::string::npos);
  EXPECT_NE(Fails({"--headless=yes"}).find("--headless"), std::string::npos);
  EXPECT_NE(Fails({"a.kwf", "b.kwf"}).find("b.kwf"), std::string::npos);
  EXPECT_NE(Fails({"-x"}).find("-x"), std::string::npos);
}

// --window and --fullscreen choose the display for one run; without them
// the game's setting does.
TEST(CommandLine, WindowOrFullScreenForOneRun) {
  struct TCase {
    std::vector<std::string> args;
    std::optional<bool> fullScreen;
  };
  const TCase cases[] = {
      {{"game"}, std::nullopt},
      {{"--window", "game"}, false},
      {{"game", "--fullscreen"}, true},
      {{"--window", "--window"}, false},
      {{"/TESTMODE", "--fullscreen"}, true},
  };
  // FullScreen stays empty when neither option is given, and repeating the same option is
  // accepted.
  for (const TCase& c : cases) EXPECT_EQ(Parse(c.args).FullScreen, c.fullScreen) << c.args[0];
  EXPECT_NE(Fails({"--window", "--fullscreen"}).find("exclude"), std::string::npos);
  // --fullscreen is refused together with --headless.
  EXPECT_NE(Fails({"--fullscreen", "--headless"}).find("--headless"), std::string::npos);
  EXPECT_NE(Fails({"--window=yes"}).find("--window"), std::string::npos);
}

// --help starts with the usage line that a bad command line repeats, and
// names the keys the player handles itself.
TEST(CommandLine, HelpTextNamesUsageOptionsKeysAndAnExample) {
  const std::string help = HelpText();
  // rfind from position 0 tests that the help begins with the usage text.
  EXPECT_EQ(help.rfind("usage: kwplay ", 0), 0u);
  for (const char* part : {"--window", "--fullscreen", "--headless", "--tell", "Alt+Enter", "F11", "F12", "Alt+F4",
                           "example: kwplay "})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace kw
