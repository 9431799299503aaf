// The client database dialog choosing a client for a session.
#include <gtest/gtest.h>

#include "DialogDriving.h"
#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/CClientDataDlg.h"
#include "session/CSelectClient.h"
#include "testsupport/DatabaseRows.h"

namespace {

// These tests fill a client database, run the selection dialog modally and work its list from a
// responder callback, with small helpers that read cells and send the messages a user's clicks
// would cause. Column 0 holds the name, column 1 the client number and column 2 the clinic's own
// id. The program's open client database and the global current client number are shared with the
// dialog. Clients, the confidential setting and the current number must therefore be in place
// before DoModal, and the chosen number is read back from the global afterwards.
std::u16string ClientCell(HWND dialog, int row, int column) {
  char16_t text[128] = {};
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 128;
  ::SendDlgItemMessage(dialog, CSelectClient::kListId, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

// Builds the number digit by digit, so "10" becomes 1 and then 1 * 10 + 0. The cell must hold
// decimal digits only; an empty one gives 0, which the tests use as no client.
int ClientNumber(HWND dialog, int row) {
  int number = 0;
  for (char16_t digit : ClientCell(dialog, row, 1)) number = number * 10 + (digit - u'0');
  return number;
}

// Sends the dialog the notification its list would send for a header click. The structure can live
// on the stack because SendMessage returns only after it has been handled.
void ClickColumn(HWND dialog, int column) {
  NMLISTVIEW click{};
  click.hdr.hwndFrom = ::GetDlgItem(dialog, CSelectClient::kListId);
  click.hdr.idFrom = CSelectClient::kListId;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = column;
  ::SendMessage(dialog, WM_NOTIFY, CSelectClient::kListId, reinterpret_cast<LPARAM>(&click));
}

class SelectClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    const auto path = sessiontest::DataRoot() / "csdb.qzr";
    // Opens the new database in the program's own object, the one the dialog reads. The path is
    // kept so that the fixtures can add rows to the same file.
    ASSERT_NO_FATAL_FAILURE(sessiontest::MakeClientDatabase(path, Program().m_dbClients));
    database_ = sessiontest::SuitePath(path);
  }
  // The program object outlives the test, so its database is closed before the next test makes a
  // new file.
  void TearDown() override { Program().m_dbClients.Close(); }

  void AddClient(int id, const char16_t* first, const char16_t* last) {
    fixture::AddRow<CRecClients>(database_, [&](CRecClients& row) {
      row.ClientID = id;
      row.FirstName = first;
      row.LastName = last;
    }, false);
  }
  // The mask is a setting in the database and not an argument of the dialog, so it has to be
  // written before the dialog runs.
  void Confidential(bool on) {
    fixture::AddRow<CRecSettings>(database_, [&](CRecSettings& row) { row.Confidential = on; });
  }

  CString database_;
};

TEST_F(SelectClientTest, TheIdColumnSortsByNumberAndMaskedNamesSortByTheRealOnes) {
  Confidential(true);
  // The three clients give each order its own result: by last name 7, 2, 10, by number 2, 7, 10,
  // and by number read as text 10, 2, 7.
  AddClient(10, u"Bea", u"Zorro");
  AddClient(2, u"Abel", u"Yuste");
  AddClient(7, u"Carl", u"Arce");
  g_nCurrentClientID = 0;
  win32::ScriptedResponder responder;
  responder.OnDialog(CSelectClient::IDD, [](HWND dialog) -> win32::ModalAnswer {
    // Masked, yet in the order of the real last names.
    EXPECT_EQ(ClientCell(dialog, 0, 1), u"7");
    EXPECT_EQ(ClientCell(dialog, 1, 1), u"2");
    // The order above shows the real names at work, and this shows that the cell does not reveal
    // them.
    EXPECT_NE(ClientCell(dialog, 0, 0), u"Arce, Carl");
    ClickColumn(dialog, 1);
    EXPECT_EQ(ClientCell(dialog, 0, 1), u"2");
    EXPECT_EQ(ClientCell(dialog, 2, 1), u"10");
    // A second click on the same column turns the order round, which brings 10 to the top.
    ClickColumn(dialog, 1);
    EXPECT_EQ(ClientCell(dialog, 0, 1), u"10");
    return IDCANCEL;
  });
  CSelectClient dialog(CSelectClient::kSelectForSession, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SelectClientTest, OkNeedsAChoiceAndMakesItTheCurrentClient) {
  Confidential(false);
  AddClient(4, u"Ana", u"Ruiz");
  AddClient(9, u"Eva", u"Sanz");
  // No current client means no row is selected at the start, which the first OK depends on.
  g_nCurrentClientID = 0;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(testsupport::Text(155), IDOK);
  responder.OnDialog(CSelectClient::IDD, [](HWND dialog) -> win32::ModalAnswer {
    // Nothing is selected yet, so this OK only brings up text 155 and the dialog stays open for
    // the next steps.
    testsupport::ClickButton(dialog, IDOK);
    LVITEM item{};
    // The mask names the bits to change and the state gives their values, so both need the flag.
    // Row 1 is Sanz, client 9, because Ruiz sorts before it.
    item.stateMask = item.state = LVIS_SELECTED;
    ::SendDlgItemMessage(dialog, CSelectClient::kListId, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
    testsupport::ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  CSelectClient dialog(CSelectClient::kSelectForSession, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(g_nCurrentClientID, 9);
  // The dialog and one notice: the second OK asked nothing.
  ASSERT_EQ(responder.Requests().size(), 2u);
}

TEST_F(SelectClientTest, TheCurrentClientIsPreselectedAndChosenAtOnce) {
  Confidential(false);
  AddClient(4, u"Ana", u"Ruiz");
  AddClient(9, u"Eva", u"Sanz");
  g_nCurrentClientID = 9;
  win32::ScriptedResponder responder;
  responder.OnDialog(CSelectClient::IDD, [](HWND dialog) -> win32::ModalAnswer {
    // A single OK is enough only if client 9 came up selected; otherwise it would raise the notice
    // of the test above.
    testsupport::ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  CSelectClient dialog(CSelectClient::kSelectForSession, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(g_nCurrentClientID, 9);
}

// The find box holds the dialog's own choices until it is closed; then they
// work again.
TEST_F(SelectClientTest, OkAndCancelWaitWhileTheFindBoxIsOpen) {
  Confidential(false);
  AddClient(4, u"Ana", u"Ruiz");
  g_nCurrentClientID = 4;
  for (int command : {IDOK, IDCANCEL}) {
    // A new responder for each command, so the counts below start from zero.
    win32::ScriptedResponder responder;
    responder.OnMessageBox(testsupport::Text(2696), IDOK);
    responder.OnDialog(CSelectClient::IDD, [command](HWND dialog) -> win32::ModalAnswer {
      testsupport::ClickButton(dialog, CSelectClient::kSearchId);
      // The find box is modeless, as the callback goes on while it is open. It is therefore looked
      // up by its title and does not appear among the requests.
      const HWND box = ::FindWindow(nullptr, LoadLangString(2688));
      EXPECT_NE(box, nullptr);
      ::SendMessage(dialog, WM_COMMAND, command, 0);
      // Closing the box releases the dialog: the same command, refused just before, is then sent
      // again and ends it.
      testsupport::Click(box, IDCANCEL);
      EXPECT_EQ(::FindWindow(nullptr, LoadLangString(2688)), nullptr);
      ::SendMessage(dialog, WM_COMMAND, command, 0);
      return std::nullopt;
    });
    CSelectClient dialog(CSelectClient::kSelectForSession, nullptr);
    EXPECT_EQ(dialog.DoModal(), command);
    ASSERT_EQ(responder.Requests().size(), 2u) << command;
    EXPECT_EQ(responder.Requests()[1].text, testsupport::Text(2696)) << command;
  }
}

// A client made in the record dialog is listed, selected and sorted by the
// name it shows; only OK makes it the current client.
TEST_F(SelectClientTest, AnAddedClientIsListedSelectedAndChosenByOk) {
  Confidential(false);
  AddClient(4, u"Ana", u"Ruiz");
  AddClient(9, u"Eva", u"Sanz");
  g_nCurrentClientID = 9;
  win32::ScriptedResponder responder;
  // Registered before the selection dialog runs, because the record dialog opens inside that
  // dialog's callback and is answered there.
  responder.OnDialog(CClientDataDlg::IDD, [](HWND record) -> win32::ModalAnswer {
    const auto& fields = CClientDataDlg::TextFields();
    ::SetDlgItemText(record, fields[CClientDataDlg::kFirstNameField].edit, u"Luis");
    ::SetDlgItemText(record, fields[CClientDataDlg::kLastNameField].edit, u"Pardo");
    ::SetDlgItemText(record, fields[CClientDataDlg::kClinicIdField].edit, u"C-3");
    ::SendMessage(record, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  int added = 0;
  responder.OnDialog(CSelectClient::IDD, [&added](HWND dialog) -> win32::ModalAnswer {
    // Returns only when the record dialog has closed, so the new row can be checked on the next
    // lines.
    testsupport::ClickButton(dialog, CSelectClient::kActionId);
    EXPECT_EQ(g_nCurrentClientID, 9);
    EXPECT_EQ(::SendDlgItemMessage(dialog, CSelectClient::kListId, LVM_GETITEMCOUNT, 0, 0), 3);
    // Pardo sorts before Ruiz and Sanz, so the new client takes row 0 and not the end of the list.
    EXPECT_EQ(ClientCell(dialog, 0, 0), u"Pardo, Luis");
    EXPECT_EQ(ClientCell(dialog, 0, 2), u"C-3");
    // One selected row means that client 9, selected at the start, has given way to the new one.
    EXPECT_EQ(::SendDlgItemMessage(dialog, CSelectClient::kListId, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    added = ClientNumber(dialog, 0);
    testsupport::ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  CSelectClient dialog(CSelectClient::kSelectForSession, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Rules out the starting value 0, so the comparison below cannot pass on a number that was never
  // read.
  EXPECT_NE(added, 0);
  EXPECT_EQ(g_nCurrentClientID, added);
  EXPECT_EQ(responder.Requests().size(), 2u);
}

}  // namespace
