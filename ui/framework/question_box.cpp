/*
 * Shows message boxes under a common caption and turns the pressed button into a result.
 */
#include "ui/framework/question_box.h"

#include "platform/error_box.h"

namespace zarn {

bool AskYesNo(HWND owner, const std::string& ansiQuestion) {
  // Every result but IDYES counts as No, including the 0 of a box that could not be shown.
  return MessageBoxA(owner, ansiQuestion.c_str(), BoxCaption().c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

TQuestionAnswer AskYesNoCancel(HWND owner, const std::string& ansiQuestion) {
  switch (MessageBoxA(owner, ansiQuestion.c_str(), BoxCaption().c_str(),
                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1)) {
    case IDYES:
      return TQuestionAnswer::qaYes;
    case IDNO:
      return TQuestionAnswer::qaNo;
    // A box that could not be shown returns 0 and is taken as Cancel too.
    default:
      return TQuestionAnswer::qaCancel;
  }
}

}  // namespace zarn
