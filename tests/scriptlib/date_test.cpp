/*
 * Checks the calendar arithmetic on day numbers, the pattern-driven date formatter, the fixed date
 * and time texts with their parsers, the script built-ins built on them, and the script clock. A
 * day number counts whole days from 30 December 1899, and the time of day is the fraction. The
 * low-level tests call the functions directly and compare numbers. The built-in tests evaluate
 * expressions in a TScriptHarness and compare its "type:value" text, error messages included. The
 * clock tests install a clock with SetScriptClock, and the fixture removes it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/base/clock.h"
#include "script_harness.h"
#include "scriptlib/date_text.h"
#include "scriptlib/date_time.h"
#include "scriptlib/script_clock.h"

namespace kw {
namespace {

// 25 December 2026 (a Friday), 09:05:03.007.
const double kChristmas = 46381 + (((9 * 60 + 5) * 60 + 3) * 1000 + 7) / 86400000.0;

// Day 0 is 30 December 1899, so 1 January 1900 is day 2; the range runs from 1 January of year 1
// (day -693593) to 31 December 9999 (day 2958465).
TEST(Calendar, DayNumbersCountFromTheLastDaysOf1899) {
  EXPECT_EQ(DayNumber(1899, 12, 30), 0);
  EXPECT_EQ(DayNumber(1899, 12, 29), -1);
  EXPECT_EQ(DayNumber(1900, 1, 1), 2);
  EXPECT_EQ(DayNumber(1900, 3, 1), 61);  // 1900 is no leap year
  EXPECT_EQ(DayNumber(2000, 1, 1), 36526);
  EXPECT_EQ(DayNumber(2026, 12, 25), 46381);
  EXPECT_EQ(DayNumber(1, 1, 1), -693593);
  EXPECT_EQ(DayNumber(9999, 12, 31), 2958465);
}

// A step of 97 days samples at least three days of every year across the whole range; each must
// convert to a valid date and back to the same number.
TEST(Calendar, EveryDayOfTheRangeRoundTrips) {
  TCivilDate d;
  for (int64_t day = -693593; day <= 2958465; day += 97) {
    ASSERT_TRUE(DateOfDay(day, d));
    ASSERT_TRUE(IsValidDate(d.Year, d.Month, d.Day));
    ASSERT_EQ(DayNumber(d.Year, d.Month, d.Day), day);
  }
  // One day past either end of the range is refused.
  EXPECT_FALSE(DateOfDay(-693594, d));
  EXPECT_FALSE(DateOfDay(2958466, d));
}

TEST(Calendar, LeapYearsAndMonthLengths) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_FALSE(IsValidDate(0, 1, 1));
  EXPECT_FALSE(IsValidDate(10000, 1, 1));
  EXPECT_FALSE(IsValidDate(2023, 4, 31));
  EXPECT_FALSE(IsValidDate(2023, 4, 0));
}

TEST(Calendar, NegativeValuesKeepTheirTimeAsTheAbsoluteFraction) {
  TDayTime dt;
  ASSERT_TRUE(SplitDateTime(-1.25, dt));
  EXPECT_EQ(dt.Day, -1);
  EXPECT_EQ(dt.Ms, 6 * 3600000);
  EXPECT_DOUBLE_EQ(JoinDateTime(-1, 6 * 3600000), -1.25);
  ASSERT_TRUE(SplitDateTime(-0.5, dt));  // 30 December 1899 at noon
  EXPECT_EQ(dt.Day, 0);
  EXPECT_EQ(dt.Ms, 12 * 3600000);
  // A time a hair before midnight rounds to the next day.
  ASSERT_TRUE(SplitDateTime(1.9999999999, dt));
  // 0.9999999999 of a day is 86399999.99 ms, which rounds to 86400000 and carries into day 2 at 0
  // ms.
  EXPECT_EQ(dt.Day, 2);
  EXPECT_EQ(dt.Ms, 0);
  // NaN, infinity and values outside the day range (1e10 is far beyond 2958465) all fail.
  EXPECT_FALSE(SplitDateTime(NAN, dt));
  EXPECT_FALSE(SplitDateTime(INFINITY, dt));
  EXPECT_FALSE(SplitDateTime(1e10, dt));
}

// Sunday is 1 and Saturday 7; day 0 was a Saturday, and negative days wrap the same way, so day -1
// is a Friday (6) and day -7 a Saturday again.
TEST(Calendar, DayOfWeekRunsFromSunday) {
  EXPECT_EQ(DayOfWeekOfDay(0), 7);  // Saturday
  EXPECT_EQ(DayOfWeekOfDay(1), 1);
  EXPECT_EQ(DayOfWeekOfDay(-1), 6);
  EXPECT_EQ(DayOfWeekOfDay(-7), 7);
  EXPECT_EQ(DayOfWeekOfDay(46381), 6);  // a Friday
}

TEST(Calendar, AddMonthsCutsTheDayToTheMonthReached) {
  struct {
    int y, m, d, months, ey, em, ed;
  } cases[] = {
      {2024, 1, 31, 1, 2024, 2, 29},  {2023, 1, 31, 1, 2023, 2, 28},  {2023, 3, 31, -1, 2023, 2, 28},
      {2000, 1, 15, 12, 2001, 1, 15}, {2000, 1, 15, -13, 1998, 12, 15}, {2020, 5, 31, 0, 2020, 5, 31},
      {2020, 12, 31, 2, 2021, 2, 28}, {1, 1, 1, 119987, 9999, 12, 1},
  };
  // The last case counts months as year * 12 + month - 1: 12 + 119987 = 119999 = 9999 * 12 + 11,
  // which is December 9999, the last month in range.
  for (const auto& c : cases) {
    double out;
    const int64_t sixAm = 6 * 3600000;
    // Each case starts at 06:00 and expects 06:00 back, so AddMonths must move only the day part.
    ASSERT_TRUE(AddMonths(JoinDateTime(DayNumber(c.y, c.m, c.d), sixAm), c.months, out));
    EXPECT_DOUBLE_EQ(out, JoinDateTime(DayNumber(c.ey, c.em, c.ed), sixAm)) << c.y << "-" << c.m << "-" << c.d;
  }
  double out;
  // Stepping past December 9999 or before January of year 1, or by 2^40 months, leaves the range
  // and fails.
  EXPECT_FALSE(AddMonths(double(DayNumber(9999, 12, 1)), 1, out));
  EXPECT_FALSE(AddMonths(double(DayNumber(1, 1, 1)), -1, out));
  EXPECT_FALSE(AddMonths(0, int64_t(1) << 40, out));
}

// Each calendar year touched contributes the days covered in it divided by that year's own length.
TEST(Calendar, YearFractionSumsTheCoveredPartsOfEachYear) {
  double f;
  ASSERT_TRUE(YearFraction(double(DayNumber(2020, 7, 1)), double(DayNumber(2021, 7, 1)), f));
  // From 1 July 2020 to the year's end is 184 of 366 days, and from 1 January to 1 July 2021 is
  // 181 of 365.
  EXPECT_DOUBLE_EQ(f, 184.0 / 366 + 181.0 / 365);
  // Swapped arguments give the same positive fraction.
  ASSERT_TRUE(YearFraction(double(DayNumber(2021, 7, 1)), double(DayNumber(2020, 7, 1)), f));
  EXPECT_DOUBLE_EQ(f, 184.0 / 366 + 181.0 / 365);
  ASSERT_TRUE(YearFraction(1000, 1000, f));
  EXPECT_EQ(f, 0);
  ASSERT_TRUE(YearFraction(double(DayNumber(2021, 1, 1)), double(DayNumber(2022, 1, 1)), f));
  EXPECT_DOUBLE_EQ(f, 1);
  // 36.5 days inside 2023, a 365-day year, is exactly 0.1.
  ASSERT_TRUE(YearFraction(double(DayNumber(2023, 3, 1)), double(DayNumber(2023, 3, 1)) + 36.5, f));
  EXPECT_DOUBLE_EQ(f, 0.1);
  // Four whole years give 4 even though 2020 has 366 days, because each year counts as its own
  // share.
  ASSERT_TRUE(YearFraction(double(DayNumber(2019, 1, 1)), double(DayNumber(2023, 1, 1)), f));
  EXPECT_DOUBLE_EQ(f, 4);
  // A span ending at 1e9, past the day range, fails.
  EXPECT_FALSE(YearFraction(0, 1e9, f));
}

// One pattern and the text it must give for kChristmas.
struct TPatternCase {
  const char* pattern;
  const char* expected;
};

class DateTimePatterns : public ::testing::TestWithParam<TPatternCase> {};

TEST_P(DateTimePatterns, WriteTheDate) {
  std::string out;
  ASSERT_TRUE(FormatDateTimeText(GetParam().pattern, kChristmas, out));
  EXPECT_EQ(out, GetParam().expected);
}

// Makes gtest print a failing case as its pattern.
void PrintTo(const TPatternCase& c, std::ostream* os) { *os << c.pattern; }

// The outputs show the rules: letters match in any case, a '/' writes the date separator '.', m
// right after h means minutes, c is the date plus tt, quoted text in single or double quotes is
// copied (an unclosed quote runs to the end), other characters pass through, y gives two digits
// and yyy four, and a run of more than six d is read as six and then the rest.
const TPatternCase kPatterns[] = {
    {"yyyy-mm-dd hh:nn:ss.zzz", "2026-12-25 09:05:03.007"},
    {"YYYY-MM-DD HH:NN:SS", "2026-12-25 09:05:03"},
    {"d/m/yy", "25.12.26"},
    {"y", "26"},
    {"yyy", "2026"},
    {"ddd dddd", "Fri Friday"},
    {"DDDD", "Friday"},
    {"mmm mmmm", "Dec December"},
    {"m mm", "12 12"},
    {"h:m", "9:5"},
    {"hh:mm", "09:05"},
    {"hh mm", "09 05"},
    {"n nn s ss z zzz", "5 05 3 03 7 007"},
    {"c", "25.12.2026 09:05:03"},
    {"ddddd", "25.12.2026"},
    {"dddddd", "25 December 2026"},
    {"t", "09:05"},
    {"tt", "09:05:03"},
    {"h am/pm", "9 am"},
    {"h AM/PM", "9 AM"},
    {"hh a/p", "09 a"},
    {"hh A/P", "09 A"},
    {"h ampm", "9 AM"},
    {"'yyyy' yyyy", "yyyy 2026"},
    {"\"d\"d", "d25"},
    {"'unfinished", "unfinished"},
    {"Q, x; w!", "Q, x; w!"},
    {"", ""},
    {"dddddddd", "25 December 202625"},  // six, then two
};
INSTANTIATE_TEST_SUITE_P(Cases, DateTimePatterns, ::testing::ValuesIn(kPatterns));

// In 12-hour mode hour 0 shows as 12 with am and hour 12 as 12 with p; without an am/pm part hh
// stays on the 24-hour clock.
TEST(DateTimePatternsAt, TwelveHourClockAndDatesWithoutTime) {
  std::string out;
  ASSERT_TRUE(FormatDateTimeText("h:nn am/pm", 46381 + 0.5 / 24, out));  // 0:30
  EXPECT_EQ(out, "12:30 am");
  ASSERT_TRUE(FormatDateTimeText("h:nn AM/PM", 46381 + 21.0 / 24, out));
  EXPECT_EQ(out, "9:00 PM");
  ASSERT_TRUE(FormatDateTimeText("hh", 46381 + 12.0 / 24, out));
  EXPECT_EQ(out, "12");
  ASSERT_TRUE(FormatDateTimeText("h a/p", 46381 + 12.0 / 24, out));
  EXPECT_EQ(out, "12 p");
  // With no time part, c writes only the date.
  ASSERT_TRUE(FormatDateTimeText("c", 46381, out));
  EXPECT_EQ(out, "25.12.2026");
  ASSERT_TRUE(FormatDateTimeText("d.m", double(DayNumber(2026, 3, 5)), out));
  EXPECT_EQ(out, "5.3");
  // The year is padded to four digits, so year 1 writes as 0001.
  ASSERT_TRUE(FormatDateTimeText("ddddd", double(DayNumber(1, 1, 1)), out));
  EXPECT_EQ(out, "01.01.0001");
  // An out-of-range value makes formatting fail instead of writing text.
  EXPECT_FALSE(FormatDateTimeText("d", 1e10, out));
}

TEST(DateText, TheFixedFormatsReadBackWhatTheyWrite) {
  std::string s;
  ASSERT_TRUE(DateToText(kChristmas, s));
  EXPECT_EQ(s, "25.12.2026");
  ASSERT_TRUE(TimeToText(kChristmas, s));
  EXPECT_EQ(s, "09:05:03");
  const double samples[] = {0, 1.5, 36526.75, kChristmas, -693593.0, 2958465.999, -1.25, 45000.123456};
  for (double d : samples) {
    double back;
    ASSERT_TRUE(DateToText(d, s));
    ASSERT_TRUE(ParseDate(s, back)) << s;
    TDayTime split;
    ASSERT_TRUE(SplitDateTime(d, split));
    // ParseDate gives only the whole day, so it is compared with the split day, not with the
    // sample.
    EXPECT_EQ(back, double(split.Day)) << s;
    ASSERT_TRUE(TimeToText(d, s));
    ASSERT_TRUE(ParseTime(s, back)) << s;
    // The time text drops milliseconds, so the parsed seconds must equal the split milliseconds
    // divided down to whole seconds.
    EXPECT_EQ(std::llround(back * 86400), split.Ms / 1000) << s;
  }
}

// Day, month and year may be split by '.', '/' or '-', but by one of them throughout, with spaces
// allowed around; a two-digit year of 49 becomes 2049 and 75 becomes 1975, while four digits such
// as 0075 are taken as written.
TEST(DateText, ReadingDates) {
  struct {
    const char* text;
    int y, m, d;  // y 0: refused
  } cases[] = {
      {"25.12.2026", 2026, 12, 25}, {"1.2.2003", 2003, 2, 1},   {" 5.6.2007 ", 2007, 6, 5},
      {"25/12/2026", 2026, 12, 25}, {"25-12-2026", 2026, 12, 25}, {"25.12.26", 2026, 12, 25},
      {"1.1.49", 2049, 1, 1},       {"1.1.75", 1975, 1, 1},     {"1.1.0075", 75, 1, 1},
      {"29.02.2024", 2024, 2, 29},  {"01.01.0001", 1, 1, 1},    {"29.02.2023", 0, 0, 0},
      {"31.04.2020", 0, 0, 0},      {"25.12/2026", 0, 0, 0},    {"5.6", 0, 0, 0},
      {"", 0, 0, 0},                {"aa", 0, 0, 0},            {"1.1.20201", 0, 0, 0},
      {"123.1.2020", 0, 0, 0},      {"1.1.2020 12:00", 0, 0, 0}, {"0.1.2020", 0, 0, 0},
      {"-1.1.2020", 0, 0, 0},       {"1..2020", 0, 0, 0},
  };
  for (const auto& c : cases) {
    double d;
    bool ok = ParseDate(c.text, d);
    EXPECT_EQ(ok, c.y != 0) << c.text;
    if (ok && c.y) {
      EXPECT_EQ(d, double(DayNumber(c.y, c.m, c.d))) << c.text;
    }
  }
}

// Hours 0 to 23, minutes and seconds 0 to 59, seconds optional; a fraction of one to three digits
// is a decimal part of a second, so .5 is 500 ms and .05 is 50 ms.
TEST(DateText, ReadingTimes) {
  struct {
    const char* text;
    int64_t ms;  // -1: refused
  } cases[] = {
      {"9:05", (9 * 60 + 5) * 60000},
      {"09:05:03", ((9 * 60 + 5) * 60 + 3) * 1000},
      {"23:59:59.999", 86399999},
      {"12:00:00.5", 12 * 3600000 + 500},
      {"12:00:00.05", 12 * 3600000 + 50},
      {" 0:00 ", 0},
      {"24:00", -1},
      {"12:60", -1},
      {"12:00:60", -1},
      {"12", -1},
      {"12:", -1},
      {"12:00:", -1},
      {"12:00:00.", -1},
      {"12:00:00.1234", -1},
      {"123:00", -1},
      {"12.00", -1},
      {"", -1},
  };
  for (const auto& c : cases) {
    double t;
    bool ok = ParseTime(c.text, t);
    EXPECT_EQ(ok, c.ms >= 0) << c.text;
    if (ok && c.ms >= 0) {
      // Times come back as fractions of a day, so they are scaled to milliseconds and rounded
      // before comparing.
      EXPECT_EQ(std::llround(t * 86400000), c.ms) << c.text;
    }
  }
}

class DateBuiltins : public ::testing::TestWithParam<TEvalCase> {};

TEST_P(DateBuiltins, GiveTheirValue) {
  TScriptHarness h;
  EXPECT_EQ(h.Eval(GetParam().expression), GetParam().expected);
}

// Fractional arguments are truncated: EncodeDate(2026.9, 12.9, 25.9) is 25 December 2026 and
// IncMonth by -1.9 moves one month back. IncMonth keeps the time of day (45351.5 is noon on 29
// February 2024), and the last YearFrac is 184/366 + 181/365 = 0.99862, which Round takes to 999.
const TEvalCase kDateCases[] = {
    {"EncodeDate(2026, 12, 25)", "datetime:46381"},
    {"EncodeDate(2026.9, 12.9, 25.9)", "datetime:46381"},
    {"EncodeDate(2026, 2, 30)", "error:Invalid parameters, function ENCODEDATE : Invalid argument to date encode"},
    {"EncodeDate(0, 1, 1)", "error:Invalid parameters, function ENCODEDATE : Invalid argument to date encode"},
    {"EncodeDate(2026, 12)", "error:Invalid parameters, function ENCODEDATE"},
    {"EncodeTime(12, 0, 0, 0)", "datetime:0.5"},
    {"EncodeTime(18, 0, 0, 0)", "datetime:0.75"},
    {"EncodeTime(24, 0, 0, 0)", "error:Invalid parameters, function ENCODETIME : Invalid argument to time encode"},
    {"EncodeTime(1, 2, 3, 1000)", "error:Invalid parameters, function ENCODETIME : Invalid argument to time encode"},
    {"DateToStr(EncodeDate(2026, 12, 25))", "string:25.12.2026"},
    {"DateToStr(EncodeDate(2026, 12, 25) + EncodeTime(23, 0, 0, 0))", "string:25.12.2026"},
    {"DateToStr(1)", "string:31.12.1899"},
    {"DateToStr(10000000000.0)", "error:Invalid parameters, function DATETOSTR : Invalid date 10000000000"},
    {"DateToStr('x')", "error:Invalid parameters, function DATETOSTR : Cannot convert 'x' to a float"},
    {"TimeToStr(0.75)", "string:18:00:00"},
    {"TimeToStr(EncodeTime(9, 5, 3, 999))", "string:09:05:03"},
    {"StrToDate('31.12.1899')", "datetime:1"},
    {"StrToDate('x')", "error:Invalid parameters, function STRTODATE : 'x' is not a valid date"},
    {"StrToTime('12:00')", "datetime:0.5"},
    {"StrToTime('25:00')", "error:Invalid parameters, function STRTOTIME : '25:00' is not a valid time"},
    {"DateToStr(StrToDate(DateToStr(46381)))", "string:25.12.2026"},
    {"FormatDateTime('dddd d mmmm yyyy', EncodeDate(2026, 12, 25))", "string:Friday 25 December 2026"},
    {"FormatDateTime('hh:nn', 0.75)", "string:18:00"},
    {"FormatDateTime('d', 10000000000.0)", "error:Invalid parameters, function FORMATDATETIME : Invalid date 10000000000"},
    {"DayOfWeek(0)", "integer:7"},
    {"DayOfWeek(1)", "integer:1"},
    {"DayOfWeek(EncodeDate(2026, 12, 25) + 0.9)", "integer:6"},
    {"DateToStr(IncMonth(EncodeDate(2024, 1, 31), 1))", "string:29.02.2024"},
    {"DateToStr(IncMonth(EncodeDate(2024, 3, 31), -1.9))", "string:29.02.2024"},
    {"IncMonth(EncodeDate(2024, 1, 31) + 0.5, 1)", "datetime:45351.5"},
    {"YearDays(EncodeDate(2024, 5, 5))", "integer:366"},
    {"YearDays(EncodeDate(2023, 5, 5))", "integer:365"},
    {"YearDays(EncodeDate(1900, 5, 5))", "integer:365"},
    {"YearFrac(EncodeDate(2021, 1, 1), EncodeDate(2022, 1, 1))", "float:1"},
    {"YearFrac(46381, 46381)", "float:0"},
    {"Round(YearFrac(EncodeDate(2020, 7, 1), EncodeDate(2021, 7, 1)) * 1000)", "integer:999"},
};
INSTANTIATE_TEST_SUITE_P(Cases, DateBuiltins, ::testing::ValuesIn(kDateCases));

// DecodeDate and DecodeTime write into the variables passed to them; a literal or an expression in
// a variable's place makes the run fail with only the function's name as the error.
TEST(DateBuiltinsByVariable, DecodeDateAndDecodeTimeFillTheirVariables) {
  TScriptHarness h;
  ASSERT_TRUE(h.Run("Y := 0; M := 0; D := 0; R := DecodeDate(EncodeDate(2026, 12, 25) + 0.5, Y, M, D)")) << h.Error();
  EXPECT_EQ(h.Value("Y"), "integer:2026");
  EXPECT_EQ(h.Value("M"), "integer:12");
  EXPECT_EQ(h.Value("D"), "integer:25");
  // The DecodeDate call's value is the datetime it was given, time included.
  EXPECT_EQ(h.Value("R"), "datetime:46381.5");
  ASSERT_TRUE(h.Run("H := 0; N := 0; S := 0; Z := 0; DecodeTime(EncodeTime(13, 14, 15, 16), H, N, S, Z)")) << h.Error();
  EXPECT_EQ(h.Value("H"), "integer:13");
  EXPECT_EQ(h.Value("N"), "integer:14");
  EXPECT_EQ(h.Value("S"), "integer:15");
  EXPECT_EQ(h.Value("Z"), "integer:16");
  EXPECT_FALSE(h.Run("Y := 0; M := 0; DecodeDate(0, Y, M, 3)"));
  EXPECT_EQ(h.Error(), "Invalid parameters, function DECODEDATE");
  EXPECT_FALSE(h.Run("H := 0; DecodeTime(0, H, H + 1, H, H)"));
  EXPECT_EQ(h.Error(), "Invalid parameters, function DECODETIME");
}

class ScriptClock : public ::testing::Test {
 protected:
  // The clock is a local of each test, so clearing it here keeps later tests from reading a
  // destroyed object.
  void TearDown() override { SetScriptClock(nullptr); }
};

TEST_F(ScriptClock, AVirtualClockCountsFromTheFixedStart) {
  TVirtualClock clock;
  SetScriptClock(&clock);
  TScriptHarness h;
  // The virtual clock starts at 36526.5, noon on 1 January 2000.
  EXPECT_EQ(h.Eval("Now"), "datetime:36526.5");
  EXPECT_EQ(h.Eval("DateToStr(Now) + ' ' + TimeToStr(Now)"), "string:01.01.2000 12:00:00");
  // 36526.5 + 13/24 is 01:00 on 2 January 2000; Date keeps only that day and Time only that hour.
  clock.AdvanceNs(int64_t(13) * 3600 * 1000000000LL);  // 13 hours later
  EXPECT_EQ(h.Eval("DateToStr(Now) + ' ' + TimeToStr(Now)"), "string:02.01.2000 01:00:00");
  EXPECT_EQ(h.Eval("Date"), "datetime:36527");
  EXPECT_EQ(h.Eval("TimeToStr(Time)"), "string:01:00:00");
  EXPECT_EQ(h.Eval("Time < 1"), "boolean:True");
  // With 46381 as the start, Now becomes 46381 plus the 13 hours already advanced, 13:00 on 25
  // December 2026.
  SetScriptClock(&clock, 46381);
  EXPECT_EQ(h.Eval("FormatDateTime('yyyy-mm-dd hh:nn', Now)"), "string:2026-12-25 13:00");
}

// Compares Now with the C library's local time to the minute, reading the local time again if the
// first reading disagrees.
TEST_F(ScriptClock, ARealClockGivesTheLocalTime) {
  TRealClock real;
  SetScriptClock(&real);
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char expected[32];
  std::strftime(expected, sizeof expected, "%d.%m.%Y %H:%M", &local);
  TScriptHarness h;
  std::string now = h.Eval("FormatDateTime('dd.mm.yyyy hh:nn', Now)");
  if (now != std::string("string:") + expected) {  // the minute may just have turned
    t = std::time(nullptr);
    localtime_r(&t, &local);
    std::strftime(expected, sizeof expected, "%d.%m.%Y %H:%M", &local);
  }
  EXPECT_EQ(now, std::string("string:") + expected);
  // ScriptNow and LocalNow must agree within one second, 1/86400 of a day.
  EXPECT_NEAR(ScriptNow(), LocalNow(), 1.0 / 86400);
}

}  // namespace
}  // namespace kw
