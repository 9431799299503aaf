// The settings of one virtual channel that its page cannot change, listed
// read-only: one row per setting, its name and its value, chosen by the
// channel's algorithm from the channel's settings block. The opener copies
// the block in, names the algorithm and how the channel is tied (the
// editor's connection code, or 7 for coherence and the four-band
// algorithms), and runs it; nothing comes back.
#pragma once

#include <utility>
#include <vector>

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"
#include "datafiles/TVirtChannelSettings.h"

class CNonEditableSettings : public CDialog {
 public:
  enum { IDD = 3194 };
  enum : int { kList = 4612, kHint = 1132 };
  // How the channel is tied: a constant second input of a band table or
  // statistics (2), a filter bank or a comparator under a settings
  // instrument (6, 9), statistics fed by a constant (8), coherence and the
  // four-band algorithms (7).
  enum : short { kConstantInput = 2, kFilterBankInstrument = 6, kSeconds = 7, kStatisticsInput = 8,
                 kComparatorInstrument = 9 };

  explicit CNonEditableSettings(CWnd* parent);

  TVirtChannelSettings m_settings = NewVirtChannelSettings();
  int m_nAlgorithm = 0;
  short m_nDisplayMode = 0;

  using SettingRow = std::pair<CString, CString>;  // name, value
  // The rows listed for a block of the algorithm, shown as displayMode says.
  static std::vector<SettingRow> SettingRows(const TVirtChannelSettings& block, int algorithm, short displayMode);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillSettingsList();

  CListCtrl m_list;
};
