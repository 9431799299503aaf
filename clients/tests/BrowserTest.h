// What the browser tests share: a fresh Spanish data root with a client
// database made from "Main.emp", a channel set and a script, rows written
// through the record classes, and the browser run modally with its message
// boxes answered and kept.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ReviewDialogTest.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Formatting.h"
#include "datafiles/HomeTrainerPersonal.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ScriptRecords.h"
#include "win32/ShellBrowse.h"
#include "win32/UserCursor.h"

namespace browsertest {

using reviewtest::Click;
using reviewtest::ListOf;
using reviewtest::Text;
namespace fs = std::filesystem;

// Writes the file, making its folders first.
inline void PutFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  sessiontest::WriteFile(path, bytes);
}

// A home trainer's "Personal.dat": first and last name of 26 UTF-16 units
// each, then the birth date.
inline void PutHomeTrainerPersonal(const fs::path& path, const std::u16string& first, const std::u16string& last,
                                   double birthDate) {
  std::string bytes(kHomeTrainerPersonalSize, '\0');
  for (size_t i = 0; i < first.size(); ++i) std::memcpy(&bytes[2 * i], &first[i], 2);
  for (size_t i = 0; i < last.size(); ++i) std::memcpy(&bytes[52 + 2 * i], &last[i], 2);
  std::memcpy(&bytes[104], &birthDate, 8);
  PutFile(path, bytes);
}

struct ClientSpec {
  const TCHAR* first;
  const TCHAR* last;
  double daysSinceSession = -1;  // -1: never had a session
  bool archived = false;
  const TCHAR* clinic = _T("");
};

