// The launcher, Focusline's main window: a maximised dialog with a
// background picture and six owner-drawn buttons that lead to every road of
// the program. Before it shows itself it prepares the data root, the client
// database, the calibration file, both settings files and the program
// options; its exit backs up the client database and cleans up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "com/Dispatch.h"
#include "datafiles/CPictureHolder.h"
#include "mfc/CDialog.h"
#include "session/CNiceButton.h"
#include "win32/Registry.h"
#include "win32/Thread.h"

struct SessionNeeds;
class CWarningDlg;
class CRecSettings;
namespace FMOD {
class Sound;
class System;
}  // namespace FMOD

class CFocuslineDlg : public CDialog {
 public:
  enum { IDD = 2001 };
  enum ControlId {
    kQuickStartButton = 1016,
    kOpenDisplayButton = 4340,
    kScriptButton = 1015,
    kDatabaseButton = 1013,
    kDownloadOptionsButton = 1014,
    kExitButton = 1019,
    kMeasuringLabel = 4257,
  };
  enum CommandId {
    kExitCommand = 32771,
    kHelpContentsCommand = 32773,
    kAboutCommand = 32774,
    kRecorderCardCommand = 32965,
    kDatabaseCommand = 32966,
    kOpenDisplayCommand = 32989,
    kScriptCommand = 32990,
    kFavouritesEditorCommand = 33041,
    kQuickStartCommand = 33042,
    kLabelsCommand = 33053,
    kCategoryEditorCommand = 33099,
    kEventTypesCommand = 33107,
    kPreferencesCommand = 33223,
    kTutorialsCommand = 33248,
    kUpdatesCommand = 33249,
    kStorageEditorCommand = 33250,
    kWearableDownloadCommand = 33261,
  };
  static constexpr UINT kMenuId = 1007;
  static constexpr UINT kIconId = 1005;
  // The program's busy cursor, shown while the exit backs up and cleans.
  static constexpr UINT kBusyCursorId = 3049;
  static constexpr UINT kButtonBitmapId = 3122;
  // A worker of the launcher has finished (lParam 1).
  static constexpr UINT kWorkerFinishedMessage = 32790;
  static constexpr UINT kStartupTimerPeriod = 150;
  // The About item the launcher adds to its system menu; the ids up to
  // kLastAboutSystemCommand are taken as the same item.
  static constexpr UINT kAboutSystemCommand = 256;
  static constexpr UINT kLastAboutSystemCommand = 271;

  CFocuslineDlg(LPCTSTR commandLine, CWnd* pParent);
  ~CFocuslineDlg() override;


  // Services for the session roads and the session window.
  static bool IsSuiteEditorRunning();
  int ReadRegistryString(HKEY root, LPCTSTR subKey, LPCTSTR valueName, CString& text);
  // A new array with a new reference on each camera; the caller owns both.
  int GetSessionCameras(IDispatch**& cameras) const;
  void SetSessionCameras(IDispatch* const* cameras, int count);
  void MinimiseForSession();
  void CloseBloodPressureUnit() const;
  static int MapCardProtocol(int cardProtocol);
  static int MapFamilyToProtocol(int family);

  // The six buttons shown or hidden together.
  void ShowLauncherButtons(bool show);
  // The column of buttons at the right of the client area.
  void LayOutButtons();

  // The only way the launcher ends after it started.
  void ExitLauncher();
  static void DeleteTempCameraFiles();

  // Runs a worker of the launcher's script checks; it posts
  // kWorkerFinishedMessage as its last act.
  bool StartWorker(LPTHREAD_START_ROUTINE routine);
  // The current script's media checked on the worker behind the wait box;
  // false (after text 2341) when no worker could start, else checked holds
  // the check's answer. Its findings are in g_SessionMediaNeeds.
  bool CheckScriptBehindWait(bool& checked);

  // ---- The session roads and the session window they open ----
  // Creates and shows the session window (mode 0 live, 1 replay, 2
  // review) and disables the launcher; false after the window failed.
  bool OpenSessionWindow(bool openDisplay, int mode, int cameras, bool needsDvd, bool dvdZoom, bool hasVideo);
  // The session window has gone (or could not be made): the launcher comes
  // back, or the next session window the closed one asked for opens.
  void OnSessionWindowClosed();
  // Leads the user through the start dialogs of an open-display or a
  // script session, checks the needs, brings the devices up and opens the
  // session window.
  void StartSessionFromLauncher(bool openDisplay);
  std::array<CString, 5> m_strScreenNames;
  // Starts a live session from a favourite: the client and the favourite
  // chosen (only the client with a single favourite or one named on the
  // command line), then the same needs, devices and session window.
  void RunQuickStart();
  // Empties the session event lists a new session starts without.
  static void ClearSessionEventStore();
  static constexpr UINT kSessionWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  static constexpr UINT kReleaseTimerPeriod = 100;
  HWND m_hSessionWindow = nullptr;
  bool m_bOpenDisplaySession = false;
  // Set by the session window before it closes when another run of the
  // same session follows: 0 live, 1 replay, 2 review.
  bool m_bRestartRequested = false;
  int m_nRestartMode = 0;
  // What the session's screens need, kept for restarts.
  int m_nSessionCameraNeed = 0;
  // The capture devices the camera preview chose, one per camera, as the
  // media player opens them.
  std::vector<std::u16string> m_selectedCameraDevices;
  bool m_bSessionNeedsDvd = false;
  bool m_bSessionDvdZoom = false;
  bool m_bSessionHasVideo = false;
  bool m_bSessionNeedsAudioCd = false;
  bool m_bSessionNeedsSyncSensor = false;
  bool m_bSessionWarnsDefaultAudio = false;
  // Whether the release timer runs (its id is 0, see m_nReleaseTimer).
  bool m_bReleaseTimerStarted = false;

