// kweffect: an effect file from its JSON form, and the JSON it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "particles/effect_record.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Runs kweffect on `json` written to a file; the exit status, and the
// effect file's bytes when one was written.
int Kweffect(const test::TTempFolder& folder, const std::string& json, std::string& written) {
  // This is an expectation, not an assertion: a missing tool lets the test go on and fail on the
  // exit status.
  const fs::path tool = fs::path(KW_BINARY_DIR) / "tools" / "kweffect" / "kweffect";
  EXPECT_TRUE(fs::exists(tool)) << "build the kweffect target first: " << tool;
  const fs::path source = folder.Write("effect.json", json), out = folder / "effect.psi";
  // Removing the last run's output means a refused run cannot leave an old file that looks like
  // fresh output.
  fs::remove(out);
  const std::string command = "'" + tool.string() + "' '" + source.string() + "' '" + out.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  written = fs::exists(out) ? test::TTempFolder::Read(out) : std::string();
  // A run killed by a signal returns -1, which cannot be mistaken for kweffect's own exit codes 0
  // and 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Kweffect, WritesEveryFieldOfTheRecord) {
  test::TTempFolder folder;
  std::string bytes;
  // Colours come in three forms: an eight-digit hex string, a plain number (3221225727 =
  // 0xC00000FF) and a short hex string ("a0" becomes 0xA0).
  ASSERT_EQ(Kweffect(folder, R"({"BirthPattern": 1, "DeathPattern": -1, "Effect": 260, "Rate": 60,
      "Duration": 2.5, "Life": [0.5, 1.5], "Direction": 3.25, "Spread": 0.5, "Relative": true,
      "Speed": [40, 90], "Gravity": [-4, -2], "Radial": [1, 2], "Tangential": [-1, 1],
      "Size": [1, 0.75, 0.25, 0.5], "Spin": [0, 1, 2, 0.5], "ColourBirth": "FF40C0FF",
      "ColourMiddle": 3221225727, "ColourDeath": "a0", "ColourVariation": 0.25,
      "AlphaVariation": 0.125, "MiddleTime": 0.375, "NewestFirst": true})",
                     bytes),
            0);
  ASSERT_EQ(bytes.size(), kEffectRecordSize);
  TEffectRecord want;
  want.BirthPattern = 1;
  want.DeathPattern = -1;
  want.Effect = 260;
  want.Rate = 60;
  want.Duration = 2.5f;
  want.Life = {0.5f, 1.5f};
  want.Direction = 3.25f;
  want.Spread = 0.5f;
  want.Relative = 1;
  want.Speed = {40, 90};
  want.Gravity = {-4, -2};
  want.Radial = {1, 2};
  want.Tangential = {-1, 1};
  want.Size = {1, 0.75f, 0.25f, 0.5f};
  want.Spin = {0, 1, 2, 0.5f};
  want.ColourBirth = 0xFF40C0FF;
  want.ColourMiddle = 0xC00000FF;
  want.ColourDeath = 0xA0;
  want.ColourVariation = 0.25f;
  want.AlphaVariation = 0.125f;
  want.MiddleTime = 0.375f;
  want.NewestFirst = 1;
  // Comparing with EncodeEffectRecord keeps the field layout in one place instead of restating
  // offsets here.
  EXPECT_EQ(bytes, EncodeEffectRecord(want));
}

TEST(Kweffect, RefusesWhatItCannotWriteFaithfully) {
  test::TTempFolder folder;
  std::string bytes;
  // The refused inputs are an unknown key, a pair with one value, a size list of three instead of
  // four, a nine-digit colour, a colour name, a rate given as text, and JSON cut short.
  for (const char* json : {R"({"Rate": 60, "Lifetime": [1, 2]})", R"({"Life": [1]})", R"({"Size": [1, 2, 3]})",
                           R"({"ColourBirth": "FF40C0FFF"})", R"({"ColourBirth": "red"})", R"({"Rate": "sixty"})",
                           R"({"Rate": 60)"}) {
    // Every refusal exits with 1 and writes no file at all.
    EXPECT_EQ(Kweffect(folder, json, bytes), 1) << json;
    EXPECT_TRUE(bytes.empty()) << json;
  }
  // Fields left out default to zero: an empty object still gives a full-size record of zero bytes.
  EXPECT_EQ(Kweffect(folder, "{}", bytes), 0);
  EXPECT_EQ(bytes, std::string(kEffectRecordSize, '\0'));
}

}  // namespace
}  // namespace kw
