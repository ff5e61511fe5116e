#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win32_handle.h"

namespace zarn {

// One name for one file, whatever form its path was given in: the path the
// file system resolves it to (letter case, short names, "." and "..", a
// mapped drive's share), in capitals. A file that cannot be opened keeps its
// full, long path.
std::wstring ScheduleFileIdentity(const std::string& ansiPath);
// A short, stable name for an identity: its 64-bit FNV-1a hash.
std::uint64_t IdentityHash(std::wstring_view identity);

// A running scheduler's hold on its schedule file, for this desktop's
// session: a named kernel object per file, so the hold ends with the process
// however it ends, and a mark on the holder's window, so a second Zarn can
// find it.
class TScheduleClaim {
 public:
  // The claim, or nullptr when another holds the file.
  static std::unique_ptr<TScheduleClaim> TryClaim(const std::string& ansiPath, HWND window);
  // The window of whoever holds the file, or null.
  static HWND HolderWindow(const std::string& ansiPath);
  // Asks whoever holds the file to bring its window forward, handing on the
  // foreground; false when nobody holds it.
  static bool AskHolderToComeForward(const std::string& ansiPath);
  // The message the holder's window receives then; 0 when the system has
  // none to give.
  static UINT ComeForwardMessage();

  ~TScheduleClaim();
  TScheduleClaim(const TScheduleClaim&) = delete;
  TScheduleClaim& operator=(const TScheduleClaim&) = delete;

 private:
  TScheduleClaim(UniqueKernelObject object, HWND window) : FObject(std::move(object)), FWindow(window) {}

  UniqueKernelObject FObject;
  HWND FWindow;
};

}  // namespace zarn
