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
  writer.SetEventID(0xFFFFFFFFu);
  writer.WriteEvent("check start");

  EXPECT_EQ(1u, writer.Log().EventID());
  ASSERT_EQ(1u, api.records.size());
  EXPECT_EQ(1u, api.records[0].eventId);
  EXPECT_EQ("\r\nUser: yamada\r\ncheck start", api.records[0].text);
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
  SystemAt system(EncodeDateTime({2024, 5, 1, 12, 0, 0}));
  auto ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;

  const auto* writer = dynamic_cast<const TqvoEventLogWriter*>(manager.EventLog());
  ASSERT_NE(nullptr, writer);
  EXPECT_EQ("Zarn", writer->Log().ApplicationName());

  manager.SetWriteToEventLog(true);
  manager.Logger("check start");

  EXPECT_EQ(4541350u, writer->Log().EventID());
}

}  // namespace
}  // namespace zarn
