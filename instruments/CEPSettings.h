// The evoked-potential instrument's settings dialog: per slot the stimulus
// type, its sound and its pictures, the focus picture, the onset delay and
// whether the stimulus window starts in full screen. It edits a copy of the
// settings, checks them against the stimulus intervals the instrument took
// from its channel, and writes them back into the instrument on OK.
#pragma once

#include "datafiles/CNumEdit.h"
#include "instruments/CEPInstrument.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"

class CEPSettings : public CDialog {
 public:
  enum { IDD = 7043 };
  // The items of one slot's row.
  struct SlotItems {
    int typeList, audioButton, pictureButton, picture1, picture2, pictureDuration, visualOption, audioDuration,
        audioType, toneOrWave;
  };
  static const SlotItems kSlotItems[kEPSlots];
  enum : int {
    kIdLabel = 8485, kDelay = 8164, kDelayLabel = 8163, kFocusButton = 8138, kFullScreen = 8137, kPairASame = 8117,
    kPairBSame = 8144, kFocusLabel = 8136, kGroupA = 8110, kGroupB = 8111, kFrameA1 = 8112, kFrameA2 = 8113,
    kFrameB1 = 8139, kFrameB2 = 8140,
  };
  static constexpr DWORD kHelpContext = 99;
  static constexpr float kMinDelay = 5.0f, kMaxDelay = 30.0f;

  CEPSettings(int protocolType, CEPInstrument* instrument);

  static CString AudioTypeName(int type);

  // The working copy; OK writes it back into the instrument.
  EPSettings m_work;
  // The answer to go on without the synchronisation device, handed to and
  // taken back from each audio stimulus dialog.
  bool m_useDefaultDevice = false;

  void OnStimTypeChanged(int slot);
  void OnPairSame(int pair);
  void EditAudioStim(int slot);
  void EditVisualStim(int slot);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSelectFocusPicture();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  void InitLabels();
  void ShowSlotTexts(int slot);
  void UpdateStimButtons(int slot);
  bool PairChecked(int pair) const;
  // The pair box of a second slot is checked: it repeats the first slot.
  bool RepeatsFirst(int slot) const;
  bool Refuse(const CString& text);
  // The first failing check's message, or empty when OK may write back.
  CString FirstFailure();
  void WriteBack();

  int m_protocolType;
  CEPInstrument* m_instrument;
  CNumEdit m_delay;
};
