// libFuzzer target for what the task dialog asks on every keystroke: the
// field diagnosis and the next runs, with and without a zone's rules.
//
// Input: five lines, the minute, hour, day-of-month, month and day-of-week
// texts, each ended by "\n"; then, all optional (missing bytes are zero):
//   8 bytes  the start, a date-time (a double), searched from its minute on
//   1 byte   how many runs to find, 1 + (byte % 8)
//   1 byte   the zone's kind: bit 0 set, its changes repeat every 365 days
//   2 bytes  the zone's offset before its first change, in minutes
//   then up to 16 changes of 6 bytes: when (4 bytes, seconds: from the start,
//            or into each 365 days for a repeating zone) and the new offset
//            (2 bytes, minutes). Offsets are kept within 14 hours and
//            changes two days apart (see FuzzZone).
//
// Besides "no crash, no hang, no sanitizer report", it checks that
// - a field the diagnosis finds nothing wrong with sets exactly the values
//   its text shows (numbers and low-to-high ranges inside the field, a day
//   of week 7 as Sunday, "*" alone for all);
// - the plain search finds a run exactly when no reason says the task never
//   runs, each run due by the task's own IsDue, in order, with no due minute
//   skipped before the first;
// - each run of the search on the zone's clock is one the scheduler
//   launches: a minute the clock shows at which the task is due, or the
//   first minute after a forward jump it makes good in which the task was
//   due, and a minute found again only in minutes a set-back repeats, for a
//   task the scheduler runs there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calendar/local_zone.h"
#include "engine/calendar/minute_plan.h"
#include "engine/calendar/next_run.h"
#include "engine/fields/field_diagnosis.h"
#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/task_diagnosis.h"
#include "engine/scheduler/zarn_manage.h"
#include "engine/text_utils.h"
#include "tests/fakes/fake_system.h"

namespace {

using namespace zarn;

constexpr std::int64_t kRepeatSeconds = 365 * kSecondsPerDay;
// Due minutes looked for one by one before the first run the search finds.
constexpr int kMinutesWalked = 360;
// The years the date-time form holds.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// Names the line of the property that failed before aborting.
void Check(bool condition, int line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "check failed at line %d\n", line);
  std::abort();
}

std::string_view TakeLine(std::string_view& rest) {
  const size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

// Reads little-endian bytes; what is missing reads as zero.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : FData(data) {}
  template <typename T>
  T Take() {
    unsigned char raw[sizeof(T)] = {};
    const size_t n = std::min(sizeof raw, FData.size());
    if (n != 0) std::memcpy(raw, FData.data(), n);
    FData.remove_prefix(n);
    T value;
    std::memcpy(&value, raw, sizeof value);
    return value;
  }
  bool Empty() const { return FData.empty(); }

 private:
  std::string_view FData;
};

