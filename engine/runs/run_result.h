#pragma once

#include <cstdint>
#include <string>

#include "engine/date_time.h"
#include "engine/runs/run_book.h"

namespace zarn {

// How a task's last run stands, for the task list's result column.
enum class TRunOutcome : std::uint8_t {
  roNone,          // never run
  roRunning,       // in progress since `start`
  roExited,        // ended by itself with `exitCode`
  roStopped,       // ended by Zarn
  roLaunchFailed,  // the shell's result was 32 or less
  roNotFollowed,   // the shell started no process of its own
};

struct LastRunResult {
  TRunOutcome outcome = TRunOutcome::roNone;
  std::uint32_t exitCode = 0;
  TDateTime start = 0;
  // An ended run's end and its whole seconds.
  TDateTime end = 0;
  std::int64_t seconds = 0;
};

// Exit codes with the top bit set are NTSTATUS values (a crash,
// 0xC0000005) or a program's -1, which read better in hexadecimal.
inline constexpr std::uint32_t kFirstHexExitCode = 0x80000000u;

// "0", "3", "0xC0000005".
std::u16string ExitCodeText(std::uint32_t exitCode);
// The result column: "実行中 12分" (whole minutes since the start, at
// `now`), the exit code, "強制終了", "起動失敗", "―", or nothing before the
// first run.
std::u16string ResultColumnText(const LastRunResult& result, TDateTime now);
// Whether the row shows red: an exit code other than 0, a run Zarn ended,
// a failed launch.
bool ShowsAsFailed(const LastRunResult& result);
// Whether an ended run raises the failure notice: an exit code other than
// 0 of a run that ended by itself, or a run ended for its time limit.
bool RaisesFailureNotice(const EndedRun& ended);

}  // namespace zarn
