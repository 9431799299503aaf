// The hardware side of the current channel set, shown and nothing more: its
// description, encoder type, number of encoders, communication protocol and
// each physical channel with the sensor it expects. The start dialogs and
// the script and screen selections open it after making the channel set to
// show the program's current one. The modal run answers IDOK when the user
// closed it, 0 when there was nothing it could show.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CADODatabase;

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

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  bool Fill();
  bool FillFrom(CADODatabase& channelSet, CADODatabase& unit, const CString& setName);

  CListCtrl m_list;
};
