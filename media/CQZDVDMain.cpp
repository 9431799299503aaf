#include "media/CQZDVDMain.h"

#include "db/ProgramObjects.h"
#include "media/CQZDVDMain_vlc.h"

CQZDVDMain* CQZDVDMain::SetWaitForTitle(bool wait) {
  m_bWaitForTitle = wait;
  return this;
}

// There is no platform DVD graph here: both modes play through libvlc, the
// codec-based one with the decoder the preferences chose (the engine reads
// the mode when it opens the disc).
CQZDVDMain* CreateDvdPlayerWindow() { return new (std::nothrow) CQZDVDMain_vlc(); }

bool GetDvdDriveLetter(CString* root) {
  *root = Program().m_strVideoDvdDrive;
  return true;
}
