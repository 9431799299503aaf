// The session's DVD player as the session window publishes it to the
// program: the one player window of the session (none while the session
// does not use a disc) and whether opening its disc succeeded. The DVD
// instrument drives this player; it never owns it.
#pragma once

class CQZDVDMain;
class CWnd;

struct SessionDvd {
  CQZDVDMain* player = nullptr;
  // Set only once the player opened its disc; cleared with the player.
  bool ready = false;
  // The DVD instrument of the shown screen that shows the player; it
  // leaves this place when it goes.
  CWnd* instrument = nullptr;
};

// The program's one published player. User-interface thread only.
SessionDvd& TheSessionDvd();
