// Which settings copies a one-file SessionMender run takes, and the client
// and session its path names.
#include <gtest/gtest.h>

#include "../sessionmender/SessionCopyPath.h"
#include "win32/Utf.h"

namespace {

// Feeds path strings to the two functions a one-file run relies on, one that decides whether a
// path names a settings copy and one that reads client and session from it, and compares the
// answers with tables without making any file.
TEST(SessionMenderPath, OneFileArgumentsAccepted) {
  // The last part of the path must be the whole name, in either case; a longer name or a folder
  // called Settings.dat does not count.
  const struct {
    const TCHAR* path;
    bool accepted;
  } cases[] = {
      {_T("C:\\Data\\Clients\\7\\Sess0003\\Settings.dat"), true},
      {_T("/data/Clients/7/Sess0003/settings.DAT"), true},
      {_T("\\Settings.dat"), true},
      {_T("Settings.dat"), true},
      {_T("Settings.da"), false},
      {_T("C:\\Clients\\7\\Sess0003\\SettingsTemp.dat"), false},
      {_T("C:\\Clients\\7\\Sess0003\\OldSettings.dat"), false},
      {_T("C:\\Clients\\7\\Settings.dat\\Notes.txt"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSessionSettingsCopyPath(c.path), c.accepted) << win32::ToUtf8(c.path);
}

TEST(SessionMenderPath, ClientAndSessionFromThePath) {
  // Leading digits count, so "5x" gives 5 and "Sess0012" gives 12. A part without a number leaves
  // 0 without spoiling the other.
  const struct {
    const TCHAR* path;
    int client, session;
  } cases[] = {
      {_T("C:\\Data\\Clients\\7\\Sess0003\\Settings.dat"), 7, 3},
      {_T("C:\\Data\\Clients\\12\\Sess10001\\Settings.dat"), 12, 10001},
      {_T("C:\\Data\\Clients\\12\\Sess0012\\Settings.dat"), 12, 12},
      {_T("C:\\Data\\Clients\\12\\Notes\\Settings.dat"), 12, 0},
      {_T("/data/Clients/40/Sess2345/Settings.dat"), 40, 2345},
      {_T("C:\\Data/Clients\\5x/Sess0001\\Settings.dat"), 5, 1},
      {_T("C:\\Data\\Clients\\Anna\\Sess0001\\Settings.dat"), 0, 1},
      {_T("Sess0009\\Settings.dat"), 0, 9},
      {_T("Settings.dat"), 0, 0},
  };
  for (const auto& c : cases) {
    const SessionCopyIds ids = SessionCopyIdsOfPath(c.path);
    EXPECT_EQ(ids.clientId, c.client) << win32::ToUtf8(c.path);
    EXPECT_EQ(ids.sessionNumber, c.session) << win32::ToUtf8(c.path);
  }
}

}  // namespace