  CString m_strWearableSessionsFolder;
  bool m_bBloodPressureUnitOpen = false;
  CWnd* m_pSessionWindow = nullptr;
  CWarningDlg* m_pWaitDialog = nullptr;
  // The sound system and the sound the session roads leave with the
  // launcher; it releases them when it goes.
  FMOD::System* m_pSoundSystem = nullptr;
  FMOD::Sound* m_pSound = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  // Relays the balance platform's traffic while one is connected.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void TakeBackSessionWindow();

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnExit();
  afx_msg void OnStartOpenDisplaySession();
  afx_msg void OnStartScriptSession();
  afx_msg void OnQuickStart();
  afx_msg void OnLauncherDatabase();
  afx_msg void OnRecorderCard();
  afx_msg void OnDownloadOptions();
  afx_msg void OnWearableDownload();
  // The content library's description and category editor; its screens
  // view starts with no channel set chosen.
  afx_msg void OnCategoryEditor();
  afx_msg void OnStorageEditor();
  afx_msg void OnFavouritesEditor();
  afx_msg void OnPreferences();
  afx_msg void OnEventMarkerLabels();
  afx_msg void OnEventTypeSettings();
  afx_msg void OnHelpContents();
  afx_msg void OnTutorials();
  afx_msg void OnUpdates();
  afx_msg void OnAbout();
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnWorkerFinished(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void AddAboutToSystemMenu();
  bool PrepareDataRoot();
  void SetLanguageTexts();
  void SetButtonLook();
  bool LoadSettingsRow(uint8_t startOption);
  void OnStartupTimer();
  void OnReleaseTimer();
  bool ReconnectForLiveRestart();
  // The review screens of a review restart and what they need.
  struct ReviewScreenChoice {
    bool fromSettings = false;
    int count = 0;
    std::array<CString, 5> names;
    int cameras = 0;
    bool dvd = false;
    bool dvdZoom = false;  // a DVD instrument zooms on an action source
    bool video = false;
  };
  bool ChooseReviewRestartScreens();
  bool ReadRecordedReviewScreens(ReviewScreenChoice& choice);
  bool CheckReviewScreens(ReviewScreenChoice& choice, bool checkMedia);
  bool ChooseReviewScreens(const CRecSettings& row, ReviewScreenChoice& choice);
  // The screens a session handed back by the browser is shown on and what
  // they need; false after a message.
  bool TakeBrowserSessionScreens(int mode, ReviewScreenChoice& choice);
  // One pass of the start road's choices; false when the road ends there.
  bool ChooseSessionStart(bool openDisplay, int& mode, int& entry, SessionNeeds& needs);
  void TakeScreenNames(int count, const CString* names);
  // The quick start's favourite opened and taken in; false after its
  // message.
  bool TakeFavourite(bool& openDisplay, SessionNeeds& needs);
  bool TakeFavouriteScreens(SessionNeeds& needs);
  bool CheckFavouriteScript(SessionNeeds& needs);
  // Goes on from checked needs to the devices and the session window.
  void OpenCheckedSession(bool openDisplay, SessionNeeds& needs);
  // Quick start, open display, script, database, download options, exit.
  std::array<CNiceButton*, 6> ButtonsInColumnOrder();

  CNiceButton m_btnDownloadOptions;
  CNiceButton m_btnScript;
  CNiceButton m_btnOpenDisplay;
  CNiceButton m_btnExit;
  CNiceButton m_btnDatabase;
  CNiceButton m_btnQuickStart;
  CPictureHolder m_background;
  HICON m_hIcon = nullptr;
  IDispatch** m_pSessionCameras = nullptr;
  int m_nSessionCameraCount = 0;
  bool m_bInitialised = false;
  bool m_bDisableOnNextSize = false;
  bool m_bStartedWithFavourite = false;
  UINT_PTR m_nStartupTimer = 0;
  // The release timer's id stays 0: the session window's close starts a
  // timer with that id, which destroys the window object.
  UINT_PTR m_nReleaseTimer = 0;
  HANDLE m_hWorker = nullptr;
};
