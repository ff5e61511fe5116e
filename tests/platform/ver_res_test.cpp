/*
 * Checks the version reader and the texts built from it against this test program's own resources,
 * so the expected strings must change together with those resources. TVerRes is tested directly
 * first, then the functions that combine its values into the title and the about text. A missing
 * file and a table of time stamps cover the fallbacks and the formatting.
 */
#include "platform/VerRes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/module_path.h"

namespace zarn {
namespace {

// This executable carries the program's own resources.
TEST(OwnVersionBlock, IsReadFromTheJapaneseTable) {
  const TVerRes reader(ExecutablePath());

  ASSERT_NE(nullptr, reader.Handle());
  EXPECT_NE(nullptr, reader.Data());
  EXPECT_LT(0, reader.Size());
  EXPECT_EQ(0x0411, reader.Language());
  EXPECT_EQ(0x03A4, reader.CodePage());
  // The key is both numbers as four upper-case hex digits each, language first: 0x0411 and 0x03A4
  // give "041103A4".
  EXPECT_EQ("041103A4", reader.Translation());
}

TEST(OwnVersionBlock, NamesTheProduct) {
  const std::string exe = ExecutablePath();

  EXPECT_EQ("Zarn", GetProductNameOf(exe));
  EXPECT_EQ("1.0", GetProductVersionOf(exe));
  EXPECT_EQ("1.0.0.1", GetFileVersionOf(exe));
  // Takes no path, yet is expected to show this executable's product name and product version.
  EXPECT_EQ("Zarn ver.1.0", GetTitleText());
}

TEST(OwnVersionBlock, AboutTextHasNameVersionBuildOverTimeStamp) {
  const TDateTime written = EncodeDateTime({2024, 5, 2, 8, 5, 9});

  // The date is 2 May, so "02/05" shows that the day comes first.
  EXPECT_EQ("Zarn ver.1.0(Build:1.0.0.1)\r\nTimeStamp:02/05/2024 08:05:09",
            AboutText(ExecutablePath(), written));
}

TEST(VersionReader, MissingFileGivesEmptyValues) {
  const std::string missing = "C:\\no such folder\\zarn.exe";
  const TVerRes reader(missing);

  EXPECT_EQ(nullptr, reader.Handle());
  EXPECT_EQ("", reader.GetProductName());
  EXPECT_EQ("", GetProductNameOf(missing));
  EXPECT_EQ("", GetFileVersionOf(missing));
  // The fixed parts of the text remain when the values are missing, and time 0 is shown as its
  // epoch, 30 December 1899.
  EXPECT_EQ(" ver.(Build:)\r\nTimeStamp:30/12/1899 00:00:00", AboutText(missing, 0));
}

// Separators are part of the case, so the expected text does not depend on the machine's regional
// settings.
struct TimeStampCase {
  DateTimeParts when;
  const char* dateSeparator;
  const char* timeSeparator;
  const char* text;
};

class TimeStampText : public ::testing::TestWithParam<TimeStampCase> {};

TEST_P(TimeStampText, IsDayMonthYearThenTwentyFourHourTime) {
  const TimeStampCase& c = GetParam();

  EXPECT_EQ(c.text, FormatTimeStamp(EncodeDateTime(c.when), c.dateSeparator, c.timeSeparator));
}

// Single-digit parts are padded to two places, and 23:59:58 shows the 24-hour clock. With "-" and
// "." the same moment as in the first case reads "02-05-2024 08.05.09".
INSTANTIATE_TEST_SUITE_P(
    Stamps, TimeStampText,
    ::testing::Values(TimeStampCase{{2024, 5, 2, 8, 5, 9}, "/", ":", "02/05/2024 08:05:09"},
                      TimeStampCase{{2024, 12, 31, 23, 59, 58}, "/", ":", "31/12/2024 23:59:58"},
                      TimeStampCase{{1899, 12, 30, 0, 0, 0}, "/", ":", "30/12/1899 00:00:00"},
                      TimeStampCase{{2024, 5, 2, 8, 5, 9}, "-", ".", "02-05-2024 08.05.09"},
                      TimeStampCase{{2024, 5, 2, 8, 5, 9}, "", "", "02052024 080509"}));

}  // namespace
}  // namespace zarn
