// The client record dialog through the browser's Add and Edit: the row in
// the client database, the client's folder and its own "ClSn.dat".
#include <algorithm>

#include "BrowserTest.h"
#include "session/CClientDataDlg.h"
#include "session/CClientHistory.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

// The field argument indexes the dialog's own TextFields() table, whose entry supplies the edit
// control's id, so the tests name fields by constant instead of by control.
void SetField(HWND dialog, int field, const TCHAR* text) {
  ::SetDlgItemText(dialog, CClientDataDlg::TextFields()[size_t(field)].edit, text);
}

CRecClients ClientRow(const CString& path, int id) {
  // Static because the returned row was built on a pointer to this database, which must outlive
  // the call. Each call closes the file opened by the one before, so read what you need from one
  // row before asking for the next.
  static CADODatabase database;
  database.Close();
  // EXPECT rather than ASSERT: the fatal form returns without a value and does not compile in a
  // function that returns a row.
  EXPECT_TRUE(database.Open(path));
  CRecClients row(&database, false);
  CString query;
  query.Format(_T("SELECT * FROM Clients WHERE ClientID = %d"), id);
  row.Open(CADORecordset::openQuery, query, true);
  return row;
}

TEST_F(BrowserTest, ANewClientReachesTheDatabaseItsFolderItsOwnCopyAndTheList) {
  WriteSettings(0, 0);
  AddClients({{_T("Eva"), _T("Gómez")}});
  // Limited to one use, so the first press of the history button gets this cancelling answer and
  // the second press gets the one registered below.
  responder.OnDialog(CClientHistory::IDD, [](HWND history) -> win32::ModalAnswer {
    ::SetDlgItemText(history, CClientHistory::kHistoryFields[CClientHistory::kNotes].edit, _T("Cancelled"));
    ::SendMessage(history, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  }, 1);
  responder.OnDialog(CClientHistory::IDD, [](HWND history) -> win32::ModalAnswer {
    ::SetDlgItemText(history, CClientHistory::kHistoryFields[CClientHistory::kAllergies].edit, _T("Pollen"));
    ::SendMessage(history, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  responder.OnDialog(CClientDataDlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    // No number follows the colon while the client is new; the edit test expects the same caption
    // ending in the client's id.
    EXPECT_EQ(reviewtest::ItemText(dialog, CClientDataDlg::kPersonalGroup), Text(123) + u": ");
    SetField(dialog, CClientDataDlg::kFirstNameField, _T("Ana"));
    SetField(dialog, CClientDataDlg::kLastNameField, _T("Álvarez"));
    SetField(dialog, CClientDataDlg::kClinicIdField, _T("C-7"));
    Click(dialog, CClientDataDlg::kHistoryButton);  // cancelled: nothing taken
    Click(dialog, CClientDataDlg::kHistoryButton);
    ::SetDlgItemText(dialog, CClientDataDlg::kBirthDateEdit, _T("no date"));
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);  // refused with text 190, stays open
    ::SetDlgItemText(dialog, CClientDataDlg::kBirthDateEdit, _T(""));
    Click(dialog, CClientDataDlg::kFemaleRadio);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  RunBrowser([](Dlg&, HWND hwnd) {
    Click(hwnd, Dlg::kAddClient);
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 0), (std::vector<CString>{_T("Álvarez, Ana"), _T("Gómez, Eva")}));
    // The new client sorts ahead of the existing one, so index 0 shows that the selection landed
    // on the added row.
    EXPECT_EQ(ListOf(hwnd, Dlg::kClientList).GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 2)[0], CString(_T("C-7")));
  });
  // Fatal on a mismatch, since boxes[0] is read next. The single box is the refusal of "no date";
  // the second OK must add none.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].substr(0, 10), Text(190).substr(0, 10));
  // Eva holds id 1, so the added client is 2, both as the key and as the folder name. The same
  // checks run on the shared database and on the client's own copy.
  for (const fs::path& file : {Root() / "csdb.qzr", Root() / "Clients" / "2" / "ClSn.dat"}) {
    const CRecClients row = ClientRow(sessiontest::SuitePath(file), 2);
    EXPECT_EQ(row.LastName, CString(_T("Álvarez"))) << file;
    EXPECT_EQ(row.Sex, CString(_T("Female")));
    EXPECT_EQ(row.Allergies, CString(_T("Pollen")));
    // Empty because the "Cancelled" note was typed in the history dialog that was dismissed.
    EXPECT_EQ(row.Notes, CString());
    EXPECT_NE(row.BirthDate.GetStatus(), COleDateTime::valid);
  }
}

TEST_F(BrowserTest, EditingAClientRewritesItsRowAndKeepsTheSessionsOfItsOwnCopy) {
  WriteSettings(0, 1);
  AddClients({{_T("Ana"), _T("Ruiz")}, {_T("Eva"), _T("Gómez")}});
  const CString own = reviewtest::CopyTemplate("ClSn.emp", Root() / "Clients" / "1" / "ClSn.dat");
  fixture::AddRow<CRecClients>(own, [](CRecClients& r) {
    r.ClientID = 1;
    r.LastName = _T("Ruiz");
  }, false);
  // This session exists only in the client's own file. If saving replaced that file instead of
  // updating its client row, the count of sessions below would drop to 0.
  fixture::AddRow<CRecSessions>(own, [](CRecSessions& r) {
    r.ClientID = 1;
    r.SessionID = 4;
  });
  responder.OnDialog(CClientDataDlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    EXPECT_EQ(reviewtest::ItemText(dialog, CClientDataDlg::kPersonalGroup), Text(123) + u": 1");
    EXPECT_EQ(::IsDlgButtonChecked(dialog, CClientDataDlg::kFemaleRadio), UINT(BST_CHECKED));  // Sex was empty
    SetField(dialog, CClientDataDlg::kLastNameField, _T("Alba"));
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  RunBrowser([](Dlg&, HWND hwnd) {
    Click(hwnd, Dlg::kEditClient);
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 0), (std::vector<CString>{_T("Alba, Ana"), _T("Gómez, Eva")}));
  });
  EXPECT_EQ(ClientRow(own, 1).LastName, CString(_T("Alba")));
  EXPECT_EQ(ClientRow(clients, 1).LastName, CString(_T("Alba")));
  CADODatabase database;
  ASSERT_TRUE(database.Open(own));
  CADORecordset rows(&database);
  rows.Open(CADORecordset::openQuery, _T("SELECT * FROM Sessions"), true);
  EXPECT_EQ(rows.GetRecordCount(), 1);
  CADORecordset clientRows(&database);
  clientRows.Open(CADORecordset::openQuery, _T("SELECT * FROM Clients"), true);
  // Still one row: the edit changed the existing client and did not append a second.
  EXPECT_EQ(clientRows.GetRecordCount(), 1);
}

