/*
 * Forwards the event-log interface to the matching Win32 functions and turns their results into
 * the interface's own forms, such as BOOL into bool. The object holds no state, so one static
 * instance serves every caller.
 */
#include "platform/event_log_api.h"

namespace zarn {
namespace {

class Win32Api final : public IEventLogApi {
 public:
  bool GetVersion(OSVERSIONINFOA& info) override { return GetVersionExA(&info) != FALSE; }

  LONG CreateKey(HKEY root, const std::string& subKey, DWORD options, REGSAM access,
                 HKEY* key) override {
    return RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, options, access, nullptr, key,
                           nullptr);
  }

  void CloseKey(HKEY key) override { RegCloseKey(key); }

  HANDLE OpenLog(const std::string& source) override {
    return OpenEventLogA(nullptr, source.c_str());
  }

  bool Report(HANDLE log, WORD type, WORD category, DWORD eventId,
              const std::wstring& text) override {
    // ReportEventW takes an array of string pointers; its count of 1 matches this array.
    const wchar_t* strings[] = {text.c_str()};
    return ReportEventW(log, type, category, eventId, nullptr, 1, 0, strings, nullptr) != FALSE;
  }

  void CloseLog(HANDLE log) override { CloseEventLog(log); }

  DWORD UserName(char* buffer, DWORD* size) override {
    // The error code is read only after a failure, since success need not reset it.
    return GetUserNameA(buffer, size) ? ERROR_SUCCESS : GetLastError();
  }
};

}  // namespace

IEventLogApi& Win32EventLogApi() {
  static Win32Api api;
  return api;
}

}  // namespace zarn
