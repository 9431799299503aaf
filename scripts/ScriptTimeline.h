// Where each activity, step and prompt of a stored script session began,
// from the durations its own script copy recorded ("Protocol.dat"): the
// session window marks them on its time axes, and the data export puts
// them in its events column; both walk the tables here, so both show the
// same times.
//
// Activities come in number order, each once, except that a recorded jump
// back walks the activities from its target again. Every activity moves
// the next one's start by its duration, and every step the next step's
// offset by its own, except an activity without step rows and a prompted
// step without prompt rows: the run passes over an activity without steps
// and a prompted step lasts only as long as its prompts, so neither took
// any time of the recording and the marks after them come that much
// earlier.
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
