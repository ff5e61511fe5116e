/*
 * Checks the registry entry that starts the program with a schedule file at logon: how its command
 * line is built and parsed back, and how it is set, recognised and removed. The entries go under a
 * test key below HKEY_CURRENT_USER, passed to each call as FKey. Program and schedule are real
 * files in a folder whose name has a space and Japanese characters, so quoting and code page
 * conversion are exercised on the way.
 */
#include "platform/logon_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/command_line.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn::wintest {

namespace {

// Each test writes under a key of its own, removed with all it holds.
class LogonStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test runs at the same time from sharing a key.
    FKey.path = L"Software\\ZarnTests\\Run" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryA((FFolder / AnsiOf(L"予定 フォルダ")).c_str(), nullptr);
    FProgram = FFolder / AnsiOf(L"予定 フォルダ\\zarn.exe");
    FSchedule = FFolder / AnsiOf(L"予定 フォルダ\\毎日の 予定.xml");
    // The program file has to exist, since an entry that names a missing program counts as
    // unchecked. Its contents do not matter here.
    WriteBytes(FProgram, "MZ");
    WriteBytes(FSchedule, "<zarntab/>");
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, FKey.path.c_str()); }

  static std::string AnsiOf(const wchar_t* text) { return WideToAnsi(text); }

  // The file's value as the registry holds it; empty when there is none.
  std::wstring Value(const std::string& schedule) const {
    wchar_t buffer[1024] = {};
    // The size is in bytes, 2048 for 1024 characters. A longer value, or one that is not REG_SZ,
    // makes the call fail and reads as empty.
    DWORD bytes = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, FKey.path.c_str(), LogonValueName(schedule).c_str(), RRF_RT_REG_SZ,
                     nullptr, buffer, &bytes) != ERROR_SUCCESS) {
      return {};
    }
    return buffer;
  }

  TempFolder FFolder;
  TLogonRunKey FKey;
  std::string FProgram;
  std::string FSchedule;
};

TEST_F(LogonStartTest, TheCommandLineBringsBackPathsWithSpacesAndJapanese) {
  const std::wstring program = L"C:\\Program Files\\ツール 2\\zarn.exe";
  const std::wstring schedule = L"D:\\予定 表\\zarntab.xml";
  const std::wstring line = LogonCommandLine(program, schedule);
  EXPECT_EQ((std::vector<std::wstring>{program, schedule, L"--auto-start", L"--hidden"}), CommandLineArguments(line));
  EXPECT_EQ(program, ProgramOfCommandLine(line));
  // An empty line must name no program. CommandLineToArgvW would answer it with the path of the
  // running executable.
  EXPECT_EQ(L"", ProgramOfCommandLine(L""));
}

TEST_F(LogonStartTest, CheckedWritesTheFilesValueAndUncheckedRemovesIt) {
  EXPECT_FALSE(StartsAtLogon(FSchedule, FKey));
  SetStartAtLogon(FSchedule, FProgram, true, FKey);
  EXPECT_TRUE(StartsAtLogon(FSchedule, FKey));
  const std::vector<std::wstring> arguments = CommandLineArguments(Value(FSchedule));
  // An ASSERT, because the two lines after it index into the vector.
  ASSERT_EQ(4u, arguments.size());
  EXPECT_EQ(FProgram, WideToAnsi(arguments[0]));
  EXPECT_EQ(FSchedule, WideToAnsi(arguments[1]));
  // Any spelling of the file names the same value.
  EXPECT_TRUE(StartsAtLogon(FFolder / AnsiOf(L"予定 フォルダ\\.\\毎日の 予定.XML"), FKey));

  // A second file has a value of its own.
  const std::string other = FFolder / "other.xml";
  WriteBytes(other, "<zarntab/>");
  EXPECT_FALSE(StartsAtLogon(other, FKey));
  SetStartAtLogon(other, FProgram, true, FKey);
  // Asked again after the second file was set, to show that the new value did not replace the
  // first.
  EXPECT_TRUE(StartsAtLogon(FSchedule, FKey));

  SetStartAtLogon(FSchedule, FProgram, false, FKey);
  EXPECT_FALSE(StartsAtLogon(FSchedule, FKey));
  // StartsAtLogon is also false for a stale entry, so this reads the registry to show that the
  // value is really gone.
  EXPECT_EQ(L"", Value(FSchedule));
  EXPECT_TRUE(StartsAtLogon(other, FKey));
  // Removing what is not there is no error.
  SetStartAtLogon(FSchedule, FProgram, false, FKey);
}

TEST_F(LogonStartTest, AnEntryNamingAMovedProgramShowsUncheckedAndIsReplaced) {
  // The folder "gone" is never created, so the path names no file.
  const std::string moved = FFolder / "gone\\zarn.exe";
  SetStartAtLogon(FSchedule, moved, true, FKey);
  EXPECT_FALSE(StartsAtLogon(FSchedule, FKey));
  SetStartAtLogon(FSchedule, FProgram, true, FKey);
  EXPECT_TRUE(StartsAtLogon(FSchedule, FKey));
  // One value name serves both calls, so the entry now holds the new program in place of the old.
  EXPECT_EQ(FProgram, WideToAnsi(ProgramOfCommandLine(Value(FSchedule))));
}

}  // namespace
}  // namespace zarn::wintest
