// The numbered names of the screenshot key.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/files.h"
#include "platform/picture/png_codec.h"
#include "shell/screenshot.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

TEST(Screenshot, NextNumberIsOneAboveTheGamesHighest) {
  struct TCase {
    std::vector<const char*> present;
    const char* gameId;
    const char* expected;
  };
  const TCase cases[] = {
      {{}, "Demo", "kwplay-Demo-0001.png"},
      {{"kwplay-Demo-0001.png", "kwplay-Demo-0002.png"}, "Demo", "kwplay-Demo-0003.png"},
      // A gap stays a gap: the order taken is the order of the names.
      {{"kwplay-Demo-0001.png", "kwplay-Demo-0009.png"}, "Demo", "kwplay-Demo-0010.png"},
      {{"kwplay-Demo-9999.png"}, "Demo", "kwplay-Demo-10000.png"},
      // Other games' shots, other files and names that only look alike do not count.
      {{"kwplay-Other-0005.png", "kwplay-Demo-0005.jpg", "kwplay-Demo-x5.png", "kwplay-Demo-.png",
        "kwplay-Demo-99999999999.png", "kwplay-Demo-0002.png.bak"},
       "Demo", "kwplay-Demo-0001.png"},
      // The Id as the user folder's name: Windows-1251 as UTF-8, no separators.
      {{}, "\xC8\xE3\xF0\xE0", "kwplay-\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0-0001.png"},
      {{}, "a/b", "kwplay-a_b-0001.png"},
      {{}, "", "kwplay-_-0001.png"},
  };
  for (const TCase& c : cases) {
    test::TTempFolder folder;
    for (const char* name : c.present) folder.Write(name, "x");
    EXPECT_EQ(NextScreenshotPath(folder.Path(), c.gameId), folder / c.expected) << c.expected;
  }
}

TEST(Screenshot, WrittenOpaque) {
  test::TTempFolder folder;
  TBitmap32 frame;
  frame.Width = 2;
  frame.Height = 1;
  frame.Pixels = {0x00112233u, 0x80445566u};
  const auto file = folder / "shot.png";
  ASSERT_TRUE(WriteScreenshot(file, frame));
  std::string bytes;
  TBitmap32 back;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  ASSERT_TRUE(DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), back));
  EXPECT_EQ(back.Pixels, (std::vector<uint32_t>{0xFF112233u, 0xFF445566u}));
  EXPECT_FALSE(WriteScreenshot(folder / "no such folder" / "shot.png", frame));
}

}  // namespace
}  // namespace kw
