// param_echo.exe: appends its parameter text, exactly as it was given, and a
// line break to the file named by ZARN_ECHO_FILE. The tests make it the
// program associated with ".txt" and ".htm" to see what a launch passed.
#include <windows.h>

#include <string>

int main() {
  const wchar_t* text = GetCommandLineW();
  // Skip the program's name, quoted or not, and the blanks after it.
  if (*text == L'"') {
    ++text;
    while (*text && *text != L'"') ++text;
    if (*text) ++text;
  } else {
    while (*text && *text != L' ' && *text != L'\t') ++text;
  }
  while (*text == L' ' || *text == L'\t') ++text;

  wchar_t path[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"ZARN_ECHO_FILE", path, MAX_PATH)) return 2;
  const std::wstring line = std::wstring(text) + L"\n";
  const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();
  const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
