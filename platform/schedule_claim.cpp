#include "platform/schedule_claim.h"

#include <string_view>
#include <utility>

#include "platform/ansi_text.h"
#include "platform/text_from_buffer.h"

namespace zarn {

namespace {

constexpr wchar_t kHolderMark[] = L"Zarn.ScheduleFile";

// A path from a call that fills a buffer; empty when the call fails.
template <class PathCall>
std::wstring PathFrom(PathCall call) {
  return TextFromBuffer<wchar_t>(call).value_or(std::wstring());
}

std::wstring FullLongPath(const std::wstring& path) {
  const std::wstring full =
      PathFrom([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
  if (full.empty()) return path;
  const std::wstring longer =
      PathFrom([&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(full.c_str(), buffer, size); });
  return longer.empty() ? full : longer;
}

// What the file system calls the open file; empty when it cannot be opened.
std::wstring ResolvedPath(const std::wstring& path) {
  const UniqueFileHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return {};
  const std::wstring resolved = PathFrom([&](wchar_t* buffer, DWORD size) {
    return GetFinalPathNameByHandleW(file.Get(), buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
  constexpr std::wstring_view unc = L"\\\\?\\UNC\\";
  constexpr std::wstring_view local = L"\\\\?\\";
  if (resolved.starts_with(unc)) return L"\\\\" + resolved.substr(unc.size());
  if (resolved.starts_with(local)) return resolved.substr(local.size());
  return resolved;
}

// Kernel object names take no backslash after the namespace: the identity's
// hash stands for it.
std::wstring ClaimName(std::uint64_t hash) {
  wchar_t name[64];
  wsprintfW(name, L"Local\\Zarn.ScheduleFile.%08lx%08lx", static_cast<unsigned long>(hash >> 32),
            static_cast<unsigned long>(hash & 0xffffffffu));
  return name;
}

// The window mark holds the hash in a handle-sized value, never zero.
HANDLE MarkOf(std::uint64_t hash) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(hash) | 1u); }

struct TSearch {
  HANDLE mark;
  HWND found;
};

BOOL CALLBACK FindMarked(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<TSearch*>(param);
  if (GetPropW(window, kHolderMark) != search.mark) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

std::uint64_t IdentityHash(std::wstring_view identity) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : identity) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::wstring ScheduleFileIdentity(const std::string& ansiPath) {
  const std::wstring path = AnsiToWide(ansiPath);
  std::wstring identity = ResolvedPath(path);
  if (identity.empty()) identity = FullLongPath(path);
  if (!identity.empty()) {
    LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, identity.data(), static_cast<int>(identity.size()),
                 identity.data(), static_cast<int>(identity.size()));
  }
  return identity;
}

std::unique_ptr<TScheduleClaim> TScheduleClaim::TryClaim(const std::string& ansiPath, HWND window) {
  const std::uint64_t hash = IdentityHash(ScheduleFileIdentity(ansiPath));
  UniqueKernelObject object(CreateMutexW(nullptr, FALSE, ClaimName(hash).c_str()));
  const DWORD error = GetLastError();
  // Without the object (no rights, a name taken by another kind) no claim
  // can be seen either way: the scheduler runs as before.
  if (object && error == ERROR_ALREADY_EXISTS) return nullptr;
  if (window) SetPropW(window, kHolderMark, MarkOf(hash));
  return std::unique_ptr<TScheduleClaim>(new TScheduleClaim(std::move(object), window));
}

HWND TScheduleClaim::HolderWindow(const std::string& ansiPath) {
  TSearch search{MarkOf(IdentityHash(ScheduleFileIdentity(ansiPath))), nullptr};
  EnumWindows(&FindMarked, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TScheduleClaim::~TScheduleClaim() {
  if (FWindow && IsWindow(FWindow)) RemovePropW(FWindow, kHolderMark);
}

bool TScheduleClaim::AskHolderToComeForward(const std::string& ansiPath) {
  const HWND holder = HolderWindow(ansiPath);
  if (!holder) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(holder, &process);
  // Only the foreground process may hand the foreground on.
  AllowSetForegroundWindow(process);
  PostMessageW(holder, ComeForwardMessage(), 0, 0);
  return true;
}

UINT TScheduleClaim::ComeForwardMessage() {
  static const UINT message = RegisterWindowMessageW(L"Zarn.BringForward");
  return message;
}

}  // namespace zarn
