// The debugger output: where a process's trace messages go. With no
// debugger to attach on this system, they go to standard error.
#pragma once

void OutputDebugStringA(const char* text);
