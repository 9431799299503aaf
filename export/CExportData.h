// The session data export: recorded data of a session written as text for
// spreadsheets and analysis programs. The user picks channels, an output
// rate, a time range and optional columns; OK replays the recording through
// the channel set from its first block, so that filters and virtual
// channels are computed again, and writes the rows of the range.
//
// The session window opens it for a fixed range of the session it shows
// (mode 4: channel data, its own session lists left alone); the client
// browser opens it in mode 0 (channel data), 1 (interval data) or 3
// (reaction times).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CStatic.h"
#include "mfc/CString.h"

class CDBChannelSet;
class ExportResampler;
class IExportSessionSource;

// One row of the channel list, carried as the row's item data.
struct TExportChannelEntry {
  int16_t channelNumber = 0;  // physical 1 to 100, virtual 101 to 500
  int16_t sensorType = -1;    // -1 for a virtual channel
  CString description;
  uint16_t rate = 0;
};

class CExportData : public CDialog {
 public:
  enum { IDD = 3026 };
  enum : int {
    kChannelList = 4039, kRateGroup = 4070, kRate2048 = 4071, kRate256 = 4074, kRate128 = 4079, kRate32 = 4075,
    kRate16 = 4608, kRate8 = 4078, kStartLabel = 4076, kEndLabel = 4077, kUseDefinedAreas = 4502,
    kRangeHint = 8173, kStartEdit = 8382, kEndEdit = 8249, kColumnsGroup = 4283, kExportHeader = 4236,
    kExportTime = 4237, kPaddingData = 4285, kExportEvents = 4282, kPaddingEvents = 4284, kAreaInOut = 4609,
    kAreaGroup = 4610, kAreaSettings = 4611,
  };
  enum : int { kModeChannelData = 0, kModeIntervals = 1, kModeReactionTime = 3, kModeFromSessionWindow = 4 };
  static constexpr uint32_t kResampleRates[6] = {2048, 256, 128, 32, 16, 8};

  CExportData(bool openDisplaySession, int mode, bool scriptCopyReady, CDBChannelSet* channelSet, CWnd* parent);
  ~CExportData() override;

  // Reads one "hh:mm:ss[.ddd]" text into the start or end of the range,
  // the fraction rounded to the block grid; false when it is no such text.
  bool ParseTimeText(CString text, bool start);
  // Parses both texts and checks the range; false after the message of
  // the first fault.
  bool ValidateTimeRange();
  // False (after the message) when the user declines an export of more than
  // 100 MB.
  bool ConfirmExportSize(int channelCount, int rate);
  // The name without its extension: cut before the first "." after the
  // last "\" unless that dot starts the name.
  static CString WithoutExtension(const CString& path);
  // A session row's date text as part of a file name: '/' and ':' become
  // '_'.
  static CString FileNameDate(CString date);
  // Adds the marks of the script in the working copy "Protocol.dat" (its
  // activities, steps and later prompts, the run's jumps followed) to the
  // session's event list.
  void AddScriptMarks();
  // Gives the unlabelled events of the session's events file their
  // type's default label, as the export showed them; the session's event
  // list is empty afterwards.
  void StoreDefaultEventLabels(const CString& eventsPath);
  // Applies the recorded setting changes of the session's list to the set,
  // in their order (a block before its value): the set then carries each
  // channel's last settings.
  static void SettleRecordedChanges(CDBChannelSet& channelSet);
  // Hands the computations the session's blood pressure readings, only when
  // the current channel set has a blood-pressure channel and the session
  // recorded some; an empty hand-over first in any case.
  static void LoadBloodPressure(HWND owner, const CString& folder);

  // Set by the caller before DoModal.
  double m_dSessionDuration = 0.0;
  double m_dStartTime = 0.0;
  double m_dEndTime = 0.0;
  bool m_bFixedRange = false;
  // The range as the edits show it ("hh:mm:ss.dddd").
  CString m_strStartTime;
  CString m_strEndTime;

  // Written by the export.
  CString m_strOutputPath;
  int m_nOutputRate = 0;
  bool m_bEventLabelsFilled = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnItemChangedChannels(NMHDR* notify, LRESULT* result);
  afx_msg void OnColumnClickChannels(NMHDR* notify, LRESULT* result);
  afx_msg void OnExportEvents();
  afx_msg void OnUseDefinedAreas();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void PrepareControls();
  void PrepareSessionLists();
  void SetModeTexts();
  bool FillChannelList();
  bool ReadChannelRows();
  void ShowEntries();
  void OfferRatesUpTo(uint32_t rate);
  void EnableRates(bool enable);
  void SortChannelList(int column);
  void ShowControl(int id, bool show);
  void ClearSessionLists() const;

  // The export run and the channel text export.
  bool RunExport();
  bool ExportChannelText(int channelCount);
  bool Checked(int id) const;
  CString HeaderText() const;
  bool AskRms(bool& answered, bool& answer, int sensorType, int number);
  // Several sessions chosen in the browser, exported one after another.
  enum class SessionOutcome { kExported, kPassedOver, kSkipped, kStop };
  bool ExportSessions(int channelCount);
  SessionOutcome ExportStoredSession(int i, const CString& basePath, int channelCount, bool& firstConnection);
  SessionOutcome ConnectStoredSession(const CString& folder, bool& firstConnection, const CString& date);
  void InspectSessionEvents(bool settingChanges);
  double SelectedSessionsDuration() const;
  class ChannelTextRun;
  friend class ChannelTextRun;

  CDBChannelSet* m_pChannelSet;
  int m_nSessionBlockRate = 0;
  CWnd* m_pOwnerWnd = nullptr;
  // The browser that chose the sessions; none from the session window.
  IExportSessionSource* m_pSessionSource = nullptr;
  int m_nSessionCount = 1;
  std::vector<std::unique_ptr<TExportChannelEntry>> m_entries;
  CString m_strSessionDuration;
  bool m_bOpenDisplaySession;
  bool m_bScriptCopyReady;
  int m_nExportMode;
  CListCtrl m_lstChannels;
  CStatic m_stcRangeHint;
  int m_nResampleIndex = 0;
  int m_nAreaType = 0;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;
  uint32_t m_nMaxSelectedRate = 0;
  bool m_bFromSessionWindow = false;
  bool m_bHasAreaMarkers = false;
  uint8_t m_nEncoderId = 0;
};
