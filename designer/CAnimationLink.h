// What drives an instrument or one of its actions (dialog 227): a data
// channel, a counter instrument, another instrument's Boolean output or a
// Boolean data channel. The dialog only chooses the kind and, for counters
// and Boolean outputs, the source instrument; the caller stores the choice
// and opens the channel selection for channel kinds itself. The movie, DVD
// and video stream instruments open it once per action, the Lissajous
// instrument to choose its plot.
#pragma once

#include <initializer_list>

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CInstrument;
class SettingsCanvas;

class CAnimationLink : public CDialog {
 public:
  enum { IDD = 227 };
  enum : int {
    kSources = 1289,
    kGroupBox = 1290,
    kKind0 = 8395,
    kKind1 = 1286,
    kKind2 = 1543,
    kKind3 = 1287,
  };
  // The kinds in the default layout; the Boolean-only layout of the switch
  // and the media instruments uses kind 1 for a Boolean data channel and
  // kind 2 for a Boolean output.
  enum Kind : int { kDataChannel = 0, kCounter = 1, kBooleanOutput = 2, kBooleanChannel = 3 };
  static constexpr DWORD kHelpContext = 102;

  // The instrument's dialog owner is the dialog's parent; the canvas gives
  // the lists and the dependency check.
  CAnimationLink(CInstrument* instrument, SettingsCanvas* canvas);

  // Set by the caller; after OK the choice. A kind of -1 counts as 0.
  int m_connectionKind = 0;
  int m_sourceId = 0;
  CString m_sourceName;
  bool m_radiosEnabled = true;
  int m_actionIndex = 0;

  BOOL OnInitDialog() override;
  // The caption of group box 1290 for an instrument type and action.
  static int GroupCaptionText(int type, int actionIndex);
  // The texts of the four radios for an instrument type; 0 for a hidden one.
  static void RadioTexts(int type, int (&texts)[4]);

 protected:
  void OnOK() override;
  afx_msg void OnKindClicked();
  afx_msg void OnSourceSelected();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  enum class Layout { kDefault, kBooleanOnly, kPlot };
  static Layout LayoutOf(int type);
  void ApplyTexts();
  void ShowSources(Kind list);
  void HideSources();
  int CheckedKind() const;
  void CheckKind(int kind);
  // The combo on "None" or on nothing.
  bool HasNoSource() const;

  CInstrument* m_instrument;
  SettingsCanvas* m_canvas;
  int m_type = 0;
  int m_entryKind = 0;
  CComboBox m_sources;
};
