// What an instrument's box in the screen diagram says: its ControlID, its
// type's name, its own name and, for instruments that give their output on
// a threshold, a logic or a target, the condition under which they do.
// Read through the diagram's screen database connection, which the input
// readers hold open.
#pragma once

#include "mfc/CString.h"

// `type` is left as the caller set it unless the instrument's [ControlInfo]
// row could be queried. Failures show in the caption, never to the user.
void DescribeInstrument(int controlId, int& type, CString& caption);