// The values a field text shows to its reader, as bits; -1 when it shows
// something the field's values cannot say (a name, a step, a value outside
// the field, a reversed range, anything but numbers and ranges).
std::int64_t ShownValues(std::string_view text, ScheduleField field) {
  const FieldInfo& info = InfoOf(field);
  const std::uint64_t all = (~std::uint64_t{0} >> (63 - info.high)) & (~std::uint64_t{0} << info.low);
  if (text == "*") return static_cast<std::int64_t>(all);
  std::uint64_t shown = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (!piece.empty()) {
      const size_t dash = piece.find('-');
      const auto first = ParseNumber(piece.substr(0, dash));
      const auto last = dash == std::string_view::npos ? first : ParseNumber(piece.substr(dash + 1));
      if (!first || !last || *last < *first) return -1;
      // Cron's Sunday as 7 is what a reader of a day of week sees.
      const bool seven = field == ScheduleField::sfDayOfWeek && *last == 7;
      const std::int64_t top = seven ? 6 : *last;
      if (*first < info.low || top > info.high) return -1;
      for (std::int64_t v = *first; v <= top; ++v) shown |= std::uint64_t{1} << v;
      if (seven) shown |= 1;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return static_cast<std::int64_t>(shown);
}

// A zone from the fuzzer's bytes: an offset before the first change and up
// to 16 changes, once from the start or again every 365 days. As the
// system's zones, and as LocalZone takes them: offsets within 14 hours of
// UTC, changes at least two days apart, so that the zone's daily look sees
// each and they follow in the order of the clock.
class FuzzZone {
 public:
  FuzzZone(Bytes& bytes, std::int64_t startUtcSeconds) {
    const std::uint8_t kind = bytes.Take<std::uint8_t>();
    FRepeats = (kind & 1) != 0;
    FBase = ClampOffset(bytes.Take<std::int16_t>());
    std::vector<Change> changes;
    for (int i = 0; i < 16 && !bytes.Empty(); ++i) {
      const std::int64_t when = bytes.Take<std::int32_t>();
      const std::int32_t offset = ClampOffset(bytes.Take<std::int16_t>());
      changes.push_back({FRepeats ? FloorMod(when, kRepeatSeconds) : startUtcSeconds + when, offset});
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.at < b.at; });
    for (const Change& change : changes) {
      if (FChanges.empty() || change.at - FChanges.back().at >= kMinChangeGapSeconds) {
        FChanges.push_back(change);
      }
    }
    // A repeating zone's last change is also followed by its first.
    if (FRepeats && FChanges.size() > 1 &&
        FChanges.front().at + kRepeatSeconds - FChanges.back().at < kMinChangeGapSeconds) {
      FChanges.pop_back();
    }
  }

  std::int32_t OffsetAt(std::int64_t utcSeconds) const {
    const std::int64_t at = FRepeats ? FloorMod(utcSeconds, kRepeatSeconds) : utcSeconds;
    // Before a repeating zone's first change of a period, its last one holds.
    std::int32_t offset = FRepeats && !FChanges.empty() ? FChanges.back().offset : FBase;
    for (const Change& change : FChanges) {
      if (change.at > at) break;
      offset = change.offset;
    }
    return offset;
  }

 private:
  struct Change {
    std::int64_t at;
    std::int32_t offset;
  };
  static constexpr std::int64_t kMinChangeGapSeconds = 2 * kSecondsPerDay;
  static constexpr std::int32_t kMaxOffsetMinutes = 14 * 60;

  static std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }
  static std::int32_t ClampOffset(std::int16_t minutes) {
    return minutes % (kMaxOffsetMinutes + 1);
  }

  bool FRepeats = false;
  std::int32_t FBase = 0;
  std::vector<Change> FChanges;
};

// The scheduler's own rule at a minute: IsDue at the minute's moment where
// the date-time form holds it, else at its five values.
bool DueAt(TCronTask& task, const CalendarMinute& minute) {
  if (minute.year < kFirstYear || minute.year > kLastYear) return task.IsDue(FieldValuesAt(minute));
  return task.IsDue(DateTimeOf(minute));
}

void CheckDiagnosis(const TCronTask& task) {
  const ScheduleSlots slots = task.Slots();
  for (const FieldInfo& info : kScheduleFields) {
    const std::string& text = task.FieldText(info.field);
    const std::uint64_t mask = slots.Mask(info.field);
    if (ClassifyField(text, info.field, mask)) continue;
    Check(ShownValues(text, info.field) == static_cast<std::int64_t>(mask));
  }
  // What the dialog shows beside the fields; it must simply answer.
  TaskFieldNote(task);
}

