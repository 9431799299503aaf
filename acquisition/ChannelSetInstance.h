// The session's program-wide channel set, which the session window runs
// and the editors it opens (the settings editor, the settings instrument's
// editors) change in place, and whether a reviewed session replays the
// setting changes recorded with it.
#pragma once

class CDBChannelSet;

// The program's session channel set: the program's own unless a test or
// benchmark binds another for the time it runs.
CDBChannelSet& GetChannelSetInstance();
void BindSessionChannelSet(CDBChannelSet* set);

// Set while a stored session whose recorded setting changes are replayed is
// open: an editor that changes a channel then returns every virtual channel
// to its first output, so that the replay starts again from the change.
bool RecordedSettingsInUse();
