// The hardware side of the current channel set, shown and nothing more: its
// description, encoder type, number of encoders, communication protocol and
// each physical channel with the sensor it expects. The start dialogs and
// the script and screen selections open it after making the channel set to
// show the program's current one. The modal run answers IDOK when the user
// closed it, 0 when there was nothing it could show. Fuller views of the
// set build on it (CSetConfiguration).
#pragma once

#include <vector>

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "win32/DialogTemplate.h"

class CADODatabase;
class CRecPhysChan;

class CShowPhysicalChannels : public CDialog {
 public:
  enum { IDD = 3200 };
  enum : int {
    kDescriptionLabelId = 4062,
    kDescriptionId = 4206,
    kEncoderTypeLabelId = 4198,
    kEncoderTypeId = 4199,
    kProtocolLabelId = 4202,
    kProtocolId = 4203,
    kEncoderCountLabelId = 1137,
    kEncoderCountId = 1131,
    kListTitleId = 4353,
    kListId = 4352,
  };

  explicit CShowPhysicalChannels(CWnd* parent);

  // The template items of the header (labels and values, from the top) and
  // of the physical list with its title, laid out width dialog units wide;
  // the list has the selection styles given.
  static std::vector<win32::DialogItemTemplate> HeaderAndChannelItems(short width, short listHeight,
                                                                      DWORD listSelection = LVS_SHOWSELALWAYS);

 protected:
  // A view on another template whose caption is text captionText.
  CShowPhysicalChannels(UINT templateId, int captionText, CWnd* parent);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // What a fuller view adds once the header and the physical list are
  // filled, with the set's file still open; false ends the view with 0.
  virtual bool FillMore(CADODatabase& /*channelSet*/, const CString& /*setName*/) { return true; }
  // The lists drawn anew whenever they scroll; a fuller view adds its own.
  virtual void KeepListsRepainted();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM) { return TRUE; }
  afx_msg void OnVScroll(UINT, UINT, CScrollBar* bar);

  CListCtrl m_list;  // the physical channels
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  bool Fill();
  bool FillFrom(CADODatabase& channelSet, CADODatabase& unit, const CString& setName);
  bool FillSensors(CRecPhysChan& channels, CADODatabase& unit);

  int m_nCaptionText;
};
