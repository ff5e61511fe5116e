/*
 * Checks the event-log writer at three levels: as the factory creates it, on a fake log that keeps
 * the records, and as the manager owns it. The fake shows what happens to a line on its way to the
 * record: the user line goes in front and character marks are resolved. The manager test stops the
 * clock, because the event id it expects depends on the time.
 */
#include "platform/event_log_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/date_time.h"
#include "engine/scheduler/zarn_manage.h"
#include "platform/event_log_writer.h"
#include "platform/win32_system.h"
#include "tests/platform/fake_event_log_api.h"

namespace zarn {
namespace {

// This executable carries the program's version block, product name "Zarn".
TEST(ProductEventLogWriter, OnTheNTFamilyIsAnInformationWriterNamedAfterTheProduct) {
  const std::unique_ptr<IEventLogWriter> writer = CreateProductEventLogWriter();

  // The factory returns the interface, so the settings are reached by a cast. It gives null for
  // another kind of writer, and the ASSERT then ends the test before product is used.
  const auto* product = dynamic_cast<const TqvoEventLogWriter*>(writer.get());
  ASSERT_NE(nullptr, product);
  EXPECT_EQ("Zarn", product->Log().ApplicationName());
  EXPECT_EQ(etInformation, product->Log().EventType());
  EXPECT_TRUE(product->Log().RegisterApplication());
  EXPECT_TRUE(product->Log().IncludeUserName());
  EXPECT_EQ(0u, product->Log().EventCategory());
}

TEST(ProductEventLogWriter, PassesEventIdAndTextToTheLog) {
  testing::FakeEventLogApi api;
  TqvoEventLogWriter writer(std::make_unique<TqvoEventLog>(api));
  // Read as a signed number this is -1, and the log keeps its absolute value, 1.
  writer.SetEventID(0xFFFFFFFFu);
  writer.WriteEvent("check start");

  EXPECT_EQ(1u, writer.Log().EventID());
  ASSERT_EQ(1u, api.records.size());
  EXPECT_EQ(1u, api.records[0].eventId);
  EXPECT_EQ("\r\nUser: yamada\r\ncheck start", api.records[0].text);
}

// The log line marks a task text's character the code page lacks; the
// record gets the character itself, and whatever else the line says as is.
TEST(ProductEventLogWriter, TheRecordHoldsTheLinesTaskTextsInFull) {
  // A character past the BMP becomes two UTF-16 units in the record. U+110000 stays as written
  // because Unicode ends at U+10FFFF. The bytes 82 A0 are the Shift_JIS form of U+3042.
  const struct {
    const char* name;
    std::string line;
    std::wstring record;
  } cases[] = {
      {"marks in the BMP and past it",
       "task:donn<U+00E9>es ran C:\\<U+8FD9>\\<U+20BB7>.bat <U+1F600>",
       L"task:donn\u00e9es ran C:\\\u8fd9\\\U00020BB7.bat \U0001F600"},
      {"the code page's own characters", "\x82\xa0 ok", L"\u3042 ok"},
      {"no mark: too few or too many digits, no end, ASCII, a surrogate",
       "<U+12> <U+1234567> <U+00E9 <U+0041> <U+D800> <U+110000>",
       L"<U+12> <U+1234567> <U+00E9 <U+0041> <U+D800> <U+110000>"},
      {"lower-case digits and marks side by side", "<U+00e9><U+00FC>", L"\u00e9\u00fc"},
  };
  for (const auto& c : cases) {
    // A fresh fake for each case, so that the count of one below holds and no earlier record is
    // compared.
    testing::FakeEventLogApi api;
    TqvoEventLogWriter writer(std::make_unique<TqvoEventLog>(api));
    writer.WriteEvent(c.line);
    ASSERT_EQ(1u, api.records.size()) << c.name;
    EXPECT_EQ(L"\r\nUser: yamada\r\n" + c.record, api.records[0].wideText) << c.name;
  }
}

// The Windows system with its clock stopped at a chosen moment; the run log
// goes nowhere.
class SystemAt : public Win32System {
 public:
  explicit SystemAt(TDateTime now) : FNow(now) {}
  TDateTime Now() override { return FNow; }
  void ForceDirectories(const std::string&) override {}
  void AppendToFile(const std::string&, const std::string&) override {}

 private:
  TDateTime FNow;
};

TEST(ManagerOnWindows, OwnsTheProductWriterAndStampsItsLines) {
  // Declared before the manager and so destroyed after it, since the manager is built on this
  // system.
  SystemAt system(EncodeDateTime({2024, 5, 1, 12, 0, 0}));
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;

  const auto* writer = dynamic_cast<const TqvoEventLogWriter*>(manager.EventLog());
  ASSERT_NE(nullptr, writer);
  EXPECT_EQ("Zarn", writer->Log().ApplicationName());

  manager.SetWriteToEventLog(true);
  manager.Logger("check start");

  // Noon on 1 May 2024 is 45413.5 in days counted from 30 December 1899, the TDateTime reckoning.
  // A hundred times that is 4541350.
  EXPECT_EQ(4541350u, writer->Log().EventID());
}

}  // namespace
}  // namespace zarn
