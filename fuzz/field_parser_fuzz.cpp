// libFuzzer target for the schedule field parser, through the task.
//
// Input: five lines, the minute, hour, day-of-month, month and day-of-week
// texts, each ended by "\n"; then an optional line of flags ("d": debug
// level, so IsDue and DumpSlots write to the log; "u": the log cannot be
// written); then up to 8 bytes of a date-time value (a double) at which IsDue
// is asked besides a few fixed moments. Missing lines are empty texts.
//
// Besides "no crash, no hang, no sanitizer report", it checks that the slots
// equal those of the Part's literal algorithm (GetPiece over CountChar + 1
// pieces, ExpandRange, values within the bounds), that the stored texts are
// trimmed, that IsDue is the AND of the five accessors, and that the task's
// slots as bits are its slot arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/fields/field_parser.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/text_utils.h"
#include "tests/fakes/fake_system.h"

namespace {

using namespace zarn;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Whether `value` is set by `text` by the Part's algorithm read literally.
bool LiterallySet(const std::string& text, int low, int high, int value) {
  if (value < low || value > high) return false;
  const std::string trimmed = Trim(text);
  if (trimmed == "*") return true;
  const int pieces = CountChar(trimmed, ',') + 1;
  for (int i = 0; i < pieces; ++i) {
    const ValueRange range = ExpandRange(GetPiece(i, ',', trimmed));
    if (range.first <= value && value <= range.last) return true;
  }
  return false;
}

bool IsTrimmed(const std::string& text) {
  return text.empty() || (static_cast<unsigned char>(text.front()) > 32 &&
                          static_cast<unsigned char>(text.back()) > 32);
}

std::string_view TakeLine(std::string_view& rest) {
  const size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string fields[5];
  for (auto& field : fields) field = std::string(TakeLine(rest));
  const std::string_view flags = TakeLine(rest);
  TDateTime extraMoment = 0;
  const bool hasExtraMoment = !rest.empty();
  if (hasExtraMoment) {
    unsigned char bytes[sizeof(double)] = {};
    std::memcpy(bytes, rest.data(), rest.size() < sizeof bytes ? rest.size() : sizeof bytes);
    std::memcpy(&extraMoment, bytes, sizeof extraMoment);
  }

  testing::FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  if (flags.find('d') != std::string_view::npos) manager.SetLogLevel(llDebug);
  if (flags.find('u') != std::string_view::npos) system.unwritable.insert("C:\\");

  TCronTask task(manager);
  task.SetName("fuzz");
  task.SetMinute(fields[0]);
  task.SetHour(fields[1]);
  task.SetDayOfMonth(fields[2]);
  task.SetMonth(fields[3]);
  task.SetDayOfWeek(fields[4]);

  Check(task.Minute() == Trim(fields[0]) && IsTrimmed(task.Minute()));
  Check(task.Hour() == Trim(fields[1]) && IsTrimmed(task.Hour()));
  Check(task.DayOfMonth() == Trim(fields[2]) && IsTrimmed(task.DayOfMonth()));
  Check(task.Month() == Trim(fields[3]) && IsTrimmed(task.Month()));
  Check(task.DayOfWeek() == Trim(fields[4]) && IsTrimmed(task.DayOfWeek()));

  // The literal algorithm costs a pass per piece; keep it to modest texts.
  size_t total = 0;
  for (const auto& field : fields) total += field.size();
  if (total <= 2048) {
    for (int v = 0; v <= 64; ++v) {
      const auto value = static_cast<std::uint16_t>(v);
      Check(task.IsMinute(value) == LiterallySet(fields[0], 0, 59, v));
      Check(task.IsHour(value) == LiterallySet(fields[1], 0, 23, v));
      Check(task.IsDayOfMonth(value) == LiterallySet(fields[2], 1, 31, v));
      Check(task.IsMonth(value) == LiterallySet(fields[3], 1, 12, v));
      Check(task.IsDayOfWeek(value) == LiterallySet(fields[4], 0, 6, v));
    }
  }
  // The bits the match and the search read are the slot arrays.
  const ScheduleSlots slots = task.Slots();
  for (const FieldInfo& info : kScheduleFields) {
    for (int v = -1; v <= 64; ++v) Check(task.IsSet(info.field, v) == slots.Has(info.field, v));
  }

  const TDateTime fixed[] = {
      EncodeDateTime({2024, 5, 1, 12, 0, 0, 0}),     // Wednesday noon
      EncodeDateTime({2024, 9, 13, 9, 30, 59, 0}),   // Friday the 13th
      EncodeDateTime({2023, 12, 31, 23, 59, 59, 999}),  // Sunday, last minute of a year
  };
  auto ask = [&](TDateTime moment) {
    const bool due = task.IsDue(moment);
    const bool writeFails = manager.LogLevel() == llDebug && !system.unwritable.empty();
    if (writeFails) {
      Check(!due);
      return;
    }
    const DateTimeParts p = DecodeDateTime(moment);
    const bool expected = task.IsMinute(static_cast<std::uint16_t>(p.minute)) &&
                          task.IsHour(static_cast<std::uint16_t>(p.hour)) &&
                          task.IsDayOfMonth(static_cast<std::uint16_t>(p.day)) &&
                          task.IsMonth(static_cast<std::uint16_t>(p.month)) &&
                          task.IsDayOfWeek(static_cast<std::uint16_t>(zarn::DayOfWeek(moment)));
    Check(due == expected);
  };
  for (const TDateTime moment : fixed) ask(moment);
  if (hasExtraMoment) ask(extraMoment);

  if (manager.LogLevel() == llDebug) {
    try {
      task.DumpSlots();
      Check(system.unwritable.empty());
    } catch (const EInOutError&) {
      Check(!system.unwritable.empty());
    }
  }
  return 0;
}
