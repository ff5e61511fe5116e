#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "platform/win32_system.h"

namespace zarn::uitest {

// The real Win32 system (date-time texts, conversions, timers) with the
// schedule file in memory, a clock that stands still, launches answered
// from a script and log lines dropped.
class TScriptedSystem : public Win32System {
 public:
  static constexpr const char* kSchedulePath = "C:\\zarn\\zarntab.xml";

  TDateTime now = EncodeDateTime({2027, 3, 1, 12, 0, 30, 0});
  std::string schedule;
  TDateTime scheduleTime = 1;
  // Results of the coming launches, first first; 42 once they run out.
  std::vector<std::int32_t> launchResults;
  bool dateTextFails = false;

  TDateTime Now() override { return now; }
  std::string DateTimeText(TDateTime value) override {
    if (dateTextFails) throw std::runtime_error("no date text");
    return Win32System::DateTimeText(value);
  }
  std::int32_t ShellRun(const std::string&, const std::string&, const std::string&, int) override {
    if (launchResults.empty()) return 42;
    const std::int32_t result = launchResults.front();
    launchResults.erase(launchResults.begin());
    return result;
  }
  // The scripted launches above, none of them followed.
  std::unique_ptr<IRunWatcher> CreateRunWatcher(TRunEnded) override { return MakeUnfollowingRunWatcher(*this); }
  bool FileExists(const std::string& path) override { return path == kSchedulePath; }
  TDateTime FileModifiedTime(const std::string& path) override {
    return path == kSchedulePath ? scheduleTime : 0;
  }
  std::string LoadFile(const std::string& path) override { return path == kSchedulePath ? schedule : ""; }
  void ForceDirectories(const std::string&) override {}
  void AppendToFile(const std::string&, const std::string&) override {}
  // Through AppendToFile, so the log lines are dropped too and no log folder
  // is needed beside the executable (a fresh build tree has none).
  std::unique_ptr<IAppendingFile> OpenForAppending(const std::string& path) override {
    return ISystem::OpenForAppending(path);
  }
};

}  // namespace zarn::uitest
