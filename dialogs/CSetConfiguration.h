// The whole configuration of the current channel set, for reading: the
// header and physical channels of CShowPhysicalChannels, then the general
// constants with their values and the virtual channels with their
// algorithms and both sources. The session window's channel parameters
// command and the channel-set selection open it; the selection first makes
// the chosen set the program's current one. Nothing in it can be changed.
#pragma once

#include "dialogs/CShowPhysicalChannels.h"

class CSetConfiguration : public CShowPhysicalChannels {
 public:
  enum { IDD = 5021 };
  enum : int {
    kConstantsTitleId = 4354,
    kConstantsId = 4351,
    kVirtualTitleId = 4355,
    kVirtualId = 4040,
  };

  // Mode 0 is the plain view, the only one there is.
  CSetConfiguration(int mode, CWnd* parent);

  // How a virtual channel's input reads: "--" for none (-1), the constant
  // value for 0, "2C" for physical channel 13, "V 12" for virtual channel
  // 112 and "K 3" for general constant 503.
  static CString FormatSource(int number, float value);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool FillMore(CADODatabase& channelSet, const CString& setName) override;
  void KeepListsRepainted() override;
  afx_msg LRESULT OnHelpTopic(WPARAM, LPARAM);
  afx_msg void OnVScroll(UINT, UINT, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void CentreCloseButton();
  bool FillConstants(CADODatabase& channelSet, const CString& setName);
  bool FillVirtualChannels(CADODatabase& channelSet, const CString& setName);

  CListCtrl m_constants;
  CListCtrl m_virtual;
};
