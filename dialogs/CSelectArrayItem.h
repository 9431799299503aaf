// Chooses the element of an array channel an instrument shows, or in the
// several-items mode (the histogram's axes) one to four elements. The
// opener presets the items, the channel, the input algorithm, the
// channel-set name, for several items the axis number, and whether no
// item at all may be chosen, and reads the items back after OK (-1:
// empty).
#pragma once

#include <array>

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CSelectArrayItem : public CDialog {
 public:
  enum { IDD = 476 };
  enum : int { kInstructionId = 8248, kListId = 1683 };
  static constexpr int kMaxItems = 4;
  static constexpr DWORD kHelpContext = 204;
  // Whether OK needs a selected item, or may end with none (every item -1).
  enum Mode : int { kItemRequired = 1, kEmptyAllowed = 2 };

  CSelectArrayItem(CWnd* parent, int algorithm, int severalItems);

  BOOL OnInitDialog() override;
  void OnOK() override;

  std::array<int, kMaxItems> Items{-1, -1, -1, -1};
  int Channel = 0;
  int InputAlgorithm = 0;  // of an algorithm-96 channel's input
  CString ChannelSetName;
  int AxisNumber = 0;  // several items: the axis named in the instruction
  int ChoiceMode = kItemRequired;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnItemchangedItemList(NMHDR* notice, LRESULT* result);
  afx_msg void OnDblclkItemList(NMHDR* notice, LRESULT* result);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool CountItems();
  void FillItemList();
  void Preselect();

  BYTE m_algorithm;
  bool m_severalItems;
  int m_itemCount = 0;
  CListCtrl m_list;
};