void CheckPlainSearch(TCronTask& task, const CalendarMinute& from, std::size_t count) {
  const ScheduleSlots slots = task.Slots();
  const std::vector<CalendarMinute> runs = NextRuns(slots, from, count);
  Check(runs.size() <= count);
  Check(runs.empty() == !NeverDueReasons(task).empty());
  for (size_t i = 0; i < runs.size(); ++i) {
    Check(DueAt(task, runs[i]));
    Check(i == 0 ? from <= runs[i] : runs[i - 1] < runs[i]);
  }
  // No due minute is passed over on the way to the first run.
  std::int64_t wall = WallMinuteOf(from);
  const std::int64_t end =
      std::min(wall + kMinutesWalked, runs.empty() ? wall + kMinutesWalked : WallMinuteOf(runs[0]));
  for (; wall < end; ++wall) Check(!slots.Matches(FieldValuesAt(CalendarOfWallMinute(wall))));
}

// Whether the minute is one the clock shows a second time after a set-back
// that the scheduler makes good for this task.
bool InRepeatedMinutes(LocalZone& zone, std::int64_t wall, bool followsTheClock) {
  // Offsets stay within a day, so a set-back repeats less than two days.
  for (ClockChange change = zone.NextChangeAfter(wall); change.at <= wall + 2 * kMinutesPerDay;
       change = zone.NextChangeAfter(change.at)) {
    const std::int64_t back = -static_cast<std::int64_t>(change.shiftMinutes);
    if (back > 0 && change.at - back <= wall && back > kMaxSetBackMinutes &&
        (followsTheClock || back > kMaxClockChangeMinutes)) {
      return true;
    }
  }
  return false;
}

// Whether the task was due in the minutes of a forward jump the scheduler
// checks together with the minute after it.
bool DueInJumpBefore(TCronTask& task, LocalZone& zone, std::int64_t wall) {
  const ClockChange& jump = zone.ChangesAround(wall).atOrBefore;
  if (jump.shiftMinutes <= 0 || jump.shiftMinutes > kMaxClockChangeMinutes ||
      jump.at + jump.shiftMinutes != wall) {
    return false;
  }
  for (std::int64_t minute = jump.at; minute < wall; ++minute) {
    if (DueAt(task, CalendarOfWallMinute(minute))) return true;
  }
  return false;
}

void CheckZoneSearch(TCronTask& task, const CalendarMinute& from, std::size_t count,
                     LocalZone& zone) {
  const std::vector<CalendarMinute> runs = NextRuns(task.Slots(), from, count, zone);
  Check(runs.size() <= count);
  for (size_t i = 0; i < runs.size(); ++i) {
    const std::int64_t wall = WallMinuteOf(runs[i]);
    Check(DueAt(task, runs[i]) || DueInJumpBefore(task, zone, wall));
    // A minute found again, or before the start, is the clock's second pass
    // through minutes a set-back repeats; so may be the runs after it.
    const bool again = runs[i] < from || (i > 0 && runs[i] <= runs[i - 1]);
    const bool repeated = InRepeatedMinutes(zone, wall, task.FollowsTheClock());
    Check(!again || repeated);
    // The first pass never shows a minute a forward jump skips.
    const ClockChange& before = zone.ChangesAround(wall).atOrBefore;
    Check(repeated || before.shiftMinutes <= 0 || wall < before.at ||
          wall >= before.at + before.shiftMinutes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string fields[5];
  for (auto& field : fields) field = std::string(TakeLine(rest));
  Bytes bytes(rest);
  const CalendarMinute from = MinuteAtOrAfter(bytes.Take<double>());
  const std::size_t count = 1 + bytes.Take<std::uint8_t>() % 8;

  testing::FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  TCronTask task(manager);
  task.SetName("fuzz");
  for (const FieldInfo& info : kScheduleFields) {
    task.SetField(info.field, fields[static_cast<size_t>(info.field)]);
  }

  CheckDiagnosis(task);
  CheckPlainSearch(task, from, count);

  const FuzzZone rules(bytes, (WallMinuteOf(from) - kUnixEpochMinute) * 60);
  system.utcOffset = [&rules](std::int64_t utcSeconds) { return rules.OffsetAt(utcSeconds); };
  LocalZone zone(system);
  CheckZoneSearch(task, from, count, zone);
  return 0;
}
