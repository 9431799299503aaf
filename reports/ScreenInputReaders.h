// Reading what feeds each instrument of a screen file: one input reader per
// group of instrument types. In diagram mode (no database given) a reader
// records its instrument's sources, and the instrument itself, as boxes and
// links of the diagram through the diagram's screen database connection. In
// dependency-query mode (a database given) it records nothing and answers
// whether its instrument takes instrument `queried` as an input.
//
// A reader answers false when its instrument's row cannot be read: the
// query fails, or the table holds other than exactly one row for it (the
// connection instrument alone may have none).
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CADODatabase;

// Reads every instrument of the screen file into the diagram's lists;
// false, with the user told, when the file or a row cannot be read.
bool ReadScreenConnections(HWND owner, const CString& screenFile);

bool ReadCounterInputs(short controlId, int type, short queried, CADODatabase* database);
bool ReadGraphInputs(short controlId, int type, short queried, CADODatabase* database);
bool ReadAnimationInputs(short controlId, int type, short queried, CADODatabase* database);
bool ReadLinkInputs(short controlId, short queried, CADODatabase* database);
bool ReadSwitchInputs(short controlId, short queried, CADODatabase* database);
bool ReadBandInputs(short controlId, short queried, CADODatabase* database);
bool ReadMovieInputs(short controlId, short queried, CADODatabase* database);
bool ReadChildInputs(short controlId, int type, short queried, CADODatabase* database);
bool ReadDVDInputs(short controlId, short queried, CADODatabase* database);
bool ReadConnectionInputs(short controlId, short queried, CADODatabase* database);
bool ReadVideoInputs(short controlId, short queried, CADODatabase* database);

