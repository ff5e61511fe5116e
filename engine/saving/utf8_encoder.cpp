/*
 * Forwards to the conversion that task texts already use.
 */
#include "engine/saving/utf8_encoder.h"

#include "engine/task_text.h"

namespace zarn {

std::string Utf16ToUtf8(std::u16string_view text) { return TaskTextFromWide(text); }

}  // namespace zarn
