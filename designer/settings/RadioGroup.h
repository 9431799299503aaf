// Checks one radio button of a group and clears the others. The designer's
// templates number some groups downwards, so a range of ids (as
// CheckRadioButton takes) would miss them.
#pragma once

#include <initializer_list>

#include "mfc/CWnd.h"

inline void CheckRadioOf(CWnd& dialog, std::initializer_list<int> group, int chosen) {
  for (int id : group) dialog.CheckDlgButton(id, id == chosen ? BST_CHECKED : BST_UNCHECKED);
}
