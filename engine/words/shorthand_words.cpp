/*
 * Words the offer to replace cron shorthand with texts that this program reads the same way. A
 * short note goes beside a warning, and a longer question sets the present reading against cron's
 * for each field that can be rewritten. Both quote the texts to be written through one helper, and
 * the values in the question come from reading the rewritten texts, not from the shorthand itself.
 */
#include "engine/words/shorthand_words.h"

#include "engine/fields/field_reading.h"
#include "engine/words/field_diagnosis_japanese.h"
#include "engine/words/japanese_values.h"

namespace zarn {
namespace {

// Widens byte by byte, which keeps the characters only for ASCII text.
std::u16string Ascii(const std::string& text) { return {text.begin(), text.end()}; }

// 「0,5」, or 分「0」、時「0」 for writes into several fields.
std::u16string WritesText(const FieldRewrite& rewrite) {
  // The field's name is left out only when the single write goes back into the shorthand's own
  // field; a write into another field is named even when it is the only one.
  if (rewrite.writes.size() == 1 && rewrite.writes.front().field == rewrite.field) {
    // Appended rather than a literal + a temporary: GCC 12 warns of an overlap there.
    std::u16string text(u"「");
    text += Ascii(rewrite.writes.front().text);
    return text += u"」";
  }
  std::u16string text;
  for (const FieldText& write : rewrite.writes) {
    if (!text.empty()) text += u"、";
    text += FieldNameInJapanese(write.field) + u"「" + Ascii(write.text) + u"」";
  }
  return text;
}

std::u16string ReadAs(std::uint64_t mask, ScheduleField field) {
  // An empty mask has no values to list and would leave a blank in the question.
  return mask == 0 ? u"値なし（実行されません）" : ValuesInJapanese(mask, field);
}

}  // namespace

std::u16string RewriteInJapanese(const FieldRewrite& rewrite) {
  if (rewrite.writes.empty()) return u"（cron と同じ意味になる書き方はありません）";
  return u"→ " + WritesText(rewrite) + u"と書くと cron と同じ意味になります";
}

std::u16string RewriteQuestion(const TTaskTexts& texts, const ScheduleSlots& slots,
                               const std::vector<FieldRewrite>& rewrites) {
  // The rewrites are applied to a copy and read like typed fields, so a write of "0,30" into the
  // minutes shows below as "0分と30分".
  const ScheduleSlots written = ReadScheduleFields(WithRewrites(texts, rewrites)).slots;
  std::u16string text = u"次の欄は cron の書き方で、このままでは cron と違う意味に読まれます。\n";
  for (const FieldRewrite& rewrite : rewrites) {
    if (rewrite.writes.empty()) continue;
    text += u"\n";
    text += FieldNameInJapanese(rewrite.field);
    text += u"「";
    text += Ascii(rewrite.text);
    text += u"」\n";
    text += u"　このままでは: " + ReadAs(slots.Mask(rewrite.field), rewrite.field) + u"\n";
    std::u16string cron;
    for (const FieldText& write : rewrite.writes) {
      if (!cron.empty()) cron += u"、";
      cron += ValuesInJapanese(written.Mask(write.field), write.field);
    }
    text += u"　cron では: " + cron + u"（" + WritesText(rewrite) + u"）\n";
  }
  text +=
      u"\n「はい」: cron と同じ意味に書き換えて保存します。\n"
      u"「いいえ」: 入力どおりに保存します。\n"
      u"「キャンセル」: 保存しないで編集に戻ります。";
  return text;
}

}  // namespace zarn
