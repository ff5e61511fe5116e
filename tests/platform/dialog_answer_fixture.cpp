#include "tests/platform/dialog_answer_fixture.h"

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <stdexcept>
#include <string>

namespace zarn::wintest {
namespace {

// A thread timer carries no data of its own: its object is found by its id.
std::map<UINT_PTR, TDialogAnswer*>& Answers() {
  static std::map<UINT_PTR, TDialogAnswer*> answers;
  return answers;
}

BOOL CALLBACK TakeIfDialog(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

HWND ThisThreadsDialog() {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &TakeIfDialog, reinterpret_cast<LPARAM>(&dialog));
  return dialog;
}

TDialogAnswer::TDialogAnswer(std::function<void(HWND dialog)> answer, UINT periodMs)
    : FAnswer(std::move(answer)), FTimer(SetTimer(nullptr, 0, periodMs, &Tick)) {
  if (!FTimer) throw std::runtime_error("SetTimer failed for a dialog's answer");
  Answers()[FTimer] = this;
}

TDialogAnswer::~TDialogAnswer() { Stop(); }

void TDialogAnswer::Stop() {
  if (!FTimer) return;
  KillTimer(nullptr, FTimer);
  Answers().erase(FTimer);
  FTimer = 0;
}

void CALLBACK TDialogAnswer::Tick(HWND, UINT, UINT_PTR timer, DWORD) {
  const auto found = Answers().find(timer);
  if (found == Answers().end()) {
    KillTimer(nullptr, timer);
    return;
  }
  const HWND dialog = ThisThreadsDialog();
  if (!dialog) return;
  TDialogAnswer& self = *found->second;
  // Once: the dialog stays visible until it reads the answer.
  self.Stop();
  self.FAnswered = true;
  // No exception crosses the timer's callback.
  try {
    self.FAnswer(dialog);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "answering a dialog: " << error.what();
  } catch (...) {
    ADD_FAILURE() << "answering a dialog";
  }
}

}  // namespace zarn::wintest
