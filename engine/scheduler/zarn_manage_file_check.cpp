#include <exception>
#include <string>
#include <utility>

#include "engine/format.h"
#include "engine/scheduler/zarn_manage.h"

namespace zarn {
namespace {

TCheckFailure FileFailure(const std::string& path, TFileTrouble trouble, std::string reason) {
  TCheckFailure failure;
  failure.name = path;
  failure.reason = std::move(reason);
  failure.fileTrouble = trouble;
  return failure;
}

}  // namespace

void TZarnManage::CheckScheduleFile() {
  // Only the file a reading read through can go; a name whose file never
  // came is no news at every check.
  const bool wasRead = FSchedule.reading && FSchedule.reading->path == FFileName;
  if (wasRead && !FSystem.FileExists(FFileName)) {
    if (FFileRemoved) return;
    FFileRemoved = true;
    FCheckFailures.push_back(FileFailure(FFileName, ftRemoved, {}));
    Logger(Format("%s was removed. the last tasks read run on.", FFileName.c_str()));
    return;
  }
  // Back, or never gone: read again only when its time is later, as ever.
  FFileRemoved = false;
  if (FSystem.FileModifiedTime(FFileName) <= FFileTimeStamp) return;
  try {
    SetFileName(FFileName);
  } catch (const std::exception& error) {
    FCheckFailures.push_back(FileFailure(FFileName, ftUnreadable, error.what()));
    throw;
  }
  Logger(Format("%s was modified. reload.", FFileName.c_str()));
  if (!FSchedule.notes.empty()) {
    FCheckFailures.push_back(
        FileFailure(FFileName, ftReadByGuess, NotesSummaryJapanese(FSystem, FSchedule.notes)));
  }
}

}  // namespace zarn
