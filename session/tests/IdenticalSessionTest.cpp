// The identical-session choice: the current client's sessions saved in full
// with the shown session's script (an apostrophe in its name matched like
// any other), without those whose script is gone, sorted by date both ways;
// the current session chosen is Cancel, another becomes the current one
// with its script copy made the working one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessionEnvironment.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "session/CSelectIdenticalSession.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"

namespace fs = std::filesystem;

namespace {

using IdenticalDlg = CSelectIdenticalSession;

// Builds a client database and script files on disk for each test, then opens the
// identical-session dialog on them. The tests set m_strSessionFileName, call DoModal and let the
// responder's callback act as the user while the dialog is open. What the callback reads from the
// list is judged after DoModal returns, along with the dialog's result and the current session
// number. The current client, the current session and the program's file names are process-wide,
// so SetUp assigns them and TearDown clears them again.
class IdenticalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    sessiontest::OpenClientDatabaseWith(1, u"Ortiz");
    g_nCurrentClientID = 1;
    // Session 2 is the older of the two sessions that qualify, so the current session stands in
    // row 0 and the other one in row 1.
    g_nCurrentSessionID = 2;
    WriteChannelSet(u"Run.chs");
    WriteScript("O'Brien.qzs", u"Run.chs", u"Relax");
    // Differs from the O'Brien.qzs the list tests hand to the dialog, so a list built from this
    // global would not give the expected rows.
    Program().m_strCurrentScriptFile = u"Gone.qzs";
    Program().m_strCurrentChannelSetFile = u"Run.chs";
    struct Row {
      int client, number;
      const char16_t* file;
      bool full;
      double day;
      float seconds;
    };
    // Sessions 3, 4 and 5 each miss one condition: no script file, not saved in full, another
    // client. Session 1 is dated after session 2 (46000.5 against 45990.5), so date order is the
    // reverse of the order in which the rows are added.
    const Row rows[] = {
        {1, 1, u"O'Brien.qzs", true, 46000.5, 60.0f}, {1, 2, u"O'Brien.qzs", true, 45990.5, 30.0f},
        {1, 3, u"Gone.qzs", true, 45995.5, 20.0f},    {1, 4, u"O'Brien.qzs", false, 45996.5, 40.0f},
        {2, 5, u"O'Brien.qzs", true, 45997.5, 50.0f},
    };
    for (const Row& r : rows)
      fixture::AddRow<CRecSessions>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"), [&](CRecSessions& s) {
        s.ClientID = r.client;
        s.SessionID = r.number;
        s.FileName = r.file;
        s.OpenSession = FALSE;
        s.FullSaving = r.full ? TRUE : FALSE;
        // The number counts days, and its .5 is noon.
        s.DateTime = COleDateTime(r.day);
        s.Duration = r.seconds;
      });
  }
  void TearDown() override {
    Program().m_dbClients.Close();
    Program().m_strCurrentScriptFile.Empty();
    Program().m_strCurrentChannelSetFile.Empty();
    g_nCurrentSessionID = 0;
    g_nCurrentClientID = 0;
  }

  static void WriteChannelSet(const char16_t* name) {
    const fs::path file = sessiontest::DataRoot() / "Channels" / std::u16string(name);
    fs::create_directories(file.parent_path());
    // copy_file throws when the target exists, so a name can be written once per data root.
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", file);
    TChannelSetFileInfo info;
    info.SetID = 3;
    info.Description = u"Run set";
    ASSERT_TRUE(WriteChannelSetTrailer(info, sessiontest::SuitePath(file), true));
  }
  static void WriteScript(const std::string& name, const char16_t* channelSet, const char16_t* description) {
    const fs::path file = sessiontest::DataRoot() / "Scripts" / name;
    fs::create_directories(file.parent_path());
    fs::copy_file(sessiontest::AppFolder() / "Protocols.emp", file);
    TScriptFileInfo info;
    info.ProtocolID = 9;
    info.ChannelSet = channelSet;
    // The list shows this text in column 1, where the first test expects "Relax".
    info.Description = description;
    ASSERT_TRUE(WriteScriptTrailer(info, sessiontest::SuitePath(file), true));
  }
  // Reads column 2 from top to bottom. SetUp gives each session its own duration, so these texts
  // identify the sessions as well as their order.
  static std::vector<std::u16string> Lengths(HWND dialog) {
    std::vector<std::u16string> lengths;
    const int rows = int(::SendDlgItemMessage(dialog, IdenticalDlg::kListId, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) lengths.push_back(dialogtest::RowText(dialog, IdenticalDlg::kListId, row, 2));
    return lengths;
  }
  // Sends the dialog the notification a list control sends its parent when a heading is clicked;
  // iSubItem 0 is the date column.
  static void ClickDateHeader(HWND dialog) {
    NMLISTVIEW click{};
    click.hdr = NMHDR{::GetDlgItem(dialog, IdenticalDlg::kListId), UINT_PTR(IdenticalDlg::kListId), UINT(LVN_COLUMNCLICK)};
    click.iSubItem = 0;
    ::SendMessage(dialog, WM_NOTIFY, IdenticalDlg::kListId, reinterpret_cast<LPARAM>(&click));
  }

  win32::ScriptedResponder responder;
};

