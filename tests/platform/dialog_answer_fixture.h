#pragma once

#include <windows.h>

#include <functional>

namespace zarn::wintest {

// This thread's visible dialog (a message box, a common dialog), or nullptr.
HWND ThisThreadsDialog();

// While it lives, a thread timer looks for this thread's dialog and hands
// the first one it finds to answer, once. The timer goes with the answer or
// with the object, whichever comes first, so that a dialog one test waited
// for in vain never answers the next test's dialog.
class [[nodiscard]] TDialogAnswer {
 public:
  explicit TDialogAnswer(std::function<void(HWND dialog)> answer, UINT periodMs = 50);
  ~TDialogAnswer();
  TDialogAnswer(const TDialogAnswer&) = delete;
  TDialogAnswer& operator=(const TDialogAnswer&) = delete;

  // A dialog was found and handed to answer.
  bool Answered() const { return FAnswered; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD);
  void Stop();

  std::function<void(HWND)> FAnswer;
  UINT_PTR FTimer = 0;
  bool FAnswered = false;
};

}  // namespace zarn::wintest