// The record's names are the user's to give: no name is required, and a
// client typed without a last name (or with none at all) is stored and
// listed with the names as typed, no message shown.
TEST_F(BrowserTest, ANewClientNeedsNoLastName) {
  WriteSettings(0, 0);
  AddClients({{_T("Eva"), _T("Gómez")}});
  const std::pair<const TCHAR*, const TCHAR*> typed[] = {{_T("Ana"), _T("")}, {_T(""), _T("")}};
  int next = 0;
  responder.OnDialog(CClientDataDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    SetField(dialog, CClientDataDlg::kFirstNameField, typed[next].first);
    SetField(dialog, CClientDataDlg::kLastNameField, typed[next].second);
    // Advances once per opened dialog, so the two Add clicks take typed[0] and then typed[1]. A
    // third opening would read past the array.
    ++next;
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  RunBrowser([](Dlg&, HWND hwnd) {
    Click(hwnd, Dlg::kAddClient);
    Click(hwnd, Dlg::kAddClient);
    std::vector<CString> names = Column(hwnd, Dlg::kClientList, 0);
    std::sort(names.begin(), names.end());  // the list's order is its sort's, not the test's
    // The separator stays even when a name is empty: no last name gives ", Ana" and no names at
    // all give ", ", which sorts first as the shorter prefix.
    EXPECT_EQ(names, (std::vector<CString>{_T(", "), _T(", Ana"), _T("Gómez, Eva")}));
  });
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ClientRow(clients, 2).FirstName, CString(_T("Ana")));
  EXPECT_EQ(ClientRow(clients, 2).LastName, CString());
  EXPECT_EQ(ClientRow(clients, 3).FirstName, CString());
}

}  // namespace
