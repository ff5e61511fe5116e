// zarncheck: reads a schedule file as the scheduler does and tells when each
// task runs next, or why it never will; or, with --explain, each task's
// schedule in words; or, with --fix, writes cron's shorthand in the file's
// own syntax. Where the file was read by guess is warned first.
#include <exception>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/file/schedule_layout.h"
#include "engine/format.h"
#include "engine/reading_notes.h"
#include "engine/scheduler/zarn_manage.h"
#include "tools/zarncheck/arguments.h"
#include "tools/zarncheck/console.h"
#include "tools/zarncheck/quiet_system.h"
#include "tools/zarncheck/schedule_check.h"
#include "tools/zarncheck/schedule_explain.h"
#include "tools/zarncheck/schedule_fix.h"

namespace zarn::check {
namespace {

// Each place the file was read by guess, as compilers warn.
void ReportNotes(const std::string& file, const std::vector<TReadingNote>& notes,
                 Console& console) {
  for (const TReadingNote& note : notes) {
    console.Err(Format("%s:%d:%d: warning: ", file.c_str(), note.line, note.column) +
                DescribeNote(note) + "\n");
  }
}

int Run(const std::vector<std::string>& arguments, Console& console) {
  const auto parsed = ParseArguments(arguments);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    console.Err("zarncheck: " + AnsiToConsole(*problem) + "\n" + kUsage + "\n");
    return esUnreadable;
  }
  const Options& options = std::get<Options>(parsed);
  const std::unique_ptr<ISystem> system = CreateQuietSystem();
  auto ownedManager = MakeIdlePtr<TZarnManage>(*system);
  TZarnManage& manager = *ownedManager;
  try {
    manager.SetFileName(options.file);
  } catch (const Exception& error) {
    ReportNotes(options.file, manager.ReadingNotes(), console);
    console.Err(AnsiToConsole(error.what()) + "\n");
    return esUnreadable;
  }
  ReportNotes(options.file, manager.ReadingNotes(), console);
  // Nothing to run is a file that cannot be read, whatever else it holds.
  if (manager.Tasks().empty()) {
    const bool rootFound = FindScheduleLayout(*system, system->LoadFile(options.file)).rootFound;
    console.Err("warning: " + AnsiToConsole(options.file) +
                (rootFound ? " holds no task\n" : " holds no zarntab element\n"));
    return esUnreadable;
  }
  if (options.fix) return FixTasks(manager, console);
  if (options.explain) return ExplainTasks(manager.Tasks(), console);
  const CalendarMinute from = options.from ? *options.from : MinuteAtOrAfter(system->Now());
  LocalZone zone(*system);
  return CheckTasks(manager.Tasks(), from, options.next, zone, console);
}

}  // namespace
}  // namespace zarn::check

int main(int argc, char** argv) {
  using namespace zarn::check;
  std::unique_ptr<Console> console;
  try {
    console = CreateConsole();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(ArgumentToAnsi(argv[i]));
    const int status = Run(arguments, *console);
    console->Flush();
    return status;
  } catch (const std::exception& error) {
    if (console) console->Err("zarncheck: " + AnsiToConsole(error.what()) + "\n");
  } catch (...) {
    if (console) console->Err("zarncheck: unexpected failure\n");
  }
  return esUnreadable;
}
