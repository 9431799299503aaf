// The graph pictures of the selected-area report: every line graph of the
// screen the session window shows (line, multi-line and templated line
// graphs, top to bottom) in its report look, copied as a picture into the
// report's folder and listed under GRAPHS with its caption, page by page of
// the chosen time frame.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CADODatabase;
class ISessionWindow;

enum GraphTimeFrame { kGraphsSizedToSession = 0, kGraphsInScreenTimeFrame = 1 };

// The report look's picture size, in points, unless the ratio is kept.
inline constexpr int kGraphPictureWidth = 660;
inline constexpr int kMultiLinePictureWidth = 691;
inline constexpr int kGraphPictureHeight = 85;

// Each graph's caption and picture through the report's capture step, page
// by page; in Word a page ends with an empty "GraphNormal" paragraph. A
// screen that cannot be read, or has no line graph, gives its message and
// no graph.
void WriteAreaGraphs(ISessionWindow& session, int graphTimeFrame, bool keepRatio, HWND owner);

// The caption above one graph of the screen (its type and control id):
// the channels it draws, or the array items they show, at most four per
// axis; "\n" when the screen has not exactly one row for it.
CString AreaGraphCaption(CADODatabase& screen, int type, int controlId, HWND owner, const CString& screenFile);
