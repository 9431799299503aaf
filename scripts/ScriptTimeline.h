// Where each activity, step and prompt of a stored script session began,
// from the durations its own script copy recorded ("Protocol.dat"): the
// session window marks them on its time axes, and the data export puts
// them in its events column; both walk the tables here, so both show the
// same times.
//
// Activities come in number order, each once, except that a recorded jump
// back walks the activities from its target again. Every activity moves
// the next one's start by its recorded duration, and every step the next
// step's offset by its own, also an activity without step rows and a
// prompted step without prompt rows: the marks after them stay where the
// recording has them.
#pragma once

#include <functional>

#include "mfc/CString.h"

class CADODatabase;

// The kinds of mark (the session event types they are kept as).
enum : int { kScriptActivityMark = 2, kScriptStepMark = 3, kScriptPromptMark = 4 };

using ScriptMarkSink = std::function<void(double time, int type, const CString& label)>;

// Walks the timing tables of the open script copy; a table that cannot be
// read throws the database layer's exception.
void WalkScriptTimeline(CADODatabase& protocol, const ScriptMarkSink& mark);
