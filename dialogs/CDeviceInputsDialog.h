// The base of the dialogs that work the device's EMG inputs of the current
// channel set (zeroing them, watching their removed offset): the set's
// inputs of the dialog's sensor types, listed with the index the device
// knows them by, and the device calls made on every listed input.
#pragma once

#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class ISessionChannelSet;

class CDeviceInputsDialog : public CDialog {
 public:
  static constexpr int kInstructionId = 8248;
  static constexpr int kValueColumn = 2;

  // Whether the notice of inputs replaced by constants was shown in this
  // session window; the opener hands it in and takes it back.
  bool m_bReplacedInputsReported = false;

 protected:
  CDeviceInputsDialog(UINT templateId, CWnd* parent, int listId);

  // Opens the set's inputs that the query selects; false (the reason shown,
  // except for a set without such inputs) when there are none.
  bool OpenTestedChannels(LPCTSTR query);
  // The widths of the description and value columns and the value's title.
  struct ValueColumn {
    int descriptionWidth;
    int title;
    int width;
  };
  // The list with its three columns and one row per tested input up to
  // lastChannel that a sensor feeds; false, with text 817 shown, when no row
  // is left.
  bool FillChannelList(const ValueColumn& value, int lastChannel);
  // The device index and the channel number of a row.
  int DeviceIndexOf(int row) const;
  // The rows OpenTestedChannels selected, for a dialog that lists them in
  // its own way.
  CRecPhysChan& TestedChannels() { return m_tested; }
  int ChannelOf(int row) const;
  void SetAutoZeroAll(float seconds);
  // The inputs the set needs must have their sensors back before the
  // dialog closes; then the channel set is let go.
  // With the session's channels, each input's own device channel is asked
  // for its sensor.
  bool CheckInputsAndClose(ISessionChannelSet* channels = nullptr);
  void CloseDatabase();

  static CString OffsetText(float offset);
  static const CString& ChannelSetName();

  // From now on the list's rows are drawn anew at once whenever it scrolls.
  void KeepListRepainted();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);

  CListCtrl m_list;
  DECLARE_MESSAGE_MAP()

 private:
  int m_listId;
  CADODatabase m_database;
  CRecPhysChan m_tested{&m_database};
};
