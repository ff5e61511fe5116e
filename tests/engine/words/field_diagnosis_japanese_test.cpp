/*
 * Pins the Japanese explanations of why a field value is not used or a date never comes. Cause
 * texts depend on the cause and the field, while the text for an impossible date is built with the
 * help of the schedule's slots.
 */
#include "engine/words/field_diagnosis_japanese.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zarn {
namespace {

// Written out by hand: a new FieldCause goes untested until it is added here.
constexpr FieldCause kAllCauses[] = {
    FieldCause::fcEmptyText,      FieldCause::fcStep,          FieldCause::fcQuestionMark,
    FieldCause::fcCalendarLetter, FieldCause::fcName,          FieldCause::fcWildcardInList,
    FieldCause::fcSundayAsSeven,  FieldCause::fcOutOfRange,    FieldCause::fcBackwardRange,
    FieldCause::fcBlank,          FieldCause::fcOtherSyntax,
};

TEST(FieldDiagnosisJapanese, EveryCauseHasATextOfItsOwn) {
  std::set<std::u16string> texts;
  for (const FieldCause cause : kAllCauses) {
    const std::u16string text = CauseInJapanese(cause, ScheduleField::sfMinute);
    EXPECT_FALSE(text.empty()) << static_cast<int>(cause);
    texts.insert(text);
  }
  // The set drops duplicates, so the sizes match only if no two causes share a text.
  EXPECT_EQ(std::size(kAllCauses), texts.size());
}

TEST(FieldDiagnosisJapanese, OutOfRangeGivesTheFieldsBounds) {
  EXPECT_EQ(u"0～59の範囲外の値は無視されます",
            CauseInJapanese(FieldCause::fcOutOfRange, ScheduleField::sfMinute));
  EXPECT_EQ(u"0～23の範囲外の値は無視されます",
            CauseInJapanese(FieldCause::fcOutOfRange, ScheduleField::sfHour));
  EXPECT_EQ(u"1～31の範囲外の値は無視されます",
            CauseInJapanese(FieldCause::fcOutOfRange, ScheduleField::sfDayOfMonth));
  EXPECT_EQ(u"1～12の範囲外の値は無視されます",
            CauseInJapanese(FieldCause::fcOutOfRange, ScheduleField::sfMonth));
  EXPECT_EQ(u"0～6の範囲外の値は無視されます",
            CauseInJapanese(FieldCause::fcOutOfRange, ScheduleField::sfDayOfWeek));
}

TEST(FieldDiagnosisJapanese, ADateThatNeverOccursIsToldFromTheSlots) {
  ScheduleSlots slots;
  // Bit n stands for day n or month n, so these masks mean the 30th and 31st in February.
  slots.days = (1u << 30) | (1u << 31);
  slots.months = 1u << 2;
  EXPECT_EQ(u"2月には30日と31日がありません",
            DescribeReasonInJapanese(DateNeverOccurs{"30-31", "2", false}, slots));
}

}  // namespace
}  // namespace zarn
