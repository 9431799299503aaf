// The MIDI tones of one side of an instrument's sound feedback: the MIDI
// program, and either the alarm note or the key, start octave and number
// of octaves of the scale the instrument plays as its value moves. The
// choice is heard on the program's MIDI output as it is made. The caller
// fills the public members and reads them back after OK.
#pragma once

#include <cstdint>
#include <vector>

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"
#include "mfc/CSpinButtonCtrl.h"

class CToneScaleSelect : public CDialog {
 public:
  enum { IDD = 7055 };
  enum : int {
    kHintId = 8248, kProgramTitleId = 8375, kProgramListId = 8376, kModeGroupId = 8364, kAlarmId = 8357,
    kUpId = 8377, kDownId = 8378, kStartTitleId = 8381, kStartTextId = 8382, kStartSpinId = 8383,
    kKeyTitleId = 8379, kKeyListId = 8380, kOctavesTitleId = 1693, kOctavesEditId = 8384, kOctavesSpinId = 8385,
  };
  enum Mode : int { kAlarm = 0, kUp = 1, kDown = 2 };
  static constexpr int kKeys = 24;
  static constexpr int kPrograms = 104;
  static constexpr int kPreviewChannel = 1;
  static constexpr UINT_PTR kNoteTimerId = 1;
  static constexpr DWORD kHelpContext = 136;

  explicit CToneScaleSelect(CWnd* pParent = nullptr);

  int ThresholdInput = 0;
  std::uint8_t MidiProgram = 0;
  std::uint8_t LowestTone = 60;  // the alarm note, or the start octave
  std::uint8_t HighestTone = 1;  // the number of octaves
  int BooleanInput = 0;
  int Key = 0;
  int FeedbackMode = 0;

  // The notes a scale preview plays, in order: every step of the key's
  // scale through the octaves up (or down) from the start octave, ending on
  // the tonic past the last one. Notes above 127 are left out.
  static std::vector<int> ScaleNotes(int key, int mode, int startOctave, int octaves);
  // "C6" for note 60.
  static CString NoteName(int note);
  // The MIDI program of a place in the program list, and back.
  static int ProgramAt(int position) { return position < 96 ? position : position + 24; }
  static int PositionOf(int program) { return program >= 96 ? program - 24 : program; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnAlarmMode();
  afx_msg void OnUpMode() { OnScaleMode(kUp); }
  afx_msg void OnDownMode() { OnScaleMode(kDown); }
  afx_msg void OnProgramChosen();
  afx_msg void OnProgramDoubleClicked();
  afx_msg void OnKeyChosen();
  afx_msg void OnStartDelta(NMHDR* notify, LRESULT* result);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void FillPrograms();
  void FillKeys();
  void OnScaleMode(int mode);
  // The start spin's and the octave spin's ranges for the start octave in
  // a scale mode; the count is cut to what fits.
  void LimitOctaves();
  int LowestStart() const { return FeedbackMode == kDown ? 2 : 1; }
  int HighestStart() const { return FeedbackMode == kDown ? 11 : 10; }
  int MostOctaves() const { return FeedbackMode == kDown ? LowestTone - 1 : 11 - LowestTone; }
  void ApplyMode(bool preview);
  void ApplyAlarmMode();
  void ApplyScaleMode(bool preview);
  void PlayScale();
  void PlayNote(int note);
  void SilenceNote();
  void ShowStartOctave();

  CListBox m_programs;
  CComboBox m_keys;
  CSpinButtonCtrl m_startSpin;
  CSpinButtonCtrl m_octavesSpin;
  CString m_startText;
  CString m_tonicName = u"C";
  bool m_alarmLayout = false;
  int m_currentNote = -1;
  bool m_sounding = false;
  bool m_previewEnabled = false;
  int m_ticks = 0;
};
