/*
 * Words the Japanese notice for a check's failures. Only the first failure picks the sentence: a
 * run that ended is tested before a task that could not be started, and whatever is left is
 * trouble with a settings file. The number of further failures is joined on after the cut.
 */
#include "ui/failure_balloon.h"

#include <windows.h>

#include "engine/runs/run_result.h"
#include "engine/shell_result.h"
#include "platform/ansi_text.h"

namespace zarn {

namespace {

// The engine's names for the shell's codes are the system's values.
static_assert(kShellFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(kShellPathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(kShellAccessDenied == SE_ERR_ACCESSDENIED);
static_assert(kShellOutOfMemory == SE_ERR_OOM);
static_assert(kShellBadFormat == ERROR_BAD_FORMAT);
static_assert(kShellSharingViolation == SE_ERR_SHARE);
static_assert(kShellAssociationIncomplete == SE_ERR_ASSOCINCOMPLETE);
static_assert(kShellDdeTimeout == SE_ERR_DDETIMEOUT);
static_assert(kShellDdeFailed == SE_ERR_DDEFAIL);
static_assert(kShellDdeBusy == SE_ERR_DDEBUSY);
static_assert(kShellNoAssociation == SE_ERR_NOASSOC);
static_assert(kShellDllNotFound == SE_ERR_DLLNOTFOUND);
// The engine's UTF-16 texts are copied unit by unit into std::wstring below, which keeps them
// intact only while both character types have the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

}  // namespace

std::wstring ShellRunErrorText(std::int32_t resultCode) {
  const std::u16string_view text = ShellResultBalloonText(resultCode);
  return std::wstring(text.begin(), text.end());
}

// A task's name is a task text, in full; a file's path and a reason are ANSI.
std::wstring FailureBalloonText(const std::vector<TCheckFailure>& failures, std::size_t maxChars) {
  const TCheckFailure& first = failures.front();
  const std::wstring reason = AnsiToWide(first.reason);
  // The bracket opened here is closed by the literal that each caller appends.
  const auto task = [&first] { return L"ﾀｽｸ「" + WideOfTaskText(first.name); };
  std::wstring text;
  // The time limit is tested first, since such a run also has ended set and would otherwise be
  // reported by its exit code.
  if (first.ended && first.ended->stopCause == TStopCause::scTimeLimit) {
    text = task() + L"」は時間の上限で終了しました。";
  } else if (first.ended) {
    const std::u16string code = ExitCodeText(first.ended->exitCode);
    text =
        task() + L"」は終了ｺｰﾄﾞ " + std::wstring(code.begin(), code.end()) + L" で終了しました。";
  } else if (first.task) {
    text = task() + L"」を実行できませんでした。\n" + ShellRunErrorText(first.resultCode) +
           L"(ｺｰﾄﾞ " + std::to_wstring(first.resultCode) + L")";
  } else if (first.fileTrouble == ftRemoved) {
    text = L"設定ﾌｧｲﾙ「" + AnsiToWide(first.name) +
           L"」が見つかりません。\n読み込み済みのﾀｽｸで実行を続けます。";
  } else if (first.fileTrouble == ftReadByGuess) {
    text = L"設定ﾌｧｲﾙ「" + AnsiToWide(first.name) +
           L"」は正しい形式ではなく、推測で読み込みました。\n" + reason;
  } else {
    text = L"設定ﾌｧｲﾙ「" + AnsiToWide(first.name) + L"」を読み込めませんでした。\n" + reason;
  }
  std::wstring more;
  // With three failures the suffix counts 2 and takes 15 units, so a maxChars of 255 leaves 240
  // for the first text. The comparison below keeps the unsigned subtraction from wrapping.
  if (failures.size() > 1)
    more = L"\nほかに " + std::to_wstring(failures.size() - 1) + L" 件失敗しました。";
  // A long name or reason gives way to the count, which must stay readable.
  return CutWideText(text, maxChars > more.size() ? maxChars - more.size() : 0) + more;
}

}  // namespace zarn
