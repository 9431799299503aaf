// The screen's sound manager: the instruments with a sound row, their
// sounds edited, highlighted on the screen or deleted, and the program's
// sound switch. Every change takes effect at once.
#pragma once

#include <vector>

#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CInstrument;
class CRecFeedback;
class CScreen;

class CSoundManager : public CDialog {
 public:
  enum { IDD = 8492 };
  enum : int {
    kListId = 8493,
    kListTitleId = 8494,
    kEditId = 8495,
    kHighlightId = 8496,
    kDeleteId = 8497,
    kSelectAllId = 8498,
    kSoundOnId = 8499,
  };
  // The command an instrument takes to edit its sound.
  static constexpr int kEditSoundCommand = 6006;
  // Highlight blinks the instrument: selected, then deselected, three
  // times, each state held this long, and selected at the end.
  static constexpr UINT_PTR kHighlightTimerId = 1;
  static constexpr UINT kHighlightStepMs = 100;
  static constexpr int kHighlightSteps = 6;

  CSoundManager(CScreen* screen, CWnd* parent);

  BOOL OnInitDialog() override;
  void FillList();
  // Control ids of the selected items, in list order.
  std::vector<int> SelectedIds() const;

  CListCtrl List;

  // Deletes the instrument's row of the open [Sound] table (giving the CD
  // back when it had it) and takes the sound off the instrument; the
  // designer's canvas deletes an instrument's sound through it too.
  void DeleteSound(CRecFeedback& sound, int controlId);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSoundSwitch();
  afx_msg void OnEdit();
  afx_msg void OnHighlight();
  afx_msg void OnDelete();
  afx_msg void OnSelectAll();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateButtons();
  void ShowSoundSwitch();
  // The instrument of the one selected item, or null when not exactly one
  // item is selected or its instrument is gone.
  CInstrument* SingleSelectedInstrument() const;
  bool ConfirmDelete();

  CScreen* m_screen;
  CButton m_soundOn;
  // The blinking instrument's control id and the steps it has taken; the
  // steps run from the dialog's timer so that the session's own timers on
  // this thread keep firing meanwhile.
  int m_highlightId = -1;
  int m_highlightStep = 0;
};
