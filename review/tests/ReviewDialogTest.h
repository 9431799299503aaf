// What the review dialog tests share: the launcher tests' folders (the
// language library, the database templates, a fresh data root per test), a
// fake session window, fixture databases made from the templates, and a
// modal run driven through the dialog's items that keeps the message boxes
// it showed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DatabaseRows.h"
#include "DialogDriving.h"
#include "SessionEnvironment.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "review/ISessionWindow.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Responder.h"
#include "gdi/WindowDc.h"

namespace reviewtest {

using testsupport::Text;

class FakeSessionWindow : public ISessionWindow {
 public:
  void EditVirtChannelSettingsFromDialog(int channel, CWnd* owner) override {
    edited.push_back(channel);
    lastOwner = owner;
  }
  bool CanEditVirtChannelSettings() const override { return editable; }
  bool GetActivityLabel(int& index, CString& label) override {
    for (const auto& [number, name] : activities) {
      if (number < index) continue;
      index = number;
      label = name.c_str();
      return true;
    }
    return false;
  }
  CScreen* ShownScreen() override { return nullptr; }
  CString GetCurrentScreenFile() override { return CString(); }
  UINT GetTimeFrameCommand() override { return 0; }
  void SetTimeFrame(UINT, bool) override {}
  void SetTimeRange(double, double) override {}
  void RedrawReview() override {}
  void LetReviewSettle() override {}
  void ShowReplayTime(double) override {}
  void ShowReviewSpan(double, double) override {}
  void RewindReview(UINT) override {}
  std::vector<int> edited;
  CWnd* lastOwner = nullptr;
  bool editable = true;
  std::vector<std::pair<int, std::u16string>> activities;  // index and label, in order
};

// A database file made from a template of the program folder.
inline CString CopyTemplate(const char* templateName, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(sessiontest::AppFolder() / templateName, path,
                             std::filesystem::copy_options::overwrite_existing);
  return sessiontest::SuitePath(path);
}

using fixture::AddRow;

// The current channel set, "set.chs", with its information row.
inline CString MakeChannelSet() {
  const CString set = CopyTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / "set.chs");
  CADODatabase database;
  EXPECT_TRUE(database.Open(set));
  database.Execute(_T("INSERT INTO SetInfo (Description, Category) VALUES ('Set', 'EEG')"));
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  return set;
}

// A virtual channel with its output type (1: ON and OFF) and setting group
// (not 0: its settings can be edited).
inline void AddVirtualChannel(const CString& set, int number, int outputType, int settingGroup,
                              const TCHAR* description) {
  AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
    r.VChannelNumber = short(number);
    r.OutputType = BYTE(outputType);
    r.Description = description;
  });
  AddRow<CRecAlgSettings>(set, [&](CRecAlgSettings& r) {
    r.VChannelNumber = short(number);
    r.SettingGroup = BYTE(settingGroup);
  });
}

class ReviewDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot("en_US.UTF-8");
    std::filesystem::create_directories(sessiontest::DataRoot() / "Clients");
  }
  void TearDown() override { ClearSessionEventList(); }

  // Runs the dialog with drive working it; a dialog left open is
  // cancelled. Message boxes get boxAnswer. Keeps the boxes shown.
  INT_PTR Run(CDialog& dialog, UINT templateId, const std::function<void(HWND)>& drive, INT_PTR boxAnswer = IDOK) {
    win32::ScriptedResponder responder;
    if (moreRules) moreRules(responder);
    responder.OnMessageBox(u"", boxAnswer);
    responder.OnDialog(templateId, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      // As Escape does, also in a dialog without a Cancel button.
      if (dialog.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    const INT_PTR result = dialog.DoModal();
    boxes.clear();
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    return result;
  }

  // Renders the dialog into the build's render folder, for a person to look at.
  static void Render(HWND dialog, const char* name) {
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    EXPECT_TRUE(RenderWindowToPng(dialog, std::filesystem::path(AURELON_RENDER_DIR) / name));
  }

  std::vector<std::u16string> boxes;
  // Rules a test adds to the run's responder ahead of its own (dialogs the
  // dialog opens, colour choices).
  std::function<void(win32::ScriptedResponder&)> moreRules;
};

// The dialog's list view, for reading and selecting its rows.
inline CListCtrl& ListOf(HWND dialog, int id) {
  static CListCtrl list;
  list.m_hWnd = ::GetDlgItem(dialog, id);
  return list;
}

// Selects only the row, as a click on it does.
inline void SelectOnlyRow(HWND dialog, int id, int row) {
  ListOf(dialog, id).SetItemState(-1, 0, LVIS_SELECTED);
  ListOf(dialog, id).SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

inline void Click(HWND dialog, int id) { ::SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }

inline std::u16string ItemText(HWND dialog, int id) {
  char16_t text[256] = {};
  ::GetDlgItemText(dialog, id, text, 256);
  return text;
}

// Counts the paint messages some windows of a dialog receive while it
// lives; each window's procedure is restored at its end.
class PaintCount {
 public:
  explicit PaintCount(std::initializer_list<HWND> windows) {
    for (HWND window : windows) {
      const auto previous = ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
      Windows()[window] = {reinterpret_cast<WNDPROC>(previous), 0};
    }
  }
  ~PaintCount() {
    for (const auto& [window, entry] : Windows())
      ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.previous));
    Windows().clear();
  }
  PaintCount(const PaintCount&) = delete;
  PaintCount& operator=(const PaintCount&) = delete;
  int Of(HWND window) const { return Windows()[window].paints; }

 private:
  struct Entry {
    WNDPROC previous;
    int paints;
  };
  static std::map<HWND, Entry>& Windows() {
    static std::map<HWND, Entry> windows;
    return windows;
  }
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Entry& entry = Windows()[window];
    if (message == WM_PAINT) ++entry.paints;
    return ::CallWindowProc(entry.previous, window, message, wParam, lParam);
  }
};

}  // namespace reviewtest
