#include "platform/file_replace.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "base/scope_exit.h"
#include "platform/ansi_text.h"
#include "platform/win32_error.h"
#include "platform/win32_handle.h"

namespace zarn {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

[[noreturn]] void RaiseIoError(DWORD code) {
  SetLastError(code);
  RaiseLastIoError();
}

// The folder of a path, with its trailing backslash; the current one for a
// bare name. Wide, so that a double-byte character's second byte is never
// taken for a backslash.
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

void WriteAll(HANDLE file, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    if (const auto& hook = ReplaceWriteHook(); hook && !hook(done)) {
      RaiseIoError(ERROR_DISK_FULL);
    }
    const DWORD piece = static_cast<DWORD>(std::min(bytes.size() - done, kPieceSize));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr)) RaiseLastIoError();
    done += written;
  }
}

// The bytes in a new file beside target, flushed to the disk; the file is
// removed again unless moveIn, given its name, moves it in.
template <typename MoveIn>
void WriteBesideAndSwap(const std::wstring& target, const std::string& bytes, MoveIn moveIn) {
  wchar_t temporaryName[MAX_PATH + 1] = {};
  if (GetTempFileNameW(FolderOf(target).c_str(), L"zrn", 0, temporaryName) == 0) RaiseLastIoError();
  const std::wstring temporary = temporaryName;
  bool swapped = false;
  const ScopeExit removeTemporary([&] {
    if (!swapped) DeleteFileW(temporary.c_str());
  });
  {
    UniqueFileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) RaiseLastIoError();
    WriteAll(file.Get(), bytes);
    if (!FlushFileBuffers(file.Get())) RaiseLastIoError();
    if (!file.Close()) RaiseLastIoError();
  }
  moveIn(temporary);
  swapped = true;
}

void SwapInWithBackup(const std::wstring& target, const std::wstring& temporary, const std::wstring& backup) {
  if (!ReplaceFileW(target.c_str(), temporary.c_str(), backup.empty() ? nullptr : backup.c_str(),
                    REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    const DWORD code = GetLastError();
    // The old file was moved to the backup's name and the new one not moved
    // in: the old one goes back.
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) MoveFileExW(backup.c_str(), target.c_str(), 0);
    RaiseIoError(code);
  }
}

}  // namespace

void ReplaceFileContents(const std::string& path, const std::string& bytes,
                         const std::string& backupPath) {
  const std::wstring target = AnsiToWide(path);
  const std::wstring backup = AnsiToWide(backupPath);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) RaiseLastIoError();
  // Checked first: the swap would fail only after the new file was written.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) RaiseIoError(ERROR_ACCESS_DENIED);
  WriteBesideAndSwap(target, bytes, [&](const std::wstring& temporary) {
    SwapInWithBackup(target, temporary, backup);
  });
}

void WriteWholeFile(const std::string& path, const std::string& bytes, const std::string& backupPath) {
  const std::wstring target = AnsiToWide(path);
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
    ReplaceFileContents(path, bytes, backupPath);
    return;
  }
  // Without MOVEFILE_REPLACE_EXISTING: a file made meanwhile is not overwritten.
  WriteBesideAndSwap(target, bytes, [&](const std::wstring& temporary) {
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) RaiseLastIoError();
  });
}

TProcessHook<TReplaceWriteSignature>& ReplaceWriteHook() {
  static TProcessHook<TReplaceWriteSignature> hook;
  return hook;
}

}  // namespace zarn
