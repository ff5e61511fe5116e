/*
 * Answers questions about paths, reads whole files and appends to files through the ANSI Win32
 * calls. Both ways of appending go through one class, which opens the file, seeks to its end
 * before each append and raises any failure as an exception. Reading and creating folders don't
 * throw on a system failure: they give an empty result or carry on.
 */
#include "platform/win32_files.h"

#include <windows.h>

#include <algorithm>

#include "platform/ansi_path.h"
#include "platform/win32_error.h"
#include "platform/win32_handle.h"

namespace zarn {
namespace {

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string LoadFile(const std::string& path) {
  const UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    // A read that fails midway drops what was already gathered, so a caller never gets half a
    // file. It gets the same empty text as for an empty file.
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) return {};
    if (read == 0) return content;
    content.append(buffer, read);
  }
}

void ForceDirectories(const std::string& directory) {
  // Every log line asks for its folder: one look when it is already there.
  if (DirectoryExists(directory)) return;
  for (const std::string& step : DirectoryChain(directory)) {
    // A failed creation is passed over and the next step is still tried. That also covers another
    // process creating the folder between the look and the call.
    if (!DirectoryExists(step)) CreateDirectoryA(step.c_str(), nullptr);
  }
}

namespace {

// Two Zarns on two schedule files may share one log folder, and a reading
// holds the day's file while it writes its blocks: the other one waits its
// turn, a few seconds at most, rather than losing its line.
constexpr DWORD kSharedLogWaitMs = 5000;
constexpr DWORD kSharedLogRetryMs = 10;

HANDLE OpenForWritingInTurn(const std::string& path) {
  for (DWORD waited = 0;; waited += kSharedLogRetryMs) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a sharing violation is worth waiting for; other errors go back at once. The last error
    // is still that of CreateFileA, and the constructor reports it.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION || waited >= kSharedLogWaitMs) {
      return file;
    }
    Sleep(kSharedLogRetryMs);
  }
}

class Win32AppendingFile : public IAppendingFile {
 public:
  explicit Win32AppendingFile(const std::string& path) : FFile(OpenForWritingInTurn(path)) {
    if (!FFile) RaiseLastIoError();
  }

  void Append(const std::string& bytes) override {
    const LARGE_INTEGER origin = {};
    // OPEN_ALWAYS leaves the position at the start, so without this seek the first append would
    // overwrite the file's beginning.
    if (!SetFilePointerEx(FFile.Get(), origin, nullptr, FILE_END)) RaiseLastIoError();
    for (size_t done = 0; done < bytes.size();) {
      // WriteFile counts in a DWORD, which a larger size_t would not fit. 2.5 GiB goes out as 1, 1
      // and 0.5 GiB.
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
      DWORD written = 0;
      if (!WriteFile(FFile.Get(), bytes.data() + done, chunk, &written, nullptr)) RaiseLastIoError();
      done += written;
    }
  }

  void Close() {
    if (!FFile.Close()) RaiseLastIoError();
  }

 private:
  UniqueFileHandle FFile;
};

}  // namespace

void AppendToFile(const std::string& path, const std::string& bytes) {
  Win32AppendingFile file(path);
  file.Append(bytes);
  // Closed by hand because the destructor would drop a failed close without a word. If Append
  // throws, the destructor closes the file.
  file.Close();
}

std::unique_ptr<IAppendingFile> OpenForAppending(const std::string& path) {
  return std::make_unique<Win32AppendingFile>(path);
}

}  // namespace zarn
