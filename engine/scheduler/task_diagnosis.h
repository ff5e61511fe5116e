#pragma once

#include <string>
#include <vector>

#include "engine/fields/field_diagnosis.h"
#include "engine/fields/field_rewrite.h"

namespace zarn {

class TCronTask;

// The field diagnosis read off a task as it keeps its texts and slots, for
// the checker, the log and the window; the rules are the fields' own.

std::vector<NeverReason> NeverDueReasons(const TCronTask& task);
// The task's misread fields, in field order.
std::vector<MisreadField> MisreadFields(const TCronTask& task);
// The task's fields of cron's shorthand, with their rewrites.
std::vector<FieldRewrite> ShorthandFields(const TCronTask& task);

// What a user should know of a task's fields, in one line: why it never runs,
// else how its fields and its show value are misread, joined with "; "; empty
// when neither.
std::string TaskFieldNote(const TCronTask& task);

}  // namespace zarn
