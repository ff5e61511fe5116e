#pragma once

#include <string>
#include <vector>

#include "engine/fields/field_diagnosis.h"
#include "engine/fields/schedule_slots.h"

namespace zarn {

// The field diagnosis in Japanese, for the task dialog; zarncheck and the
// log keep the English texts. Values are told from the slots the fields set.

// 分, 時, 日, 月, 曜日.
std::u16string FieldNameInJapanese(ScheduleField field);

// Why a field reads as other than it looks, one text per cause.
std::u16string CauseInJapanese(FieldCause cause, ScheduleField field);

// 時は0時として読まれます（「/」を使った間隔の指定には対応していません）
std::u16string DescribeMisreadInJapanese(const MisreadField& misread, const ScheduleSlots& slots);

// 分に有効な値がありません（…）, 2月には30日がありません
std::u16string DescribeReasonInJapanese(const NeverReason& reason, const ScheduleSlots& slots);

// The reasons joined with "。".
std::u16string DescribeReasonsInJapanese(const std::vector<NeverReason>& reasons,
                                         const ScheduleSlots& slots);

}  // namespace zarn
