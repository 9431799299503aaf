// The MIDI splitter's settings (dialog 235): the MIDI file, looping, and
// for each of the ten inputs the instrument that drives it and the voices
// of the file it inhibits (a voice belongs to one input at most, an input
// holds ten at most). The whole file and an input's voices can be heard
// through the splitter's own MIDI player. OK writes the voices of every
// input into the screen's [SplitterInputs] at once.
#pragma once

#include <vector>

#include "designer/settings/SplitterValues.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"
#include "mfc/CListCtrl.h"

class CCQZMidiforge;
class CInstrument;
class SettingsCanvas;
struct NMHDR;

class CSplitterSettings : public CDialog {
 public:
  enum { IDD = 235 };
  enum : int { kFilesLabel = 8325, kFiles = 1297, kPlayFile = 8187, kStopFile = 8249, kSelectFile = 1331,
               kSelectedLabel = 1332, kSelectedFile = 1333, kVoiceCount = 1299, kFreeVoices = 1322,
               kAddVoices = 8360, kRemoveVoices = 8570, kInputList = 1018, kInputVoices = 1326,
               kPlayVoices = 8276, kStopVoices = 1081, kInstrumentsLabel = 1189, kInstruments = 8200,
               kLoop = 8372, kInstrumentId = 8485 };
  static constexpr DWORD kHelpContext = 25;

  // The owner is the splitter, whose player plays the previews; the
  // canvas gives the instruments an input can take.
  CSplitterSettings(CInstrument* owner, CCQZMidiforge& player, SplitterValues& values, SettingsCanvas* canvas);

  BOOL OnInitDialog() override;
  bool FilePlaying() const { return m_filePlaying; }
  bool VoicesPlaying() const { return m_voicesPlaying; }
  // The player reached the end of the song: a running preview is over, so
  // the dialog is set as after its Stop button.
  void OnPlayerEnded();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnInputChanged(NMHDR* notice, LRESULT* result);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void FillFileList();
  void SetUpInputList();
  // Hands the chosen file to the player and lists its voices; false after
  // the player's error.
  bool LoadFile(bool withStoredInputs);
  void ReadStoredInputs();
  void ShowControlError();
  void Inform(const CString& text);
  int SelectedInput() const;
  CString HighlightedFile() const;
  CString MidiPath(const CString& name) const;
  CString VoiceName(int voice);
  std::vector<int> SelectedVoices(CListBox& list);
  void ShowInputVoices(int input);
  void StoreInputVoices(int input);
  void ReturnVoices(int input, const std::vector<int>& voices);
  void ClearAllInputs();

  void OnSelectFile();
  void OnPlayFile();
  void OnStopFile();
  void OnAddVoices();
  void OnRemoveVoices();
  void OnPlayVoices();
  void OnStopVoices();
  void OnInstrumentChosen();
  void StopPreviews();
  bool WriteSplitterInputs();

  CInstrument* m_owner;
  CCQZMidiforge& m_player;
  SplitterValues& m_values;
  SettingsCanvas* m_canvas;
  bool m_fileChosen = false;
  bool m_filePlaying = false;
  bool m_voicesPlaying = false;
  CListBox m_files;
  CListBox m_freeVoices;
  CListBox m_inputVoices;
  CListCtrl m_inputList;
  CComboBox m_instruments;
};
