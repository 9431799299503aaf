// The sensor connection check the session start runs once the devices are
// open: for every input of the channel set it compares the sensor the set
// expects with what the encoders report (whether one is connected and, for
// protocols that identify sensors, which), and lists sensors on inputs the
// set does not use. When all is right it closes itself before it is seen.
// Otherwise the user reconnects and scans again (Repeat), gives constants
// for missing sensors (double click), changes the expected type of some EEG
// and EMG inputs (saved into the channel-set file on request) and confirms
// or cancels the start. OK rebuilds the table of replaced inputs.
#pragma once

#include <cstdint>

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"

class CADODatabase;
class CRecPhysChan;
class CRecSensor;

class CPhysChannelConfig : public CDialog {
 public:
  enum { IDD = 3041 };
  enum : int { kHeaderId = 8248, kListId = 4153, kNoticeId = 4344, kChangeId = 4201, kRepeatId = 4035 };
  // The low 16 bits of a row's item value; the high 16 its sensor type.
  enum RowState : int { kMissing = 0, kDetected = 1, kExtra = 2 };
  // What a fill leaves the dialog to do.
  enum FillResult : int { kStayOpen = 0, kAllRight = 1, kCancelStart = 2 };
  enum Column : int { kInputColumn, kDescriptionColumn, kExpectedColumn, kWrongColumn, kValueColumn, kEmulateColumn };
  static constexpr float kPlatformValue = 1.0f;
  static constexpr int kPlatformRate = 128;

  explicit CPhysChannelConfig(CWnd* pParent = nullptr);

  // The session start's balance platform: whether the set uses it and
  // whether it answered. Set before DoModal.
  bool m_bBalancePlatformUsed = false;
  bool m_bBalancePlatformPresent = false;
  // Set when the last channel of the audio-video synchronisation sensor
  // has its sensor; read after OK.
  bool m_bAVSyncDetected = false;

  int FillChannelList();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnItemChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnDoubleClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnRepeat();
  afx_msg void OnChangeSensorType();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillChannelRows(CRecPhysChan& channels, CRecSensor& sensors, const uint32_t* detected);
  bool AddExtraRows(const uint32_t* detected, CString& lines);
  bool OkChecksPass(int protocolRates[10]);
  bool ConfirmWrongSensor(int row);
  void RebuildReplacedInputs(const int protocolRates[10]);
  void SaveSensorTypes();
  bool StoreSensorTypes();
  int InputIndexOf(int row) const;
  int EncoderOf(int row) const;
  int StateOf(int row) const { return int(m_list.GetItemData(row) & 0xFFFF); }
  int TypeOf(int row) const { return int(m_list.GetItemData(row) >> 16); }
  bool IdentifiesSensors() const;
  void Warn(const CString& text);

  CListCtrl m_list;
  CString m_strHeader;
  bool m_bSensorTypesChanged = false;
  int16_t m_nProtocolId = 0;
  int m_nChannelRows = 0;
};
