/*
 * Runs a real main window inside a test and gives tests the means to drive it and to read what it
 * leaves behind. SetUp clears saved settings and names the echo file, Open creates and shows the
 * form, and tests then send it keys or menu commands and read the log, the settings or the echo
 * file. Close or TearDown destroys the form, and TearDown then removes what it wrote. The log's
 * size, taken in Open, is what separates new log lines from old ones.
 */
#include "tests/main/main_form_fixture.h"

#include <chrono>
#include <thread>

#include <dlgs.h>

#include "platform/Utils.h"
#include "platform/VerRes.h"
#include "platform/ansi_text.h"
#include "platform/error_box.h"
#include "platform/schedule_record.h"
#include "platform/win32_handle.h"

namespace zarn::maintest {

namespace {

// Gives 0 for a file that is not there, so a log not yet written is read from its beginning.
size_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return data.nFileSizeLow;
}

void RemoveSettings() {
  const std::string settings = SettingsFileName();
  // A read-only file cannot be deleted, so the attribute goes first. RemoveDirectoryA covers a
  // folder standing at the settings file's path and merely fails when there is none.
  SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(settings.c_str());
  RemoveDirectoryA(settings.c_str());
  // The schedule files' records beside them, which every start writes.
  const std::string records = TScheduleRecords::DefaultFolder();
  for (const std::string& name : wintest::DirectoryEntries(records)) DeleteFileA((records + name).c_str());
  RemoveDirectoryA(records.c_str());
}

constexpr char kEchoClass[] = "ZarnTest.Echo";

// Reads the key's default value. A failed read gives "", which the destructor of EchoAssociations
// takes to mean that the key was not there.
std::string ReadDefault(const std::string& key) {
  char value[512] = {};
  LONG size = sizeof value;
  if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "";
  return value;
}

void SetDefault(const std::string& key, const std::string& value) {
  RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size()));
}

}  // namespace

wintest::TDialogAnswer AnswerOpenDialog(const std::string& typed) {
  return wintest::TDialogAnswer([text = AnsiToWide(typed)](HWND dialog) {
    SetDlgItemTextW(dialog, cmb13, text.c_str());
    SetDlgItemTextW(dialog, edt1, text.c_str());
    // Posted, not sent, so that this callback returns before the dialog acts on the button. The
    // name went to both control ids because the file name box is a combo box or an edit box
    // depending on the dialog's style.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  });
}

// Handles what is already in this thread's queue and returns when it is empty; it does not wait
// for messages still to come.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::string Ansi(const wchar_t* text) { return wintest::Ansi(text); }

HWND TimerWindow() {
  HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"ZarnTimerWindow", nullptr);
  // A second window of the class makes the answer ambiguous, so the result is nullptr, the same as
  // for none.
  if (window && FindWindowExW(HWND_MESSAGE, window, L"ZarnTimerWindow", nullptr)) return nullptr;
  return window;
}

// Splits at "\n" and drops a "\r" before it: "a\r\n\r\nb" gives "a", "" and "b". A newline at the
// very end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

EchoAssociations::EchoAssociations(const std::string& program) {
  for (const std::string extension : {".txt", ".htm"}) {
    // The old value has to be saved before SetDefault overwrites it, since the destructor restores
    // from this list.
    FSaved.emplace_back(extension, ReadDefault(extension));
    SetDefault(extension, kEchoClass);
  }
  SetDefault(std::string(kEchoClass) + "\\shell\\open\\command", "\"" + program + "\" %1");
}

EchoAssociations::~EchoAssociations() {
  for (const auto& [extension, value] : FSaved) {
    if (value.empty()) {
      RegDeleteKeyA(HKEY_CLASSES_ROOT, extension.c_str());
    } else {
      SetDefault(extension, value);
    }
  }
  // RegDeleteKeyA refuses a key that has subkeys, so the deepest one goes first.
  RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kEchoClass) + "\\shell\\open\\command").c_str());
  RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kEchoClass) + "\\shell\\open").c_str());
  RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kEchoClass) + "\\shell").c_str());
  RegDeleteKeyA(HKEY_CLASSES_ROOT, kEchoClass);
}

void MainFormTest::SetUp() {
  RemoveSettings();
  echoFile = folder / "echo.txt";
  echoProgram = GetAppDir() + "param_echo.exe";
  // Programs the form launches inherit this variable, so it must be set before a task runs.
  SetEnvironmentVariableA("ZARN_ECHO_FILE", echoFile.c_str());
}

