// The form of a channel set's Z-score channel, as the channel model reads it
// when a channel set is prepared for a session.
#pragma once

#include "mfc/CString.h"

// Opens the channel set (a file name under the data root's Channels folder),
// takes its first virtual channel of algorithm 57 and that channel's
// AlgorithmSettings row: form is 1 for the two-site form (no filter
// coefficients) and 0 for the four-site form (3). Answers 0 on success, -1
// when the set has no Z-score channel, 1 when the file cannot be opened, 2
// or 3 when its virtual channels or settings cannot be read, 4 for any
// other form. Shows nothing.
int GetZScoreChannelSettings(const CString& channelSetName, int& form);
