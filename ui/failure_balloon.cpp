#include "ui/failure_balloon.h"

#include <windows.h>

#include "engine/format.h"
#include "platform/ansi_text.h"

namespace zarn {

std::wstring ShellRunErrorText(std::int32_t resultCode) {
  switch (resultCode) {
    case 0:
      return L"ﾒﾓﾘまたはﾘｿｰｽが不足しています。";
    case ERROR_FILE_NOT_FOUND:
      return L"ﾌｧｲﾙが見つかりません。";
    case ERROR_PATH_NOT_FOUND:
      return L"ﾊﾟｽが見つかりません。";
    case SE_ERR_ACCESSDENIED:
      return L"ｱｸｾｽが拒否されました。";
    case SE_ERR_OOM:
      return L"ﾒﾓﾘが不足しています。";
    case ERROR_BAD_FORMAT:
      return L"実行ﾌｧｲﾙの形式が正しくありません。";
    case SE_ERR_SHARE:
      return L"共有違反が発生しました。";
    case SE_ERR_ASSOCINCOMPLETE:
      return L"ﾌｧｲﾙの関連付けが不完全です。";
    case SE_ERR_DDETIMEOUT:
      return L"DDE の要求がﾀｲﾑｱｳﾄしました。";
    case SE_ERR_DDEFAIL:
      return L"DDE の処理に失敗しました。";
    case SE_ERR_DDEBUSY:
      return L"ほかの DDE の処理中のため実行できません。";
    case SE_ERR_NOASSOC:
      return L"関連付けられたｱﾌﾟﾘｹｰｼｮﾝがありません。";
    case SE_ERR_DLLNOTFOUND:
      return L"DLL が見つかりません。";
    default:
      return L"起動できませんでした。";
  }
}

std::string FailureBalloonText(const std::vector<TCheckFailure>& failures, std::size_t maxBytes) {
  const TCheckFailure& first = failures.front();
  std::string text;
  if (first.task) {
    text = Format(WideToAnsi(L"ﾀｽｸ「%s」を実行できませんでした。\n%s(ｺｰﾄﾞ %d)").c_str(), first.name.c_str(),
                  WideToAnsi(ShellRunErrorText(first.resultCode)).c_str(), first.resultCode);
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
