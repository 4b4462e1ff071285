// The input file of --input and --record: what it accepts, what it refuses
// (naming the file and the line), and that a record reads back.
#include <gtest/gtest.h>

#include "shell/input_script.h"

namespace kw {
namespace {

using K = TInputEvent::TKind;

// Each line is a frame number, an event name and its numbers; comment lines starting with '#' and
// blank lines are skipped, surrounding spaces and a CRLF ending are accepted, and key modifiers
// are joined with '+'. The eleven lines give nine events.
TEST(InputScript, ReadsEveryKindOfEvent) {
  const char* text =
      "# a comment\n"
      "\n"
      "0 move 10 20\n"
      "  3 down 512 384  \n"
      "3 up 512 384\r\n"
      "4 key 13 alt\n"
      "4 key 13 alt+shift\n"
      "5 key 65\n"
      "6 char 1071\n"
      "9 focus 0\n"
      "12 focus 1\n";
  std::vector<TInputEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript(text, "in.txt", events, error)) << error;
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].Kind, K::Move);
  EXPECT_EQ(events[0].X, 10);
  EXPECT_EQ(events[0].Y, 20);
  EXPECT_EQ(events[1].Kind, K::Down);
  EXPECT_EQ(events[1].Frame, 3);
  EXPECT_EQ(events[2].Kind, K::Up);
  EXPECT_EQ(events[3].Kind, K::Key);
  EXPECT_EQ(events[3].Code, 13);
  EXPECT_EQ(events[3].Modifiers, uint32_t(kmAlt));
  EXPECT_EQ(events[4].Modifiers, uint32_t(kmAlt | kmShift));
  // A key without modifiers gets 0.
  EXPECT_EQ(events[5].Modifiers, 0u);
  EXPECT_EQ(events[6].Kind, K::Char);
  EXPECT_EQ(events[6].Code, 1071);
  EXPECT_EQ(events[7].Kind, K::Focus);
  EXPECT_EQ(events[7].Code, 0);
  EXPECT_EQ(events[8].Code, 1);
}

// Each message starts with the file name and the line number, and a failed parse leaves the event
// list empty.
TEST(InputScript, RefusesMalformedLinesNamingFileAndLine) {
  struct TCase {
    const char* text;
    const char* expected;  // part of the message
  };
  // Frame numbers must be non-negative and never decrease (equal frames are fine), each value must
  // fit its range (keys below 256, chars below 65536, focus 0 or 1), and a number too large for
  // its field is refused.
  const TCase cases[] = {
      {"move 1 2\n", "in.txt:1: a frame number comes first"},
      {"# ok\n-1 move 1 2\n", "in.txt:2: a frame number comes first"},
      {"0\n", "an event follows"},
      {"0 move 1\n", "move takes two whole numbers"},
      {"0 down 1 2 3\n", "down takes two whole numbers"},
      {"0 up x 2\n", "up takes two whole numbers"},
      {"0 key\n", "key takes a virtual-key code"},
      {"0 key 256\n", "key takes a virtual-key code"},
      {"0 key 13 meta\n", "modifiers are alt, shift and ctrl"},
      {"0 key 13 alt+\n", "modifiers are alt, shift and ctrl"},
      {"0 char 65536\n", "char takes a 16-bit"},
      {"0 focus 2\n", "focus takes 0 or 1"},
      {"0 jump 1 2\n", "unknown event \"jump\""},
      {"5 move 1 2\n4 move 1 2\n", "in.txt:2: frame 4 comes after frame 5"},
      {"0 move 99999999999 0\n", "move takes two whole numbers"},
  };
  for (const TCase& c : cases) {
    std::vector<TInputEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, "in.txt", events, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
    EXPECT_TRUE(events.empty());
  }
}

// Every line FormatInputEvent writes must parse back to the same fields, including a negative
// coordinate and the largest 16-bit char.
TEST(InputScript, FormattedEventsReadBackTheSame) {
  // The braces give frame, kind, x, y, code and modifiers in that order.
  std::vector<TInputEvent> written = {
      {0, K::Move, 5, 6, 0, 0},        {1, K::Down, -3, 800, 0, 0},   {1, K::Up, 7, 8, 0, 0},
      {2, K::Key, 0, 0, 13, kmAlt},    {2, K::Key, 0, 0, 65, kmShift | kmCtrl}, {3, K::Char, 0, 0, 0xFFFF, 0},
      {4, K::Focus, 0, 0, 0, 0},
  };
  std::string text;
  // The events are joined one per line before parsing.
  for (const TInputEvent& e : written) text += FormatInputEvent(e) + "\n";
  std::vector<TInputEvent> read;
  std::string error;
  ASSERT_TRUE(ParseInputScript(text, "record", read, error)) << error << "\n" << text;
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].Frame, written[i].Frame) << i;
    EXPECT_EQ(read[i].Kind, written[i].Kind) << i;
    EXPECT_EQ(read[i].X, written[i].X) << i;
    EXPECT_EQ(read[i].Y, written[i].Y) << i;
    EXPECT_EQ(read[i].Code, written[i].Code) << i;
    EXPECT_EQ(read[i].Modifiers, written[i].Modifiers) << i;
  }
}

}  // namespace
}  // namespace kw
