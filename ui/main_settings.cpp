#include "ui/main.h"

#include <exception>

#include "engine/format.h"

namespace zarn {

namespace {

constexpr char kPosition[] = "Position";
constexpr char kDefault[] = "Default";
// A saved column width outside these design pixels is not taken.
constexpr int kMinColWidth = 8;
constexpr int kMaxColWidth = 2000;

}  // namespace

void TMainForm::ReadBounds() {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const RECT created = Bounds();
  // Only an edge beyond the screen is pulled back; nothing is raised.
  int left = FIniFile->ReadInteger(kPosition, "Left", 0);
  if (left >= screenWidth) left = 0;
  int top = FIniFile->ReadInteger(kPosition, "Top", 0);
  if (top >= screenHeight) top = 0;
  int width = FIniFile->ReadInteger(kPosition, "Width", created.right - created.left);
  if (width >= screenWidth) width = screenWidth - 10;
  int height = FIniFile->ReadInteger(kPosition, "Height", created.bottom - created.top);
  if (height >= screenHeight) height = screenHeight - 10;
  SetBounds(left, top, width, height);
}

void TMainForm::ReadColumnWidths() {
  for (int col = 0; col < TTaskListView::tcColumnCount; ++col) {
    const int width = FIniFile->ReadInteger(kPosition, TTaskListView::WidthKey(col), -1);
    if (width >= kMinColWidth && width <= kMaxColWidth) View->SetDesignColWidth(col, width);
  }
}

void TMainForm::ReadSwitches() {
  SetLogLevel(static_cast<std::uint8_t>(FIniFile->ReadInteger(kDefault, "LogLevel", 0)));
  const bool toEventLog = FIniFile->ReadBool(kDefault, "LogWriteToEventLogItem", true);
  FManager->SetWriteToEventLog(toEventLog);
  ActionLogWriteToEventLog.SetChecked(toEventLog);
  ActionNotifyFailures.SetChecked(FIniFile->ReadBool(kDefault, "NotifyFailures", true));
}

void TMainForm::WriteSettings() {
  // A file made from nothing gets "Default" first, the order of these writes.
  FIniFile->WriteInteger(kDefault, "LogLevel", FManager->LogLevel());
  FIniFile->WriteBool(kDefault, "LogWriteToEventLogItem", FManager->WriteToEventLog());
  FIniFile->WriteBool(kDefault, "NotifyFailures", ActionNotifyFailures.Checked());
  const RECT bounds = Bounds();
  FIniFile->WriteInteger(kPosition, "Left", bounds.left);
  FIniFile->WriteInteger(kPosition, "Top", bounds.top);
  FIniFile->WriteInteger(kPosition, "Width", bounds.right - bounds.left);
  FIniFile->WriteInteger(kPosition, "Height", bounds.bottom - bounds.top);
  if (!View) return;
  // Only a width the user changed is kept: the file stays as it was until then.
  for (int col = 0; col < TTaskListView::tcColumnCount; ++col) {
    const int width = View->DesignColWidth(col);
    if (width == TTaskListView::DefaultDesignColWidth(col)) {
      FIniFile->DeleteKey(kPosition, TTaskListView::WidthKey(col));
    } else {
      FIniFile->WriteInteger(kPosition, TTaskListView::WidthKey(col), width);
    }
  }
}

void TMainForm::WriteSettingsQuietly() noexcept {
  try {
    try {
      WriteSettings();
    } catch (const std::exception& error) {
      FManager->Logger(Format("Settings not saved at the end of the session\t%s", error.what()));
    } catch (...) {
      FManager->Logger("Settings not saved at the end of the session");
    }
  } catch (...) {
    // The log cannot be written either; the session ends all the same.
  }
}

}  // namespace zarn
