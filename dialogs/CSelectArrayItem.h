// Chooses the element of an array channel an instrument shows: the caller
// presets the items (the first is used), the channel, the algorithm and the
// channel-set name, and reads the first item back after OK (-1 or less:
// none could be chosen).
#pragma once

#include <array>

#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CSelectArrayItem : public CDialog {
 public:
  enum { IDD = 476 };
  enum : int { kListId = 8477 };

  CSelectArrayItem(CWnd* parent, int algorithm, int multiple);

  BOOL OnInitDialog() override;
  void OnOK() override;

  std::array<int, 4> Items{-1, -1, -1, -1};
  int Channel = 0;
  int InputAlgorithm = 0;  // of an algorithm-96 channel's input
  CString ChannelSetName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  int m_algorithm;
  CListBox m_list;
};
