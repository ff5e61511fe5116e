#include "ui/failure_balloon.h"

#include <windows.h>

#include "engine/format.h"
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
static_assert(sizeof(wchar_t) == sizeof(char16_t));

}  // namespace

std::wstring ShellRunErrorText(std::int32_t resultCode) {
  const std::u16string_view text = ShellResultBalloonText(resultCode);
  return std::wstring(text.begin(), text.end());
}

std::string FailureBalloonText(const std::vector<TCheckFailure>& failures, std::size_t maxBytes) {
  const TCheckFailure& first = failures.front();
  std::string text;
  if (first.ended && first.ended->stopCause == TStopCause::scTimeLimit) {
    text = Format(WideToAnsi(L"ﾀｽｸ「%s」は時間の上限で終了しました。").c_str(), first.name.c_str());
  } else if (first.ended) {
    const std::u16string code = ExitCodeText(first.ended->exitCode);
    text = Format(WideToAnsi(L"ﾀｽｸ「%s」は終了ｺｰﾄﾞ %s で終了しました。").c_str(), first.name.c_str(),
                  std::string(code.begin(), code.end()).c_str());
  } else if (first.task) {
    text = Format(WideToAnsi(L"ﾀｽｸ「%s」を実行できませんでした。\n%s(ｺｰﾄﾞ %d)").c_str(), first.name.c_str(),
                  WideToAnsi(ShellRunErrorText(first.resultCode)).c_str(), first.resultCode);
  } else if (first.fileTrouble == ftRemoved) {
    text =
        Format(WideToAnsi(L"設定ﾌｧｲﾙ「%s」が見つかりません。\n読み込み済みのﾀｽｸで実行を続けます。")
                   .c_str(),
               first.name.c_str());
  } else if (first.fileTrouble == ftReadByGuess) {
    text = Format(
        WideToAnsi(L"設定ﾌｧｲﾙ「%s」は正しい形式ではなく、推測で読み込みました。\n%s").c_str(),
        first.name.c_str(), first.reason.c_str());
  } else {
    text = Format(WideToAnsi(L"設定ﾌｧｲﾙ「%s」を読み込めませんでした。\n%s").c_str(), first.name.c_str(),
                  first.reason.c_str());
  }
  std::string more;
  if (failures.size() > 1) {
    more = Format(WideToAnsi(L"\nほかに %d 件失敗しました。").c_str(), static_cast<int>(failures.size() - 1));
  }
  // A long name or reason gives way to the count, which must stay readable.
  return CutAnsiText(text, maxBytes > more.size() ? maxBytes - more.size() : 0) + more;
}

}  // namespace zarn
