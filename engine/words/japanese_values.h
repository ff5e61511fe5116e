#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/schedule_field.h"

namespace zarn {

// A field's set values in Japanese, for the schedule's words and the
// dialog's warnings: a run of three or more values as a range, the others
// one by one; "0～5分と10分", "9～17時", "1月、4月、7月、10月",
// "月曜日～金曜日" (0 is 日曜日). Bit v of `mask` is value v.
std::u16string ValuesInJapanese(std::uint64_t mask, ScheduleField field);

// "A", "AとB", "A、B、C".
std::u16string JoinInJapanese(const std::vector<std::u16string>& items);

// "9:05".
std::u16string ClockTimeText(int hour, int minute);

// Decimal digits.
std::u16string NumberText(int value);

}  // namespace zarn
