// The application object: one per program, the CWinThread of its
// user-interface thread. A program defines one (usually a global) and its
// main() calls AfxWinMain, which runs InitInstance and then, when that
// answers TRUE, the message loop.
#pragma once

#include "mfc/CString.h"
#include "mfc/CWinThread.h"

class CWinApp : public CWinThread {
 public:
  // The application of the process; made on the thread that becomes its
  // user-interface thread.
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  // How AfxMessageBox shows its box: owned by the active window (or the
  // main window), captioned with the application's name, with an icon
  // chosen from the buttons when none is given.
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  // Keeps the settings below HKEY_CURRENT_USER\Software\<key>\<program
  // name>, one subkey per section. Without a key the profile calls answer
  // their defaults and write nothing.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszExeName = nullptr;
  LPCTSTR m_pszHelpFilePath = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  friend int AFXAPI AfxWinMain(HINSTANCE, HINSTANCE, LPTSTR, int);
  CString m_strAppName;
  CString m_strCmdLine;
  CString m_strRegistryKey;
  CString m_strProfileName;

  // The section's key, created when create is set; nullptr when there is
  // no registry key or the section cannot be opened.
  HKEY SectionKey(LPCTSTR lpszSection, bool create) const;
};

CWinApp* AFXAPI AfxGetApp();
LPCTSTR AFXAPI AfxGetAppName();
// The main window of the calling thread (of the application on threads
// without a CWinThread).
CWnd* AFXAPI AfxGetMainWnd();
HINSTANCE AFXAPI AfxGetInstanceHandle();
// Where resources are loaded from (the language library once loaded).
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);

// Lets dialogs hold ActiveX controls. The controls of our COM layer can be
// placed on any dialog from the start, so this has nothing left to do; the
// programs call it as they always have.
inline void AFXAPI AfxEnableControlContainer() {}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is string resource nIDPrompt.
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// The program's run: InitInstance, then Run when it answered TRUE (else
// ExitInstance); answers the exit code.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
