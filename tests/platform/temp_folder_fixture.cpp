/*
 * Gives tests a scratch directory that is deleted recursively on destruction, a scoped override of
 * the TMP and TEMP variables, and small ANSI file helpers. Deletion walks the folder through
 * DirectoryEntries and IsDirectory, so those two decide what is removed. The environment belongs
 * to the whole process, so overrides have to nest, the last made ending first. Making a folder and
 * writing a file throw std::runtime_error on failure, while reading and listing signal it through
 * what they return.
 */
#include "tests/platform/temp_folder_fixture.h"

#include <stdexcept>
#include <vector>

#include "platform/win32_handle.h"

namespace zarn::wintest {
namespace {

// Goes depth first, because RemoveDirectoryA takes only an empty directory. Results are not
// checked: a file still open elsewhere stays behind along with its parent folders, and no error is
// raised.
void RemoveTree(const std::string& directory) {
  for (const std::string& name : DirectoryEntries(directory)) {
    const std::string path = directory + "\\" + name;
    if (IsDirectory(path)) {
      RemoveTree(path);
    } else {
      // DeleteFileA refuses a read-only file, so its attributes are reset first.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path.c_str());
    }
  }
  RemoveDirectoryA(directory.c_str());
}

bool ReadVariable(const char* name, std::string& value) {
  // Without a buffer the call returns the size needed, terminating null included. Zero means
  // failure, and value is then left untouched.
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return false;
  std::vector<char> buffer(size);
  GetEnvironmentVariableA(name, buffer.data(), size);
  value = buffer.data();
  return true;
}

}  // namespace

TempFolder::TempFolder() {
  char base[MAX_PATH + 1] = {};
  GetTempPathA(sizeof base, base);
  // Shared by all folders of the process, so two alive at once differ in number, while the process
  // ID keeps concurrent test programs apart. A name that already exists just costs one attempt.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = std::string(base) + "zarn-test-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++counter);
    if (CreateDirectoryA(path.c_str(), nullptr)) {
      FPath = path + "\\";
      return;
    }
  }
  throw std::runtime_error("cannot create a test folder in " + std::string(base));
}

// RemoveTree adds its own separators, so the trailing backslash is cut off.
TempFolder::~TempFolder() { RemoveTree(FPath.substr(0, FPath.size() - 1)); }

// The two strings are declared before the flags and so are already constructed when ReadVariable
// fills them.
ScopedTempPath::ScopedTempPath(const std::string& directory)
    : FHadTmp(ReadVariable("TMP", FOldTmp)), FHadTemp(ReadVariable("TEMP", FOldTemp)) {
  SetEnvironmentVariableA("TMP", directory.c_str());
  SetEnvironmentVariableA("TEMP", directory.c_str());
}

ScopedTempPath::~ScopedTempPath() {
  // A null value deletes the variable, so one that was not set before is unset again.
  SetEnvironmentVariableA("TMP", FHadTmp ? FOldTmp.c_str() : nullptr);
  SetEnvironmentVariableA("TEMP", FHadTemp ? FOldTemp.c_str() : nullptr);
}

std::set<std::string> DirectoryEntries(const std::string& directory) {
  std::set<std::string> names;
  WIN32_FIND_DATAA entry;
  const UniqueFindHandle find(FindFirstFileA((directory + "\\*").c_str(), &entry));
  // A missing directory and one that cannot be listed both look empty to the caller.
  if (!find) return names;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.insert(name);
  } while (FindNextFileA(find.Get(), &entry));
  return names;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  const UniqueFileHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  if (!file ||
      !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::string ReadBytes(const std::string& path) {
  // Sharing write access lets a test poll a file that another process still has open for writing.
  const UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
  // The marker keeps a file that cannot be opened apart from an empty one, which gives "".
  if (!file) return "<unreadable>";
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    content.append(buffer, read);
  }
  return content;
}

bool StoresShiftJisNames(const std::string& directory) {
  // In Shift_JIS the second byte of the first character is 0x5C, the same as a backslash.
  const std::string probe = directory + "\\" + Ansi(L"\u8868\u793A");  // 表示
  if (!CreateDirectoryA(probe.c_str(), nullptr)) return false;
  RemoveDirectoryA(probe.c_str());
  return true;
}

std::string SystemMessage(DWORD code) {
  char buffer[1024] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, buffer, sizeof buffer, nullptr);
  // System messages end in a line break, which is trimmed; a code without a message has length 0
  // and gives "".
  std::string text(buffer, length);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

std::string Ansi(const wchar_t* text) {
  char buffer[1024] = {};
  const int length =
      WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
  // The length counts the terminating null because -1 was passed: "AB" gives 3, and 2 bytes are
  // kept.
  return std::string(buffer, length > 0 ? static_cast<size_t>(length - 1) : 0);
}

}  // namespace zarn::wintest
