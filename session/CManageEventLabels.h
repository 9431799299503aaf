// The event label manager of a reviewed session: the user events, area
// entry markers and (when every settings change is applied) settings-changed
// events of the session's event list, each of whose labels the user may
// rename. Renaming an area entry marker renames its exit marker too; a
// settings-changed event keeps its "(V12)" or "(K3)" prefix, and the dialog
// lists which settings of that channel or constant changed at that moment.
// Only the event list in memory changes: the session window writes
// "Events.dat" after the dialog when LabelsChanged() says so.
#pragma once

#include <vector>

#include "dialogs/CReviewListDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"

class CMainFrame;
struct TVirtChannelSettings;

class CManageEventLabels : public CReviewListDialog {
 public:
  enum { IDD = 3187 };
  enum ControlId {
    kEventListId = 4551,
    kLabelCaptionId = 4122,
    kPrefixId = 8395,
    kLabelEditId = 4552,
    kSaveId = 1151,
    kDetailsListId = 4158,
  };

  // One listed event.
  struct EventLabelRow {
    CString label;
    double time = 0.0;
    short type = 0;
    short channel = 0;  // settings-changed events: the changed channel or constant
  };

  explicit CManageEventLabels(CMainFrame* owner);

  bool LabelsChanged() const { return m_bLabelsChanged; }
  // The channel or constant number a settings-changed label names: "(V12)"
  // is virtual channel 112, "(K3)" general constant 503.
  static short ChannelOfLabel(const CString& label);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  afx_msg void OnEventItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSave();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillEventList();
  void OnRowSelected();
  void OnRowDeselected();
  void ShowLabelControls(bool show);
  // The label the edit stands for: a settings-changed row's prefix is put
  // back in front of the edited text.
  CString CandidateLabel() const;
  // Offers to save an edit of the selected row that was not saved.
  void OfferUnsavedEdit();
  // Saves the edit as the label of the list item's row.
  void SaveEdit(int item);
  // Writes the new label into the matching events of the session's list;
  // false when none matched.
  bool StoreLabel(const CString& newLabel);

  // ---- The details of a settings-changed event (ManageEventLabelsDetails.cpp) ----
  void FillDetails(const EventLabelRow& row);
  // The channel's settings in the working settings file; false after a
  // message.
  bool ReadStoredSettings(int channel, TVirtChannelSettings& block, float& value, int& algorithm, int& group);
  void AddDetail(const CString& parameter, const CString& value);
  void ListSettingDifferences(const TVirtChannelSettings& before, const TVirtChannelSettings& after, int algorithm,
                              int group);
  void ListBandDifferences(const TVirtChannelSettings& before, const TVirtChannelSettings& after);
  void ListSelectionDifferences(const TVirtChannelSettings& before, const TVirtChannelSettings& after);

  CMainFrame* m_pOwner;
  std::vector<EventLabelRow> m_rows;
  int m_nSelectedRow = -1;
  CString m_strCurrentLabel;
  bool m_bSettingsEvent = false;
  bool m_bLabelsChanged = false;
  CListCtrl m_events;
  CListCtrl m_details;
  CEdit m_labelEdit;
};
