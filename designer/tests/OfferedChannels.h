// The channels the channel dialog up offers, in list order: the channel
// number each row stands for.
#pragma once

#include <vector>

#include "designer/CChannelSelect.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace designertest {

inline std::vector<int> OfferedChannels(HWND dialog) {
  const HWND list = ::GetDlgItem(dialog, CChannelSelect::kListId);
  std::vector<int> channels;
  const int rows = int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    LVITEM data{};
    data.mask = LVIF_PARAM;
    data.iItem = row;
    ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&data));
    // Above the channel number the row keeps its kind's flags.
    channels.push_back(int(data.lParam & 0xFFFF));
  }
  return channels;
}

}  // namespace designertest