TEST_F(IdenticalSession, TheListHoldsTheClientsFullSessionsOfTheScriptSortedByDate) {
  std::vector<std::u16string> opened, newestFirst, oldestAgain;
  std::u16string described;
  responder.OnDialog(IdenticalDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    opened = Lengths(dialog);
    described = dialogtest::RowText(dialog, IdenticalDlg::kListId, 0, 1);
    // The list opens oldest first, so the first click reverses it and the second brings the
    // opening order back.
    ClickDateHeader(dialog);
    newestFirst = Lengths(dialog);
    ClickDateHeader(dialog);
    oldestAgain = Lengths(dialog);
    return IDCANCEL;
  });
  CSelectIdenticalSession dialog(nullptr);
  dialog.m_strSessionFileName = u"O'Brien.qzs";
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Sessions 2 and 1 (oldest first); not the deleted script's, the partly
  // saved one or the other client's.
  EXPECT_EQ(opened, (std::vector<std::u16string>{u"00:00:30.0000", u"00:01:00.0000"}));
  EXPECT_EQ(newestFirst, (std::vector<std::u16string>{u"00:01:00.0000", u"00:00:30.0000"}));
  EXPECT_EQ(oldestAgain, opened);
  EXPECT_EQ(described, u"Relax");
}

// OK on the current session is Cancel; on another it becomes the current
// one and its script copy the working one.
TEST_F(IdenticalSession, ChoosingASessionMakesItCurrentUnlessItIsCurrentAlready) {
  // Only session 1 needs files on disk: choosing session 2, the current one, ends in Cancel.
  const fs::path folder = sessiontest::DataRoot() / "Clients" / "1" / "Sess0001";
  fs::create_directories(folder);
  fs::copy_file(sessiontest::AppFolder() / "Settings.emp", folder / "Settings.dat");
  ASSERT_TRUE(WriteSessionFileTrailer(sessiontest::SuitePath(folder / "Settings.dat"), false, true));
  sessiontest::WriteFile(folder / "Protocol.dat", "script copy");
  struct Case {
    int row;  // oldest first: session 2, then 1
    INT_PTR result;
    int current;
  };
  for (const Case& c : {Case{0, IDCANCEL, 2}, Case{1, IDOK, 1}}) {
    // Set anew for each case, because the dialog changes it when another session is chosen.
    g_nCurrentSessionID = 2;
    responder.OnDialog(IdenticalDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      dialogtest::ClickRow(dialog, IdenticalDlg::kListId, c.row);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      // No answer is given here, so the result comes from the dialog's own handling of IDOK. The
      // rule holds for one run, which leaves the next case to its own callback.
      return std::nullopt;
    }, 1);
    responder.OnMessageBox(u"", INT_PTR(IDOK));
    CSelectIdenticalSession dialog(nullptr);
    dialog.m_strSessionFileName = u"O'Brien.qzs";
    EXPECT_EQ(dialog.DoModal(), c.result) << c.row;
    EXPECT_EQ(g_nCurrentSessionID, c.current) << c.row;
    if (c.result == IDOK) {
      // Session 1 lasted 60 seconds, and its Protocol.dat must now stand in the data root.
      EXPECT_FLOAT_EQ(dialog.m_fChosenLength, 60.0f);
      EXPECT_EQ(sessiontest::ReadFile(sessiontest::DataRoot() / "Protocol.dat"), "script copy");
    }
  }
}

// A client whose sessions all used other scripts is told so, and no list
// opens.
TEST_F(IdenticalSession, NoIdenticalSessionIsTold) {
  // No row in the database names this script, so there is nothing to list.
  Program().m_strCurrentScriptFile = u"Other.qzs";
  int told = 0;
  responder.OnMessageBox(u"No se han registrado sesiones idénticas", [&] { ++told; return INT_PTR(IDOK); });
  CSelectIdenticalSession dialog(nullptr);
  dialog.m_strSessionFileName = u"Other.qzs";
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(told, 1);
}

}  // namespace
