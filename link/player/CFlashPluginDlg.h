// The animation player's main window: a Flash movie whose script asks, by
// FSCommand "GetNewData", for the live outputs of a connection instrument
// that the link brings in. The link is polled every 62 ms; what it brings is
// kept as texts in five tables of 64 channels (signal, two thresholds, scale
// minimum and maximum) and handed to the movie as its variables.
#pragma once

#include <array>
#include <functional>

#include "CColourStatusBar.h"
#include "FlashPlayerResources.h"
#include "mfc/CDialog.h"
#include "mfc/EventSinkMap.h"

class CSelectComputerNetwork;

class CFlashPluginDlg : public CDialog {
 public:
  enum { IDD = flashplayer::kMainDialog };
  enum Table { kSignal, kThreshold1, kThreshold2, kScaleMin, kScaleMax, kTables };
  static constexpr int kChannels = 64;
  static constexpr UINT_PTR kPollTimer = 1;
  static constexpr UINT kPollMs = 62;
  static constexpr COLORREF kConnectedColour = RGB(0x00, 0xCC, 0x99);
  static constexpr COLORREF kDisconnectedColour = RGB(0xCC, 0x00, 0x00);

  // commandLine: the whole text after the program's name (a movie path).
  // network: where "Connect to PC" looks for computers (null: the local
  // network).
  explicit CFlashPluginDlg(CString commandLine = CString(), CSelectComputerNetwork* network = nullptr,
                           CWnd* parent = nullptr);

  // The settings file, empty when the data root is unknown.
  static CString SettingsFile();

  bool Connected() const { return connected_; }
  bool Receiving() const { return receiving_; }
  const CString& Entry(Table table, int channel) const { return tables_[table][channel]; }
  const CString& Movie() const { return movie_; }
  CColourStatusBar& StatusBar() { return statusBar_; }
  void SetServer(const CString& address, const CString& computer) {
    serverAddress_ = address;
    computerName_ = computer;
  }

  // Called with the window once it has started.
  void SetInitialised(std::function<void(HWND)> initialised) { initialised_ = std::move(initialised); }

  // The movie's call (the Flash control's FSCommand event).
  void OnFSCommand(LPCTSTR command, LPCTSTR arguments);
  void Connect();
  void Disconnect();
  // One poll of the link (the body of timer 1).
  void Poll();
  bool LoadMovie(const CString& path);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}

  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnLoadFlash();
  afx_msg void OnConnectToPc();
  afx_msg void OnDisconnectCommand();
  afx_msg void OnExit();
  afx_msg void OnAbout();
  afx_msg void OnAlwaysOnTop();
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  void ResetTables();
  void SetVariable(LPCTSTR name, LPCTSTR value);
  // The channel's five variables: signal, thresholds, scale.
  void SendChannel(int channel);
  void ShowStatus(const CString& text, COLORREF colour);
  void ReadSettings();
  void SaveSettings();
  // Creates the settings file when missing; false when there is none.
  bool EnsureSettingsFile();
  void ApplyTopmost();
  void LayOut(int cx, int cy);

  CString commandLine_;
  CSelectComputerNetwork* network_;
  CColourStatusBar statusBar_;
  bool connected_ = false;
  bool receiving_ = false;
  int32_t clientId_ = 0;
  int32_t sessionMode_ = 0;
  int32_t sessionState_ = 0;
  uint16_t port_ = 1000;
  CString serverAddress_ = u"127.0.0.1";
  CString computerName_ = u"Local PC";
  CString movie_;
  std::array<std::array<CString, kChannels>, kTables> tables_;
  bool layoutReady_ = false;
  bool alwaysOnTop_ = true;
  RECT saved_{-9999, -9999, 0, 0};
  UINT_PTR timer_ = 0;
  std::function<void(HWND)> initialised_;
};
