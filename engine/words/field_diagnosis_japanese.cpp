/*
 * Builds the Japanese sentences that tell why a field reads as other than it looks and why a
 * schedule never runs. The field's name and the cause's text are the smallest pieces; the misread
 * and reason sentences set them around the values found in the slots, and the list of reasons is
 * joined last. Nothing is kept between calls. The slots must come from the same fields as the
 * diagnosis, because the values in the sentences are taken from them alone.
 */
#include "engine/words/field_diagnosis_japanese.h"

#include "engine/fields/field_reading.h"
#include "engine/words/japanese_values.h"

namespace zarn {

std::u16string FieldNameInJapanese(ScheduleField field) { return InfoOf(field).japaneseName; }

std::u16string CauseInJapanese(FieldCause cause, ScheduleField field) {
  switch (cause) {
    case FieldCause::fcEmptyText:
      return u"何も書かれていません";
    case FieldCause::fcStep:
      return u"「/」を使った間隔の指定には対応していません";
    case FieldCause::fcQuestionMark:
      return u"「?」には対応していません";
    case FieldCause::fcCalendarLetter:
      return u"L、W、# には対応していません";
    case FieldCause::fcAtWord:
      return u"@daily などの「@」で始まる指定には対応していません";
    case FieldCause::fcName:
      return u"MON や JAN などの名前には対応していません";
    case FieldCause::fcWildcardInList:
      return u"「*」は単独で書いたときだけすべての値になります";
    case FieldCause::fcSundayAsSeven:
      return u"日曜日は7ではなく0です";
    case FieldCause::fcOutOfRange: {
      const FieldInfo& bounds = InfoOf(field);
      return NumberText(bounds.low) + u"～" + NumberText(bounds.high) +
             u"の範囲外の値は無視されます";
    }
    case FieldCause::fcBackwardRange:
      return u"範囲は小さい値から大きい値へ書きます";
    case FieldCause::fcBlank:
      return u"空白は数字の前にだけ書けます";
    case FieldCause::fcOtherSyntax:
      return u"使えるのは *、数字、1-5 のような範囲とカンマ区切りだけです";
  }
  // A cause without a case above ends here, and the sentences that quote it then show empty
  // brackets.
  return u"";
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
  // A reason other than an empty field is about days that the set months lack: months 4 and 6 with
  // day 31 give "4月と6月には31日がありません".
  return ValuesInJapanese(slots.months, ScheduleField::sfMonth) + u"には" +
         ValuesInJapanese(slots.days, ScheduleField::sfDayOfMonth) + u"がありません";
}

std::u16string DescribeReasonsInJapanese(const std::vector<NeverReason>& reasons,
                                         const ScheduleSlots& slots) {
  std::u16string text;
  for (const NeverReason& reason : reasons) {
    // No reasons give an empty text, which the preview takes to mean that the schedule does run.
    if (!text.empty()) text += u"。";
    text += DescribeReasonInJapanese(reason, slots);
  }
  return text;
}

}  // namespace zarn
