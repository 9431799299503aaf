// Drives the settings dialog of the instruments with six boolean inputs
// (the DVD and video stream instruments) headless.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DialogDriving.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/CActionSettingsDialog.h"
#include "win32/Input.h"
#include "win32/Responder.h"

// What one run of the dialog gave: its result, the texts of the boxes it
// showed, the item with the focus when it stayed open, and its values.
struct ActionSettingsRun {
  INT_PTR result = 0;
  std::vector<std::u16string> boxes;
  int focus = 0;
  ActionSettingsValues values;
};

// Opens the dialog, lets `edit` type into it, presses OK and cancels the
// dialog when it stays open; every box is answered with OK.
template <class Dialog>
ActionSettingsRun DriveActionSettings(const ActionSettingsValues& values, const std::function<void(HWND)>& edit) {
  ActionSettingsRun run;
  Dialog dialog(nullptr, values);
  win32::ScriptedResponder answers;
  answers.OnMessageBox(u"", IDOK);
  answers.OnDialog(Dialog::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    edit(hwnd);
    testsupport::ClickButton(hwnd, IDOK);
    if (dialog.ContinueModal()) {
      run.focus = GetDlgCtrlID(GetFocus());
      testsupport::ClickButton(hwnd, IDCANCEL);
    }
    return std::nullopt;
  });
  run.result = dialog.DoModal();
  run.values = dialog.m_values;
  for (const win32::ModalRequest& request : answers.Requests())
    if (request.kind == win32::ModalKind::MessageBox) run.boxes.push_back(request.text);
  return run;
}

// The separators the program takes from the user's locale at start, here a
// decimal point and a thousands comma, for as long as it lives.
class PointSeparators {
 public:
  PointSeparators() {
    g_chDecimalSeparator = u'.';
    g_chThousandSeparator = u',';
  }
  PointSeparators(const PointSeparators&) = delete;
  PointSeparators& operator=(const PointSeparators&) = delete;
  ~PointSeparators() {
    g_chDecimalSeparator = decimal_;
    g_chThousandSeparator = thousands_;
  }

 private:
  TCHAR decimal_ = g_chDecimalSeparator;
  TCHAR thousands_ = g_chThousandSeparator;
};

// Empties the edit, clicks into it and types the keys there as a user
// does; answers the text the edit then shows.
inline std::u16string TypeIntoEdit(HWND dialog, int id, std::u16string_view keys) {
  HWND edit = GetDlgItem(dialog, id);
  SetWindowText(edit, u"");
  win32::test::Click(edit);
  win32::test::TypeText(edit, keys);
  return testsupport::DialogItemText(dialog, id);
}

// Keys typed into an edit and the text the edit then shows.
struct TypedText {
  int edit;
  const char16_t* typed;
  const char16_t* shown;
};

// Types each case into its edit, which then shows the case's text.
inline void ExpectEditsShow(HWND dialog, std::span<const TypedText> cases) {
  for (const TypedText& c : cases) EXPECT_EQ(TypeIntoEdit(dialog, c.edit, c.typed), c.shown) << c.edit;
}