struct SessionSpec {
  int client;
  int number;
  const TCHAR* file;
  bool openDisplay = false;
  bool compressed = false;
  double date = 45000;
  float duration = 60;
};

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot("es_ES.UTF-8");
    fs::create_directories(Root() / "Clients");
    clients = reviewtest::CopyTemplate("Main.emp", Root() / "csdb.qzr");
    reviewtest::MakeChannelSet();
    MakeScript("walk.prt", _T("Walk"));
    g_bConfidential = false;
    g_bSessionStartPending = false;
  }
  void TearDown() override { Program().m_dbClients.Close(); }

  static fs::path Root() { return sessiontest::DataRoot(); }

  // The information block of a channel set of the data root.
  static void WriteChannelSetInfo(const char* file) {
    TChannelSetFileInfo info;
    info.Description = CString(file);
    ASSERT_TRUE(WriteChannelSetTrailer(info, sessiontest::SuitePath(Root() / "Channels" / file), true));
  }

  static void MakeScript(const char* name, const TCHAR* description) {
    const CString script = reviewtest::CopyTemplate("Protocols.emp", Root() / "Scripts" / name);
    fixture::AddRow<CRecProtocol>(script, [&](CRecProtocol& r) {
      r.Description = description;
      r.ChannelSet = _T("set.chs");
    }, true);
  }

  void WriteSettings(int period, int lastClient, bool confidential = false) {
    fixture::AddRow<CRecSettings>(clients, [&](CRecSettings& r) {
      r.InactivityPeriod = short(period);
      r.LastClientID = lastClient;
      r.Confidential = confidential;
    });
  }

  // Adds the clients in order (ids 1, 2, ...) with their folders.
  void AddClients(const std::vector<ClientSpec>& specs) {
    const double now = COleDateTime::GetCurrentTime();
    for (const ClientSpec& spec : specs) {
      fixture::AddRow<CRecClients>(clients, [&](CRecClients& r) {
        r.FirstName = spec.first;
        r.LastName = spec.last;
        r.Archived = spec.archived;
        r.ClinicID = spec.clinic;
        if (spec.daysSinceSession >= 0)
          r.LastSessionDate = COleDateTime(now - spec.daysSinceSession);
        else
          r.LastSessionDate.SetStatus(COleDateTime::null);
      }, true);
    }
  }

  void AddSessions(const std::vector<SessionSpec>& specs) {
    for (const SessionSpec& spec : specs) {
      fixture::AddRow<CRecSessions>(clients, [&](CRecSessions& r) {
        r.ClientID = spec.client;
        r.SessionID = spec.number;
        r.FileName = spec.file;
        r.OpenSession = spec.openDisplay;
        r.FullSaving = !spec.compressed;
        r.DateTime = COleDateTime(spec.date);
        r.Duration = spec.duration;
      });
      fs::create_directories(SessionFolder(spec.client, spec.number));
    }
  }

  void SetBirthDate(int client, double date) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    CString sql;
    sql.Format(_T("UPDATE Clients SET BirthDate = %f WHERE ClientID = %d"), date, client);
    ASSERT_TRUE(database.Execute(sql));
  }

  // The session's own settings copy, with the rows the statements write,
  // stamped as the program stamps it.
  static void WriteSessionSettings(int client, int number, std::initializer_list<const TCHAR*> rows) {
    const CString path = reviewtest::CopyTemplate("Settings.emp", SessionFolder(client, number) / "Settings.dat");
    CADODatabase database;
    ASSERT_TRUE(database.Open(path));
    for (const TCHAR* row : rows) ASSERT_TRUE(database.Execute(row)) << CString(row);
    database.Close();
    ASSERT_TRUE(WriteSessionFileTrailer(path, false, true));
  }

  static fs::path SessionFolder(int client, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Sess%04d", number);
    return Root() / "Clients" / std::to_string(client) / name;
  }

  // Runs the browser on the database; drive works it, then it is closed.
  INT_PTR RunBrowser(const std::function<void(CMainDatabaseDlg&, HWND)>& drive, INT_PTR boxAnswer = IDOK) {
    EXPECT_TRUE(Program().m_dbClients.IsOpen() || Program().m_dbClients.Open(clients));
    CMainDatabaseDlg browser(nullptr);
    // Warnings are answered with OK, questions with the next of answers, then
    // with boxAnswer.
    boxes.clear();
    boxCursors.clear();
    const win32::ModalResponder scripted = win32::SetModalResponder(nullptr);
    win32::SetModalResponder([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
      if (request.templateName == win32::kBrowseForFolderName) return ChooseFolder(request);
      if (request.kind != win32::ModalKind::MessageBox) return scripted(request);
      boxes.push_back(request.text);
      boxThreads.push_back(std::this_thread::get_id());
      boxCursors.push_back(win32::ShownCursorShape());
      if (onBox) onBox(request.text);
      if ((request.type & MB_TYPEMASK) == MB_OK) return IDOK;
      if (answers.empty()) return boxAnswer;
      const INT_PTR answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
    // The rule answers this run's browser only: rules outlive the run.
    responder.OnDialog(
        CMainDatabaseDlg::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(browser, hwnd);
          if (browser.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
          return std::nullopt;
        },
        1);
    const INT_PTR result = browser.DoModal();
    win32::SetModalResponder(scripted);
    return result;
  }

  // Answers the export question Yes, ticking the dependency box or not.
  void AnswerExport(bool withContent) {
    responder.OnDialog(CShowFileNamesPopup::IDD, [withContent](HWND hwnd) -> win32::ModalAnswer {
      if (withContent) ::CheckDlgButton(hwnd, CShowFileNamesPopup::kDontShowAgainId, BST_CHECKED);
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
  }

  // Answers every upgrade notice No, counting them in `notices`.
  void DeclineUpgradeNotices(int& notices) {
    responder.OnDialog(CShowFileNamesPopup::IDD, [&notices](HWND popup) -> win32::ModalAnswer {
      ++notices;
      ::SendDlgItemMessage(popup, IDCANCEL, BM_CLICK, 0, 0);
      return std::nullopt;
    });
  }

  // The folder browser's answer: the next of folderChoices, else Cancel.
  win32::ModalAnswer ChooseFolder(const win32::ModalRequest& request) {
    if (folderChoices.empty()) return IDCANCEL;
    const fs::path folder = folderChoices.front();
    folderChoices.erase(folderChoices.begin());
    const bool chosen = win32::BrowseSelectFolder(request.window, sessiontest::SuitePath(folder));
    EXPECT_TRUE(chosen) << folder;
    return chosen ? IDOK : IDCANCEL;
  }

  static std::vector<CString> Column(HWND dialog, int list, int column) {
    std::vector<CString> texts;
    CListCtrl& control = ListOf(dialog, list);
    for (int row = 0; row < control.GetItemCount(); ++row) texts.push_back(control.GetItemText(row, column));
    return texts;
  }

  static void SelectRows(HWND dialog, int list, const std::vector<int>& rows) {
    CListCtrl& control = ListOf(dialog, list);
    control.SetItemState(-1, 0, LVIS_SELECTED);
    for (int row : rows) control.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }

  static bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

  static void ClickColumn(HWND dialog, int list, int column) {
    NMLISTVIEW notify{};
    notify.hdr.hwndFrom = ::GetDlgItem(dialog, list);
    notify.hdr.idFrom = UINT_PTR(list);
    notify.hdr.code = LVN_COLUMNCLICK;
    notify.iItem = -1;
    notify.iSubItem = column;
    ::SendMessage(dialog, WM_NOTIFY, WPARAM(list), LPARAM(&notify));
  }

  int CountRows(const TCHAR* sql) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(clients));
    CADORecordset rows(&database);
    rows.Open(CADORecordset::openQuery, sql, true);
    return int(rows.GetRecordCount());
  }

  int StoredSettingsLastClient() {
    CADODatabase database;
    EXPECT_TRUE(database.Open(clients));
    CRecSettings row(&database);
    row.OpenTable(CADORecordset::openTable, true);
    return row.LastClientID;
  }

  CString clients;
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  std::vector<std::thread::id> boxThreads;  // where each box was shown
  std::vector<UINT_PTR> boxCursors;         // the cursor shape shown with each box
  std::function<void(const std::u16string&)> onBox;  // looks at the screen while a box is up
  std::vector<fs::path> folderChoices;      // the folder browser's answers, in turn
  std::vector<INT_PTR> answers;             // the questions' answers, in turn, before boxAnswer
};

}  // namespace browsertest
