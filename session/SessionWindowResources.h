// The session window's menu and tool bar resources, registered once before
// the first window opens.
#pragma once

void RegisterSessionWindowResources();
