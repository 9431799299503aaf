// The content library editor's tests share a data root with three screens
// of the current channel set, and a way to run the editor with its message
// boxes and folder choices answered.
#pragma once

#include "BrowserTest.h"
#include "ScreenFixtures.h"
#include "datafiles/FileInfoReaders.h"
#include "dialogs/CWarningDlg.h"
#include "library/CCategoryEditor.h"

namespace browsertest {

using Editor = CCategoryEditor;

class ContentLibrary : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 0);
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    MakeScreen("b.scr", _T("Beta"), _T("Relax"), 45002.0);
    MakeScreen("a.scr", _T("Alpha"), _T("Train"), 45001.0);
    MakeScreen("c.scr", _T("Gamma"), _T("Assess"), 45003.0);
    responder.OnDialog(CWarningDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  }

  // A screen of the channel set whose information row and block agree.
  static void MakeScreen(const char* file, const TCHAR* description, const TCHAR* category, double date) {
    CString row;
    row.Format(_T("INSERT INTO ScreenInfo (Description, Category, ChannelSet) VALUES ('%s', '%s', 'set.chs')"),
               description, category);
    reviewtest::MakeScreen({file, description, category, 0, {row.GetString()}}, date);
  }

  // Runs the editor in the mode, keeping its message boxes (all answered
  // with OK); drive works it, then it is closed.
  void RunEditor(int mode, const std::function<void(HWND)>& drive) {
    Editor editor(mode, nullptr);
    responder.OnDialog(Editor::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      Click(hwnd, Editor::kClose);
      return std::nullopt;
    }, 1);
    AnsweringBoxes([&] { editor.DoModal(); });
  }

  // Runs work with message boxes answered OK and kept, and the folder
  // browser answered from folderChoices.
  void AnsweringBoxes(const std::function<void()>& work) {
    boxes.clear();
    const win32::ModalResponder scripted = win32::SetModalResponder(nullptr);
    win32::SetModalResponder([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
      if (request.templateName == win32::kBrowseForFolderName) return ChooseFolder(request);
      if (request.kind != win32::ModalKind::MessageBox) return scripted(request);
      boxes.push_back(request.text);
      return IDOK;
    });
    work();
    win32::SetModalResponder(scripted);
  }

  static TScreenFileInfo ScreenInfo(const char* file) {
    TScreenFileInfo info;
    EXPECT_TRUE(ReadScreenFileInfo(info, sessiontest::SuitePath(Root() / "Screens" / "set" / file), true)) << file;
    return info;
  }
};

}  // namespace browsertest
