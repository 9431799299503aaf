// The calibration wizard "Sensor Calibration and Zeroing": every input of
// the live encoders in a tree with its stored record and state icon; a
// zeroing or calibration runs the scheme of the input's sensor step by step
// against the live samples, is logged, and the changed records are saved to
// the user's calibration database with "Apply".
//
// The object lives as long as the control: it owns the database and the
// record list that the control's query and dialog return.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "devices/live/IQZRLive.h"
#include "devices/peripherals/CCalSamples.h"
#include "devices/peripherals/CCalibrationLog.h"
#include "devices/peripherals/CChannelTreeViewCtrl.h"
#include "devices/peripherals/CQZRLocalizedNumericEdit.h"
#include "devices/peripherals/CQZRSensCalDB.h"
#include "devices/peripherals/CWizardStepNumber.h"
#include "mfc/CBitmap.h"
#include "mfc/CDialog.h"

class CQZRAPILanguageDll;

class CQZRSensCalDlg : public CDialog {
 public:
  enum { IDD = 2657 };
  static constexpr int kTreeId = 9227;
  static constexpr int kInputValueId = 9228;
  static constexpr int kSensorSerialId = 9229;
  static constexpr int kCalibrateId = 9230;
  static constexpr int kSensorTypeId = 9231;
  static constexpr int kEncoderSerialId = 9232;
  static constexpr int kPhysicalId = 9233;
  static constexpr int kUnitTypeId = 9234;
  static constexpr int kZeroingDateId = 9235;
  static constexpr int kCalibrationDateId = 9236;
  static constexpr int kReminderId = 9237;
  static constexpr int kGainId = 9238;
  static constexpr int kOffsetId = 9239;
  static constexpr int kMessageId = 9240;
  static constexpr int kUserEntryId = 9241;
  static constexpr int kUserEntryLabelId = 9242;
  static constexpr int kNextId = 9243;
  static constexpr int kDueDateId = 9245;
  static constexpr int kZeroId = 9246;
  static constexpr int kLegendId = 9247;
  static constexpr int kPictureId = 9248;
  static constexpr int kApplyId = 9249;
  static constexpr int kCloseId = 9250;
  static constexpr UINT_PTR kValueTimer = 1002;
  static constexpr UINT_PTR kDrainTimer = 1003;
  static constexpr UINT kAboutCommand = 0x8000;
  enum RunMode { kIdle = 0, kCalibrating = 1, kZeroing = 2 };

  CQZRSensCalDlg();
  ~CQZRSensCalDlg() override;

  CQZRSensCalDB& Database() { return db_; }
  CQZRSensCalDBChannels& Records() { return records_; }
  // Texts come from the language library first.
  void SetLanguage(const CQZRAPILanguageDll* language);
  void SetLive(IQZRLive* live) { live_ = live; }
  void SetLogFilePath(std::u16string path) { logFilePath_ = std::move(path); }
  const std::u16string& LogFilePath() const { return logFilePath_; }

  // The live enumeration into the record list, without a window: 22539,
  // 22547 or 22549.
  UINT RebuildRecords(IQZRLive* live);
  // Runs the wizard modally over `owner`: 1 once the user closed it, another
  // value when it could not be made.
  INT_PTR RunModal(HWND owner);

  RunMode Mode() const { return mode_; }
  int StepIndex() const { return stepIndex_; }
  bool Modified() const { return modified_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg void OnClose();
  afx_msg void OnSelChanging(NMHDR* header, LRESULT* result);
  afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnLegend();
  afx_msg void OnApply();
  afx_msg void OnCalibrate();
  afx_msg void OnZero();
  afx_msg void OnCloseButton();
  afx_msg void OnNext();
  DECLARE_MESSAGE_MAP()

 private:
  struct Texts {
    CString channel, encoder, next, userEntry, range, invalidEntry, finish, failedCaption;
    CString calibrateCancel, calibrate, zeroCancel, zero;
  };

  bool LoadTexts();
  CString Text(UINT number) const;
  void SaveChannelValues();
  void RestoreChannelValues();
  void ComputeGeometry();
  DATE Now() const;

  CQZRSensCalDBChannel* Selected();
  void ShowRecord(int position);
  void ClearSelection();
  void ShowField(int id, const CString& text);
  // Stores what the user typed into `record`: a field still showing what
  // ShowRecord put there (the value, or "---") stores nothing. Answers
  // whether the record changed.
  bool StoreFields(CQZRSensCalDBChannel& record);
  std::optional<std::u16string> TypedSerial();
  std::optional<int32_t> TypedReminder();
  void RefreshItem(int position, const CQZRSensCalDBChannel& record);
  void UpdateButtons();
  void RefreshPanel();
  void ShowPanel(bool running);

  void StartRun(RunMode mode);
  // Answers false when the run ended on the way.
  bool GoToStep(int step);
  void FinishRun();
  void EndRun(bool success);
  CQZRSensCalDBSchemeStep* CurrentStep();
  bool Close();

  const CQZRAPILanguageDll* language_ = nullptr;
  CComPtr<IQZRLive> live_;
  std::u16string logFilePath_;
  CQZRSensCalDB db_;
  CQZRSensCalDBChannels records_;
  int selected_ = -1;
  LONG selectedChannel_ = -1;
  RunMode mode_ = kIdle;
  CQZRSensCalDBScheme scheme_;
  int stepIndex_ = 0;
  int lastStepIndex_ = 0;
  DWORD stepStart_ = 0;
  CQZRSensCalDBChannel working_;
  CCalSamples input_;
  std::vector<float> savedScales_;
  std::vector<float> savedOffsets_;
  bool modified_ = false;
  CCalibrationLog log_;
  RECT compactWindow_{};
  RECT expandedWindow_{};
  RECT fullMessage_{};
  RECT reducedMessage_{};
  Texts texts_;
  // What ShowRecord wrote into the typed fields.
  std::map<int, CString> shown_;

  CChannelTreeViewCtrl tree_;
  CQZRLocalizedNumericEdit userEntry_;
  CQZRLocalizedNumericEdit gain_;
  CQZRLocalizedNumericEdit offset_;
  CQZRLocalizedNumericEdit inputValue_;
  CWizardStepNumber stepNumber_{stepIndex_, lastStepIndex_};
  CBitmap picture_;
};
