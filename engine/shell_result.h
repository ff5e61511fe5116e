#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarn {

// The result of a shell launch or lookup (ShellExecute, FindExecutable):
// above 32 is success, the rest are error codes.
constexpr bool ShellSucceeded(std::int32_t result) { return result > 32; }

// The shell's error codes that have texts of their own (the system's values).
constexpr std::int32_t kShellOutOfResources = 0;
constexpr std::int32_t kShellFileNotFound = 2;
constexpr std::int32_t kShellPathNotFound = 3;
constexpr std::int32_t kShellAccessDenied = 5;
constexpr std::int32_t kShellOutOfMemory = 8;
constexpr std::int32_t kShellBadFormat = 11;
constexpr std::int32_t kShellSharingViolation = 26;
constexpr std::int32_t kShellAssociationIncomplete = 27;
constexpr std::int32_t kShellDdeTimeout = 28;
constexpr std::int32_t kShellDdeFailed = 29;
constexpr std::int32_t kShellDdeBusy = 30;
constexpr std::int32_t kShellNoAssociation = 31;
constexpr std::int32_t kShellDllNotFound = 32;

// One error code with the run log's English text and the failure balloon's
// Japanese one.
struct ShellResultText {
  std::int32_t code;
  const char* logText;
  std::u16string_view balloonText;
};

inline constexpr std::array<ShellResultText, 13> kShellResultTexts = {{
    {kShellOutOfResources, "The operating system is out of memory or resources.",
     u"ﾒﾓﾘまたはﾘｿｰｽが不足しています。"},
    {kShellFileNotFound, "The specified file was not found.", u"ﾌｧｲﾙが見つかりません。"},
    {kShellPathNotFound, "The specified path was not found.", u"ﾊﾟｽが見つかりません。"},
    {kShellAccessDenied, "The operating system denied access to the specified file.",
     u"ｱｸｾｽが拒否されました。"},
    {kShellOutOfMemory, "There was not enough memory to complete the operation.",
     u"ﾒﾓﾘが不足しています。"},
    {kShellBadFormat, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).",
     u"実行ﾌｧｲﾙの形式が正しくありません。"},
    {kShellSharingViolation, "A sharing violation occurred.", u"共有違反が発生しました。"},
    {kShellAssociationIncomplete, "The filename association is incomplete or invalid.",
     u"ﾌｧｲﾙの関連付けが不完全です。"},
    {kShellDdeTimeout,
     "The DDE transaction could not be completed because the request timed out.",
     u"DDE の要求がﾀｲﾑｱｳﾄしました。"},
    {kShellDdeFailed, "The DDE transaction failed.", u"DDE の処理に失敗しました。"},
    {kShellDdeBusy,
     "The DDE transaction could not be completed because other DDE transactions were being "
     "processed.",
     u"ほかの DDE の処理中のため実行できません。"},
    {kShellNoAssociation, "There is no application associated with the given filename extension.",
     u"関連付けられたｱﾌﾟﾘｹｰｼｮﾝがありません。"},
    {kShellDllNotFound, "The specified dynamic-link library was not found.",
     u"DLL が見つかりません。"},
}};

// The row of a code; none for a success or a code without texts of its own.
const ShellResultText* FindShellResult(std::int32_t code);
// The run log's text of a launch's result.
std::string ShellResultLogText(std::int32_t code);
// The balloon's reason for a failed launch, a general one for a code
// without its own.
std::u16string_view ShellResultBalloonText(std::int32_t code);

}  // namespace zarn
