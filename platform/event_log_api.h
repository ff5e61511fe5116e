#pragma once

#include <windows.h>

#include <string>

namespace zarn {

// The system calls the event-log writer makes, so that its own logic can be
// checked where the system keeps no records (Wine accepts reports and drops
// them).
class IEventLogApi {
 public:
  virtual ~IEventLogApi() = default;

  // GetVersionExA.
  virtual bool GetVersion(OSVERSIONINFOA& info) = 0;
  // RegCreateKeyExA without class or security attributes: ERROR_SUCCESS or
  // the error. subKey must not begin with a backslash.
  virtual LONG CreateKey(HKEY root, const std::string& subKey, DWORD options, REGSAM access,
                         HKEY* key) = 0;
  virtual void CloseKey(HKEY key) = 0;
  // OpenEventLogA on the local machine; null on failure.
  virtual HANDLE OpenLog(const std::string& source) = 0;
  // ReportEventW without user SID or raw data, with the one string: wide,
  // so that a task's text reaches the record in full.
  virtual bool Report(HANDLE log, WORD type, WORD category, DWORD eventId,
                      const std::wstring& text) = 0;
  virtual void CloseLog(HANDLE log) = 0;
  // GetUserNameA: ERROR_SUCCESS, or the error; on ERROR_INSUFFICIENT_BUFFER
  // size holds the bytes needed.
  virtual DWORD UserName(char* buffer, DWORD* size) = 0;
};

// The system's own calls.
IEventLogApi& Win32EventLogApi();

// An open registry key, closed through the api that opened it.
class TRegistryKey {
 public:
  TRegistryKey(IEventLogApi& api, HKEY key) : FApi(api), FKey(key) {}
  ~TRegistryKey() {
    if (FKey != nullptr) FApi.CloseKey(FKey);
  }
  TRegistryKey(const TRegistryKey&) = delete;
  TRegistryKey& operator=(const TRegistryKey&) = delete;

 private:
  IEventLogApi& FApi;
  HKEY FKey;
};

// An open event log, closed through the api that opened it.
class TEventLogHandle {
 public:
  TEventLogHandle(IEventLogApi& api, HANDLE log) : FApi(api), FLog(log) {}
  ~TEventLogHandle() {
    if (FLog != nullptr) FApi.CloseLog(FLog);
  }
  TEventLogHandle(const TEventLogHandle&) = delete;
  TEventLogHandle& operator=(const TEventLogHandle&) = delete;

  HANDLE Get() const { return FLog; }
  explicit operator bool() const { return FLog != nullptr; }

 private:
  IEventLogApi& FApi;
  HANDLE FLog;
};

}  // namespace zarn
