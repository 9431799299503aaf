// Durations of the working protocol file: steps made of prompts, activities
// over their cycles and the script's total, and the check of early-ending
// steps before a session starts.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// Gives each prompt step the sum of its prompts, each activity its cycles
// times the sum of its steps, and the file its total over the activities
// numbered above 0, which total receives. messageText is the text shown
// (information box) when the file cannot be opened. False when the file
// cannot be opened, ProtocolInfo or ActivityCycles is empty, or a table
// cannot be opened.
bool RecalculateProtocolDurations(HWND owner, int messageText, float& total, const CString& path);
// Gives every early-ending step of the working protocol file the current
// script's duration, recomputes the activities, and refuses (text 2508) an
// activity of more than one cycle that holds an early-ending step.
bool ValidateEarlyEndingSteps(HWND owner);
