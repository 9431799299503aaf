// The client and session browser sits above the launcher that opens it:
// the program's entry sets how the browser runs (clients/ClientBrowser.h),
// and the launcher's Database road runs it through here.
#pragma once

#include <functional>

class CWnd;

// What the browser's modal run handed back: a stored session to replay
// (review mode 1) or review (2), and whether it was an open-display session.
struct ClientBrowserAnswer {
  bool accepted = false;
  int reviewMode = 0;
  bool openDisplaySession = false;
};

using ClientBrowserRunner = std::function<ClientBrowserAnswer(CWnd* launcher)>;

// Empty until the program's entry sets it; the launcher then opens nothing.
ClientBrowserRunner& TheClientBrowserRunner();
