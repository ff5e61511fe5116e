#include "engine/words/field_diagnosis_japanese.h"

#include "engine/fields/field_reading.h"
#include "engine/words/japanese_values.h"

namespace zarn {

std::u16string FieldNameInJapanese(ScheduleField field) { return InfoOf(field).japaneseName; }

std::u16string CauseInJapanese(FieldCause cause, ScheduleField field) {
  if (cause == FieldCause::fcOutOfRange) {
    const FieldInfo& bounds = InfoOf(field);
    return NumberText(bounds.low) + u"～" + NumberText(bounds.high) + InfoOf(cause).japanese;
  }
  return InfoOf(cause).japanese;
}

std::u16string DescribeMisreadInJapanese(const MisreadField& misread, const ScheduleSlots& slots) {
  return FieldNameInJapanese(misread.field) + u"は" +
         ValuesInJapanese(slots.Mask(misread.field), misread.field) + u"として読まれます（" +
         CauseInJapanese(misread.cause, misread.field) + u"）";
}

std::u16string DescribeReasonInJapanese(const NeverReason& reason, const ScheduleSlots& slots) {
  if (const auto* empty = std::get_if<EmptyField>(&reason)) {
    return FieldNameInJapanese(empty->field) + u"に有効な値がありません（" +
           CauseInJapanese(empty->cause, empty->field) + u"）";
  }
  return ValuesInJapanese(slots.months, ScheduleField::sfMonth) + u"には" +
         ValuesInJapanese(slots.days, ScheduleField::sfDayOfMonth) + u"がありません";
}

std::u16string DescribeReasonsInJapanese(const std::vector<NeverReason>& reasons,
                                         const ScheduleSlots& slots) {
  std::u16string text;
  for (const NeverReason& reason : reasons) {
    if (!text.empty()) text += u"。";
    text += DescribeReasonInJapanese(reason, slots);
  }
  return text;
}

}  // namespace zarn
