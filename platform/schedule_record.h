#pragma once

#include <string>

namespace zarn {

// What the engine keeps of each schedule file between runs, one small file
// per schedule file in a folder beside the settings file, named by the
// schedule file's identity (the one the claim and the logon entry use), so
// that every spelling of its path finds the same record.
class TScheduleRecords {
 public:
  // folder: with a trailing backslash; by default "state\" beside the
  // executable.
  explicit TScheduleRecords(std::string folder = DefaultFolder());

  static std::string DefaultFolder();
  const std::string& Folder() const { return FFolder; }
  // Where the record of a schedule file is.
  std::string PathOf(const std::string& ansiScheduleFile) const;

  // The bytes last saved for the file; empty when there is none, it cannot
  // be read, or it was written for another file of the same hash.
  std::string Load(const std::string& ansiScheduleFile) const;
  // Writes the bytes beside the record and swaps them in, the folder made
  // first, so that a write cut short leaves the old record whole. Throws
  // EInOutError with the system's message.
  void Save(const std::string& ansiScheduleFile, const std::string& bytes) const;

 private:
  std::string FFolder;
};

}  // namespace zarn
