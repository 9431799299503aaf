// The monitors of the X screen for the window system (internal, GTK
// thread): their places from GDK, their work areas from the root window's
// _NET_WORKAREA, read at start and again whenever either changes.
#pragma once

namespace display {

void FollowMonitors();
void StopFollowingMonitors();

}  // namespace display
