/*
 * Polls a file while messages are dispatched, then parses its text as a process id.
 */
#include "tests/platform/probe_pid_fixture.h"

#include "tests/platform/message_pump_fixture.h"
#include "tests/platform/temp_folder_fixture.h"

namespace zarn::wintest {

std::optional<DWORD> WrittenProcessId(const std::string& pidFile, DWORD milliseconds) {
  std::string text;
  const bool written = PumpMessagesUntil(
      [&] {
        text = ReadBytes(pidFile);
        // Without the line end, a half-written "12" of "1234" would pass.
        return !text.empty() && text.back() == '\n';
      },
      milliseconds);
  if (!written) return std::nullopt;
  return static_cast<DWORD>(std::stoul(text));
}

}  // namespace zarn::wintest
