// The connection instrument's settings (dialog 164): the target
// application, chosen through its description file, and for each of the
// application's actions the transfer mode and the earlier instrument that
// feeds it. A description may fix every action's mode; then only the
// instruments are chosen. Entries are kept by the row of their action.
#pragma once

#include <vector>

#include "designer/settings/ConnectionValues.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CInstrument;
struct NMHDR;

class CConnectionSettings : public CDialog {
 public:
  enum { IDD = 164 };
  enum : int { kDirections = 1743, kDirectionLabel = 1802, kRunTarget = 1477, kActions = 1779, kModes = 1771,
               kInstruments = 1780, kSelectTarget = 1785, kModeLabel = 1772, kInstrumentsLabel = 1773,
               kTarget = 1778, kInstrumentId = 8485 };
  enum Column : int { kActionColumn = 0, kDescriptionColumn = 1, kModeColumn = 2, kIdColumn = 3, kNameColumn = 4 };
  static constexpr DWORD kHelpContext = 57;

  struct Candidate {
    CInstrument* instrument;
    int controlId;
  };

  // The owner is the connection instrument: its control id bounds the
  // candidates and its screen holds them.
  CConnectionSettings(CInstrument* owner, ConnectionValues& values);

  BOOL OnInitDialog() override;
  // The actions of the target description, one row each.
  void LoadTargetActions();
  void EnableControls(bool enable);
  // The instruments that may feed an action in the mode: bar, line and
  // growing-shape graphs, scales, percentage instruments, and link
  // instruments for a Boolean action only; all made before the connection
  // instrument, and with a threshold for a Boolean action.
  void FillInstrumentList(int mode);
  bool ModesFixed() const { return m_modesFixed; }
  const std::vector<Candidate>& Candidates() const { return m_candidates; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg void OnActionChanged(NMHDR* notice, LRESULT* result);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpActionList();
  void FillRows();
  void OnSelectTarget();
  void OnModeChanged();
  void OnInstrumentChanged();
  int SelectedRow() const;
  static CString ModeText(int mode);

  CInstrument* m_owner;
  ConnectionValues& m_values;
  bool m_modesFixed = false;
  std::vector<Candidate> m_candidates;
  CListCtrl m_actions;
  CComboBox m_modes;
  CComboBox m_instruments;
  CComboBox m_directions;
};
