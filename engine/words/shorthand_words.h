#pragma once

#include <string>
#include <vector>

#include "engine/fields/field_rewrite.h"
#include "engine/fields/schedule_slots.h"
#include "engine/task_values.h"

namespace zarn {

// Cron's shorthand in the task dialog's words.

// What follows a shorthand field's warning: "→「1-5」と書くと cron と同じ意味になります",
// the fields an "@" word needs, or that no text means the same.
std::u16string RewriteInJapanese(const FieldRewrite& rewrite);

// OK's question about the fields that have a rewrite: each field with its
// text, what it reads as here and what cron means by it, and what the
// answers do (はい: rewrite, いいえ: as typed, キャンセル: back to the
// dialog). `texts` and `slots` are the fields as read, kept trimmed.
std::u16string RewriteQuestion(const TTaskTexts& texts, const ScheduleSlots& slots,
                               const std::vector<FieldRewrite>& rewrites);

}  // namespace zarn
