// How an instrument's threshold settings dialog opens: which type it shows
// chosen, and the two values Dual starts from.
#pragma once

#include <string>

#include "DialogDriving.h"
#include "instruments/CThresholdSettings.h"
#include "win32/Responder.h"

struct ThresholdDialogOpening {
  bool none = false;
  bool manual = true;
  std::u16string first;
  std::u16string second;
};

// Answers the next threshold settings dialog: reads the type it opens on,
// picks Dual and reads its two values, then ends the dialog with `ending`
// (IDOK or IDCANCEL).
inline void ReadThresholdDialogOpening(win32::ScriptedResponder& responder, ThresholdDialogOpening& seen,
                                       int ending) {
  using T = CThresholdSettings;
  responder.OnDialog(T::IDD, [&seen, ending](HWND hwnd) -> win32::ModalAnswer {
    seen.none = ::IsDlgButtonChecked(hwnd, T::kNoneId) == BST_CHECKED;
    seen.manual = ::IsDlgButtonChecked(hwnd, T::kManualId) == BST_CHECKED;
    testsupport::Click(hwnd, T::kDualId);
    seen.first = testsupport::DialogItemText(hwnd, T::kFirstValueId);
    seen.second = testsupport::DialogItemText(hwnd, T::kSecondValueId);
    testsupport::Click(hwnd, ending);
    return std::nullopt;
  });
}
