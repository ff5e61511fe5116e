/*
 * Turns a shell result code into text for the log or the balloon by searching one shared table,
 * with a general text when no row matches.
 */
#include "engine/shell_result.h"

#include "engine/format.h"

namespace zarn {

const ShellResultText* FindShellResult(std::int32_t code) {
  for (const ShellResultText& row : kShellResultTexts) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

std::string ShellResultLogText(std::int32_t code) {
  if (const ShellResultText* row = FindShellResult(code)) return row->logText;
  // Reached only without a row: 42 gives this line, 1 the next.
  if (ShellSucceeded(code)) return Format("OK, executed. return code #%d.", code);
  return Format("Some error occured. #%d", code);
}

std::u16string_view ShellResultBalloonText(std::int32_t code) {
  if (const ShellResultText* row = FindShellResult(code)) return row->balloonText;
  return u"起動できませんでした。";
}

}  // namespace zarn