void MainFormTest::TearDown() {
  // The form goes first: closing it can still save settings, which RemoveSettings then deletes.
  FForm.reset();
  Pump();
  EXPECT_EQ(std::vector<std::string>{}, errorBoxes) << "messages shown in the error box";
  RemoveSettings();
  RegDeleteTreeW(HKEY_CURRENT_USER, LogonRunKeyPath().c_str());
}

// The process id keeps test processes running side by side out of each other's key, which TearDown
// deletes whole.
std::wstring MainFormTest::LogonRunKeyPath() {
  return L"Software\\ZarnTests\\MainRun" + std::to_wstring(GetCurrentProcessId());
}

TMainForm& MainFormTest::Open(std::vector<std::string> parameters) {
  FForm = std::make_unique<TMainForm>(std::move(parameters));
  FForm->Create(false);
  // No test writes what Windows starts at logon.
  FForm->LogonRunKey.path = LogonRunKeyPath();
  FLogFile = FForm->Manager().LogFileName();
  // Taken before ShowAtStart, so that what the start logs, such as the "#1: " lines, counts as
  // new. The returned form lives until Close, TearDown or the next Open.
  FLogSizeAtOpen = FileSize(FLogFile);
  FForm->ShowAtStart(SW_SHOW);
  Pump();
  return *FForm;
}

void MainFormTest::Close() {
  FForm.reset();
  Pump();
}

// Each task runs the echo program. The texts go into the XML unescaped, so they must not contain
// "<", "&" or an apostrophe.
std::string MainFormTest::Schedule(const std::string& name, const std::vector<TTaskSpec>& tasks) {
  std::string xml = "<?xml version='1.0' encoding='Shift_JIS'?>\r\n<zarntab version='1.1'>\r\n";
  for (const TTaskSpec& task : tasks) {
    xml += "<task name='" + task.name + "'><command>" + echoProgram + "</command><parameter>" +
           task.parameter + "</parameter><minute>" + task.minute + "</minute></task>\r\n";
  }
  xml += "</zarntab>\r\n";
  const std::string path = folder / name;
  wintest::WriteBytes(path, xml);
  return path;
}

std::vector<std::string> MainFormTest::NewLogLines() const {
  const std::string text = wintest::ReadBytes(FLogFile);
  // If the log is now shorter than at Open, the limit gives an empty result; substr would throw on
  // a start past the end.
  return Lines(text.substr(std::min(FLogSizeAtOpen, text.size())));
}

// Looks up to 100 times, 100 ms apart, so about 10 seconds, and then returns what is there, even
// if it is fewer than count lines. No messages are handled during the wait.
std::vector<std::string> MainFormTest::EchoLines(size_t count) const {
  std::vector<std::string> lines;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (GetFileAttributesA(echoFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
      lines = Lines(wintest::ReadBytes(echoFile));
      if (lines.size() >= count) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return lines;
}

std::string MainFormTest::SettingsText() const {
  std::string text = wintest::ReadBytes(SettingsFileName());
  // Windows puts a blank line between sections, Wine does not.
  for (size_t blank; (blank = text.find("\r\n\r\n")) != std::string::npos;) text.erase(blank, 2);
  return text;
}

void MainFormTest::WriteSettings(const std::string& text) const { wintest::WriteBytes(SettingsFileName(), text); }

void MainFormTest::PumpKeys() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // A message the form's key handling has taken must not be dispatched as well, or the key would
    // act twice.
    if (TForm::HandleKeys(message, &Form())) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void MainFormTest::Press(WORD key, BYTE modifiers, HWND target) {
  if (!target) target = GetFocus();
  if (!target) {
    ADD_FAILURE() << "no window has the focus";
    return;
  }
  BYTE state[256] = {};
  GetKeyboardState(state);
  // Key messages do not carry the modifiers; handlers look them up in the thread's key state,
  // where 0x80 means down. They are therefore set before the pumping and released after it, so
  // that the next key starts without them.
  state[VK_CONTROL] = (modifiers & FCONTROL) ? 0x80 : 0;
  state[VK_SHIFT] = (modifiers & FSHIFT) ? 0x80 : 0;
  SetKeyboardState(state);
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  PumpKeys();
  state[VK_CONTROL] = 0;
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
}

void MainFormTest::Choose(const TMenuItem* item) {
  // Sending returns only when the command is done, including any modal dialog it opens, so
  // whatever answers that dialog must be set up beforehand.
  ASSERT_NE(nullptr, item);
  // Through the window procedure, where errors become error boxes.
  SendMessageW(FForm->Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
}

std::string MainFormTest::Title() const { return GetTitleText(); }

}  // namespace zarn::maintest
