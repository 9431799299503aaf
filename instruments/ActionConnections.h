// What the screen designer lends the settings dialogs of the instruments
// driven by on/off inputs (the movie, DVD and video stream instruments'
// actions, and the link's five inputs) so that their connections may be
// changed there: the instruments whose on/off output an input may follow,
// and the channel dialog for an action's Boolean data channel. The main program lends nothing: there the
// connections are shown, not changed.
#pragma once

#include "mfc/CString.h"

class CComboBox;
class CWnd;

class ActionConnections {
 public:
  virtual ~ActionConnections() = default;
  // The instruments before the control id with an on/off output (item data
  // their control id), after a "None" entry (item data 0) when asked.
  virtual void FillSources(CComboBox& combo, int controlId, bool addNoneEntry) = 0;
  // The lender's text of the number: what only the designer shows in a
  // dialog is worded in the designer's own language.
  virtual CString Text(int number) = 0;
  // A Boolean data channel, preset with the one given; false when the user
  // cancels.
  virtual bool ChooseChannel(int& channel, CString& description) = 0;
};
