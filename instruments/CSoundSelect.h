// The sound feedback of one instrument: which sound plays while its
// condition holds (the above side) and while it does not (the below side),
// and each side's options. The dialog works on a copy of the instrument's
// [Sound] row and writes, replaces or deletes the row on OK; it plays
// nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CInstrument;
class CRecFeedback;

class CSoundSelect : public CDialog {
 public:
  enum { IDD = 7053 };
  enum : int {
    kNoteId = 8248, kModeGroupId = 8348, kFileDependentId = 8349, kVolumeDependentId = 8350,
    kAboveGroupId = 8351, kAboveKindId = 8352, kAboveSettingsId = 8353,
    kBelowGroupId = 8354, kBelowKindId = 8355, kBelowSettingsId = 8356,
  };
  enum Side : int { kAbove = 0, kBelow = 1 };
  static constexpr int kFiles = 5;
  // Rows of MIDI tones one screen may hold (the sixteen MIDI channels but
  // the drums' channel).
  static constexpr int kMidiToneRows = 15;

  // The working values of one side, with the defaults of a new row.
  struct SideValues {
    int kind = 0;
    int committedKind = 0;
    std::array<CString, kFiles> files;
    int lowestTone = 60;
    int highestTone = 127;
    int feedbackMode = 0;
    int midiProgram = 0;
    int generatedTone = 0;
    int key = 0;
    int speaker = 2;
    double baseFrequency = 300.0;
    double offsetFrequency = 11.0;
    double minFrequency = 300.0;
    double maxFrequency = 400.0;
    double frequencyAtRange = 300.0;
    double frequencyAtThreshold = 400.0;
    int loop = 0;
    double loopInterval = 1.0;
    int scaleIndependent = 0;
    double rangeFromThreshold = 10.0;
    int dependency = 0;
    int alarmMode = 0;
    int volumeAtRange = 90;
    int volumeAtThreshold = 10;
  };

  CSoundSelect(CInstrument* instrument, CWnd* pParent);
  ~CSoundSelect() override;

  // Set by the opener before the dialog runs.
  int ThresholdInput = 0;
  int DualThreshold = 0;  // the condition lies between two thresholds
  int BooleanInput = 0;
  std::uint8_t SoundPresent = 0;  // out: the row exists after OK
  std::uint8_t TargetCounter = 0;
  std::uint8_t TimeAboveCounter = 0;

  std::array<SideValues, 2> Sides;
  int VolumeDependent = 0;
  int VolumeAbove = 0;
  int VolumeBelow = 100;
  int PlayToEnd = 0;
  float PlayDuration = 1.0f;

  // The kinds a side's list offers, in list order.
  std::vector<int> ListedKinds(int side) const;
  // Runs the per-kind settings of the side's current kind.
  void EditSideSettings(int side);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnFileDependent();
  afx_msg void OnVolumeDependent();
  afx_msg void OnAboveKindChanged() { OnKindChanged(kAbove); }
  afx_msg void OnBelowKindChanged() { OnKindChanged(kBelow); }
  afx_msg void OnAboveSettings() { EditSideSettings(kAbove); }
  afx_msg void OnBelowSettings() { EditSideSettings(kBelow); }
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox& KindList(int side) { return side == kAbove ? m_aboveKinds : m_belowKinds; }
  const CComboBox& KindList(int side) const { return side == kAbove ? m_aboveKinds : m_belowKinds; }
  int SettingsButton(int side) const { return side == kAbove ? kAboveSettingsId : kBelowSettingsId; }
  void FillKindLists();
  void SetSideCaptions();
  CString AboveCaption() const;
  void AddKind(int side, int kind, int position = -1);
  void RemoveKind(int side, int kind);
  bool HasKind(int side, int kind) const;
  void SelectKind(int side, int kind);
  void LoadRow(const CRecFeedback& row);
  void LoadKind(const CRecFeedback& row, int side);
  void LoadValues(const CRecFeedback& row, int side);
  void ShowBelowSide(bool show);
  void OnKindChanged(int side);
  bool CheckFiles();
  bool CheckAudioCd();
  void WriteRow(CRecFeedback& row, bool hadCd);
  void WriteSide(CRecFeedback& row, int side);
  template <class Settings>
  void GiveConditions(Settings& dialog) const;
  template <class Settings>
  void TakeVolumes(const Settings& dialog);
  int FileChooserText(int side) const;
  void EditSoundFiles(int side);
  void EditMidiTones(int side);
  void EditBinauralBeat(int side);
  void EditAudioCd(int side);
  void EditGeneratedTone(int side);
  bool MidiTonesAllowed();

  CInstrument* m_instrument;
  std::unique_ptr<CRecFeedback> m_row;
  CComboBox m_aboveKinds;
  CComboBox m_belowKinds;
  bool m_pacer = false;
  bool m_scaleIndependentAllowed = false;
  bool m_rowFound = false;
  bool m_inVolumeMode = false;
};
