// The signal flow of one screen file as the diagram draws it: a box for
// every channel and instrument that takes part in an input relation and a
// link from each source to the instrument it feeds. The readers fill the
// program-wide lists (ProgramObjects' m_listDiagramBoxes and
// m_listDiagramConnections, which own the records) while a screen is read;
// the diagram empties them when it has drawn them.
#pragma once

#include "mfc/CString.h"

// One box: an instrument (kind 0, id its ControlID) or a channel (kind
// non-zero, id its number; virtual channel n is 100 + n).
struct QZBoxes {
  int id = 0;
  int kind = 0;
  // The instrument's [ControlInfo].[Type]; -2 for a channel or when the row
  // could not be read.
  int type = -2;
  CString caption;
};

// One arrow into an instrument.
struct Connections {
  int target = 0;
  int source = 0;
  int sourceIsChannel = 0;
  CString label;
};

// Empties the link list, then the box list, deleting every record.
void FreeDiagramLists();

// Records a box unless it is a channel in template mode or already there.
// Instrument boxes take their type and caption from DescribeInstrument;
// a channel's caption is its description (`name`), "V n: name" for a
// virtual channel, or text 1051 when the description is empty. The list
// keeps the first box's kind first, each kind in ascending id order.
void AddBox(int id, int kind, const CString& name);
// Appends a link unless its source is a channel in template mode.
void AddConnection(int target, int source, int sourceIsChannel, const CString& label);
