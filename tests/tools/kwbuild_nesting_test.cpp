// kwbuild and the JSON reader on deeply nested trees: a tree as deep as the
// game file holds builds and reads back whole; anything deeper, however
// deep, is refused with a message naming the limit, never a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/game_file.h"
#include "scene/game_record.h"
#include "scene/tree_json.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

const std::string kLimit = std::to_string(kMaxRecordNesting);

// The JSON text of a chain of `levels` elements, a root and screens each
// holding the next; the deepest takes its Id from the file id.txt. Written
// as text: the library's writer would recurse once per level.
std::string ChainText(int levels) {
  std::string text = R"({"class": "TKwDB", "children": [)";
  for (int level = 2; level < levels; ++level) text += R"({"class": "TKwScreen", "children": [)";
  text += R"({"class": "TKwScreen", "properties": {"Id": {"file": "id.txt"}}})";
  for (int level = 2; level < levels; ++level) text += "]}";
  return text + "]}";
}

// Arrays in arrays: no element tree at all, only depth.
std::string BracketsText(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

int Depth(const TGameRecord& root, const TGameRecord** deepest) {
  int depth = 1;
  const TGameRecord* at = &root;
  while (!at->Children.empty()) {
    at = &at->Children.front();
    ++depth;
  }
  *deepest = at;
  return depth;
}

TEST(KwBuildNesting, TreesUpToTheGameFileLimitBuildAndReadBackWhole) {
  test::TTempFolder folder;
  folder.Write("id.txt", "Bottom");
  for (int levels : {2, kMaxRecordNesting}) {
    SCOPED_TRACE(levels);
    TGameRecord built;
    std::string error;
    ASSERT_TRUE(GameRecordFromJson(nlohmann::json::parse(ChainText(levels)), folder.Path(), built, error)) << error;
    const TGameRecord decoded = DecodeGameRecord(EncodeGameRecord(built));
    const TGameRecord* deepest = nullptr;
    EXPECT_EQ(Depth(decoded, &deepest), levels);
    EXPECT_FALSE(deepest->IsRaw) << "the deepest element decodes, not kept raw";
    EXPECT_EQ(PropString(deepest->Values.back()), "Bottom");
  }
}

TEST(KwBuildNesting, DeeperTreesAreRefusedNamingTheLimit) {
  for (int levels : {kMaxRecordNesting + 1, 20000}) {
    SCOPED_TRACE(levels);
    TGameRecord built;
    std::string error;
    EXPECT_FALSE(GameRecordFromJson(nlohmann::json::parse(ChainText(levels)), {}, built, error));
    EXPECT_NE(error.find("deeper than " + kLimit + " levels"), std::string::npos) << error;
  }
}

// Elements kept in files of their own: an include reads back as if it were
// written in place; an include of an include, a missing file, a broken file
// and a file that includes itself below its own level are refused.
TEST(KwBuildNesting, IncludedElementsBuildInPlaceAndBadIncludesAreRefused) {
  test::TTempFolder folder;
  folder.Write("id.txt", "Bottom");
  folder.Write("screen.json", R"({"class": "TKwScreen", "properties": {"Id": {"file": "id.txt"}}})");
  folder.Write("chain.json", R"({"include": "screen.json"})");
  folder.Write("broken.json", R"({"class": )");
  folder.Write("self.json", R"({"class": "TKwScreen", "children": [{"include": "self.json"}]})");
  TGameRecord built;
  std::string error;
  ASSERT_TRUE(GameRecordFromJson(nlohmann::json::parse(R"({"class": "TKwDB", "children": [{"include": "screen.json"}]})"),
                                 folder.Path(), built, error))
      << error;
  ASSERT_EQ(built.Children.size(), 1u);
  EXPECT_EQ(PropString(built.Children[0].Values.back()), "Bottom");

  for (const char* name : {"chain.json", "broken.json", "missing.json", "self.json"}) {
    SCOPED_TRACE(name);
    const auto tree = nlohmann::json::parse(std::string(R"({"class": "TKwDB", "children": [{"include": ")") + name +
                                            R"("}]})");
    EXPECT_FALSE(GameRecordFromJson(tree, folder.Path(), built, error));
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

struct TToolCase {
  const char* name;
  std::string text;
  int status;
  const char* message;  // in what kwbuild writes to stderr
};

TEST(KwBuildNesting, ToolBuildsAtTheLimitAndRefusesAnythingDeeper) {
  const std::filesystem::path kwbuild = std::filesystem::path(KW_BINARY_DIR) / "tools/kwbuild/kwbuild";
  ASSERT_TRUE(std::filesystem::exists(kwbuild)) << "build the kwbuild target first: " << kwbuild;
  const TToolCase cases[] = {
      {"at_the_limit", ChainText(kMaxRecordNesting), 0, ""},
      {"one_level_more", ChainText(kMaxRecordNesting + 1), 1, "deeper than"},
      {"twenty_thousand_levels", ChainText(20000), 1, "deeper than"},
      {"brackets_a_million_deep", BracketsText(1000000), 1, "deeper than"},
  };
  test::TTempFolder folder;
  folder.Write("id.txt", "Bottom");
  for (const TToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path json = folder.Write(std::string(c.name) + ".json", c.text);
    const std::filesystem::path game = folder / (std::string(c.name) + ".kwf");
    const std::filesystem::path errors = folder / (std::string(c.name) + ".err");
    const std::string command =
        "'" + kwbuild.string() + "' '" + json.string() + "' '" + game.string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "kwbuild died instead of refusing the file";
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(std::filesystem::exists(game), c.status == 0);
    if (c.status == 0) continue;
    const std::string message = test::TTempFolder::Read(errors);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(message.find(kLimit), std::string::npos) << "the message names the limit: " << message;
  }
}

}  // namespace
}  // namespace kw
