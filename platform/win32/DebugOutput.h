// The debugger output: where a process's trace messages go. A user never
// sees them, as on Windows without a debugger attached; a developer who
// wants them sets AURELON_DEBUG_OUTPUT, and they go to standard error.
#pragma once

void OutputDebugStringA(const char* text);
