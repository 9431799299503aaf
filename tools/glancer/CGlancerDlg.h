// The quick scan program's main dialog: the connection to one encoder (or a
// played-back session file) through the live encoder control, its
// properties, the live table of up to ten channels, the channels' plot
// windows, the impedance window and the recording of channels to text files.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "CImpChckDlg.h"
#include "CPlotChanDlg.h"
#include "ChannelRecording.h"
#include "devices/live/IQZRLive.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"

class CGlancerDlg : public CDialog {
 public:
  enum { IDD = 102 };
  enum : int {
    kConnectionType = 1001, kVersion = 1002, kChooseSession = 1003, kStatus = 1004, kEncoderType = 1005,
    kSerialNumber = 1006, kEncoderId = 1007, kFirmware = 1008, kHardware = 1009, kProtocol = 1010,
    kEncoderState = 1011, kEncoderTime = 1012, kBatteryVolt = 1013, kBatteryPct = 1014, kErrorCount = 1015,
    kForceChannels = 1056, kResetStatistics = 1072, kAutoZero = 1089, kPlaybackPosition = 1119,
    kPlaybackMode = 1121, kPlaybackSpeed = 1122, kBufferingTime = 1123, kUnits = 1124, kRecordName = 1125,
    kRefreshTime = 1126, kResetOffsets = 1127, kRedrawTable = 1128, kChooseRecordFolder = 1129,
    kFirstRecordButton = 1133, kConnect = 1143, kRecord = 1144, kTable = 1149,
    kToggleConnection = 1000, kImpedanceCommand = 1120, kAboutCommand = 1126,
  };
  static constexpr int kSlots = 10;
  static constexpr int kReadBufferSize = 32768;
  static constexpr UINT_PTR kLiveTimer = 0;
  static constexpr UINT kAboutSysCommand = 16;
  // The show buttons of slots 0 to 9.
  static constexpr int kShowButtons[kSlots] = {1063, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098};

  // Makes the live encoder control; the program creates QZRLive by class
  // id, tests hand in their own. Null when it cannot be made.
  using LiveFactory = std::function<IQZRLive*()>;
  // The local time of a recording's start.
  using Clock = std::function<SYSTEMTIME()>;

  explicit CGlancerDlg(CWnd* parent = nullptr, LiveFactory factory = nullptr, Clock clock = nullptr);
  ~CGlancerDlg() override;

  bool Connect();
  bool Disconnect();
  void ResetStatistics();
  void ApplyUnitSelection();
  void OnLiveTimer();
  // The control's thread messages; the others pass untouched.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // For tests and the plot windows.
  bool IsConnected() const { return connected_; }
  CPlotChanDlg& Plot(int slot) { return plots_[static_cast<size_t>(slot)]; }
  CImpChckDlg& Impedance() { return impedance_; }
  int ChannelCount() const { return channelCount_; }
  float BufferLength(int slot) const { return bufferLength_[static_cast<size_t>(slot)]; }
  unsigned TimerPeriod() const { return timerPeriod_; }
  int ErrorCount() const { return errorCount_; }
  bool ResetPending() const { return pendingReset_; }
  bool IsRecording() const { return recording_; }
  const CString& WorkingFolder() const { return workingFolder_; }
  CString TableText(int row, int column);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnConnectToggle();
  afx_msg void OnToggleConnection();
  afx_msg void OnRecordToggle();
  afx_msg void OnShowPlot(UINT nID);
  afx_msg void OnImpedanceCommand();
  afx_msg void OnAbout();
  afx_msg void OnUnitsChange();
  afx_msg void OnRefreshChange();
  afx_msg void OnResetStatisticsButton();
  afx_msg void OnForceChannels();
  afx_msg void OnAutoZero();
  afx_msg void OnResetOffsets();
  afx_msg void OnRedrawTable();
  afx_msg void ChooseSessionFile();
  afx_msg void ChooseRecordFolder();
  DECLARE_MESSAGE_MAP()

 private:
  // Start.
  void CreateLiveControl();
  void LoadSettings();
  void SaveSettings();
  void SetUpTable(bool connected);
  void SetColumnWidths();
  // Connection.
  void ShowEncoderProperties();
  void ApplyPlaybackSettings();
  void ShowPlaybackPosition();
  void SetUpChannel(int k);
  void ApplyUnit(int k);
  void StartLiveTimer();
  void ApplyForceChannels();
  void ApplyAutoZero();
  void ClearConnectionTexts();
  void CloseWindowSequence();
  void ShowComError(const CString& description);
  // Live timer.
  void ShowEncoderFields();
  void ServeChannel(int k);
  long ReadBlock(int k);
  void ShowBufferStatistics(int k);
  void ServeActivity(int k, long count);
  void OnSensorStateChange(int k);
  void OnDataProblem(UINT message, WPARAM wParam);
  // Recording.
  void StartRecording();
  void StopRecording();
  void RecordBlock(int k, const float* samples, long count);
  // Placement.
  void DockPlotWindows(bool active);
  void RestorePlotWindows();
  void PlaySoundFile(const CString& path, bool defaultWhenMissing);

  CString Text(int id) const;
  int Selection(int id) const;
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void SetCell(int row, int k, const CString& text);
  void SetCell(int row, int k, LPCTSTR format, double value);
  CButton* RecordButton(int k) { return &recordButtons_[static_cast<size_t>(k)]; }

  LiveFactory factory_;
  Clock clock_;
  std::array<CPlotChanDlg, kSlots> plots_;
  CImpChckDlg impedance_;
  CListCtrl table_;
  // Held as buttons of their own from the start on, so every use reaches
  // the same control object.
  std::array<CButton, kSlots> recordButtons_;

  bool connected_ = false;
  LONG encoder_ = -1;
  int channelCount_ = 0;
  int columns_ = 11;
  int buffering_ = 1;
  float refresh_ = 0.1f;
  float tickRate_ = 1.0f;
  int errorCount_ = 0;
  bool pendingReset_ = false;
  int pendingCountdown_ = 0;
  unsigned timerPeriod_ = 0;

  std::array<float, kSlots> rate_{};
  std::array<float, kSlots> bufferLength_{};
  std::array<std::vector<double>, kSlots> analysis_;
  std::array<int, kSlots> writeIndex_{};
  std::array<float, kSlots> maxRms_{};
  std::array<float, kSlots> maxP2P_{};
  std::array<CString, kSlots> valueFormat_, meanFormat_, unitText_;
  std::array<glancer::RecordFile, kSlots> records_;
  std::vector<float> readBuffer_;
  bool recording_ = false;

  CString workingFolder_, errorSound_, xyloSound_;
  bool placed_ = false;
  std::array<RECT, kSlots> remembered_{};
};
