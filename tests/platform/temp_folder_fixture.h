#pragma once

#include <windows.h>

#include <set>
#include <string>

namespace zarn::wintest {

// A fresh folder under the system's temporary directory, removed with all it
// holds when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // With a trailing backslash.
  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& name) const { return FPath + name; }

 private:
  std::string FPath;
};

// Points TMP and TEMP at directory while it lives, so that the system's
// temporary directory is one the test can inspect.
class ScopedTempPath {
 public:
  explicit ScopedTempPath(const std::string& directory);
  ~ScopedTempPath();
  ScopedTempPath(const ScopedTempPath&) = delete;
  ScopedTempPath& operator=(const ScopedTempPath&) = delete;

 private:
  std::string FOldTmp;
  std::string FOldTemp;
  bool FHadTmp;
  bool FHadTemp;
};

// Names in a directory, "." and ".." left out.
std::set<std::string> DirectoryEntries(const std::string& directory);
bool IsDirectory(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Whether files with Shift_JIS names can be made in directory. Wine cannot
// when the Unix locale it runs in (ja_JP.UTF-8) is not installed.
bool StoresShiftJisNames(const std::string& directory);
// The system's message for an error code, as a user would read it.
std::string SystemMessage(DWORD code);
// A UTF-16 literal in the ANSI code page.
std::string Ansi(const wchar_t* text);

}  // namespace zarn::wintest
