// The session list's status column names the file a session went to: a
// path too long for its column is shortened in the middle, so that the
// file name at its end stays whole, where the list itself would cut it.
#pragma once

#include "gdi/CustomDraw.h"

// The answer to a report list's NM_CUSTOMDRAW notice: the cells of
// `column` are drawn here with a path ellipsis, all others by the list.
// The list selects full rows.
LRESULT DrawPathCells(const NMLVCUSTOMDRAW& draw, int column);
