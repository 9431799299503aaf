// The designer's main window: a dialog that runs modally for the whole run
// and is never seen. It does the start-up steps, and with a screen on the
// command line copies the screen to the working copy and opens the canvas,
// keeping for it the names and texts of the screen; the canvas's close
// request runs the exit steps and ends the program.
#pragma once

#include "designer/DesignerCommandLine.h"
#include "mfc/CDialog.h"

class CEditor;

class CPanelsmithDlg : public CDialog {
 public:
  enum { IDD = 102 };
  static constexpr LPCTSTR kNewScreenName = u"QZREmptyScreen.emp";

  explicit CPanelsmithDlg(const CString& commandLine, CWnd* parent = nullptr);
  ~CPanelsmithDlg() override;

  // Template 102: an empty dialog; its controls take no part in a run.
  static void RegisterTemplate();

  BOOL OnInitDialog() override;

  // Creates the canvas for the screen and shows it, the main window then
  // disabled; false (no canvas) when the channel set cannot be read or the
  // frame not made.
  bool OpenCanvas(bool newScreen);

  // Read by the canvas.
  bool exchangeFileMode = false;
  CString channelSetFile;
  CString screenFile;
  CString screenDescription;
  CString screenCategory;
  bool newScreenPending = false;

  CEditor* Canvas() const { return m_canvas; }
  // The run is over: the exit steps ran, or a step of the run ended it.
  bool HasEnded() const { return m_bEnded; }
  // The canvas is gone (its window destroyed).
  void ForgetCanvas() { m_canvas = nullptr; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Start-up steps of every run; false when another designer runs.
  bool RunStartUp();
  void RunOpenAndSave();
  // Copies the template or the screen over the working copy.
  bool MakeWorkingCopy(bool newScreen, const CString& screenPath);
  void RunExitSteps();
  void Warn(const CString& text);
  // Ends the main window, and with it the program.
  void EndRun(int result);

  DesignerCommandLine m_commandLine;
  CEditor* m_canvas = nullptr;
  bool m_bEnded = false;
};
