// The recorder card dialog sits above the launcher that opens it: the
// program's entry sets how it runs (clients/ClientBrowser.h), and the
// launcher's card command runs it through here, with the device bridge
// loaded around it.
#pragma once

#include <functional>

class CWnd;

using RecorderCardRunner = std::function<void(CWnd* launcher)>;

// Empty until the program's entry sets it; the command then opens nothing.
RecorderCardRunner& TheRecorderCardRunner();
