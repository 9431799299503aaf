// Threads. A thread handle is waitable and becomes signalled when the thread
// function returns. Threads are stopped cooperatively only: there is no
// TerminateThread, and SuspendThread does not exist; CREATE_SUSPENDED merely
// holds a new thread back until ResumeThread.
#pragma once

#include "win32/KernelObject.h"
#include "win32/WinTypes.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// The stack size is ignored: threads get the system's default stack.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
// Answers the previous suspend count (1 for a thread created suspended and not
// yet resumed, else 0), or (DWORD)-1 for a handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

DWORD GetCurrentThreadId();
// A pseudo handle that means "the calling thread" to the thread calls; it is
// not in the handle table, so it cannot be waited on or duplicated.
HANDLE GetCurrentThread();

// Priorities are remembered and answered back but do not change scheduling.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

void Sleep(DWORD milliseconds);
BOOL SwitchToThread();
