// Fixtures of the tests of the data queries and exports: a modal script that
// plays the user through save dialogs and message boxes in a fixed order,
// the client database opened as the program-wide connection, and the
// bytes of an export.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TestEnvironment.h"
#include "datafiles/CSaveFileDialog.h"
#include "db/ProgramObjects.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace testenv {

// The user's part, step by step: each modal run must be the next step's
// kind; a run the script does not expect fails the test by its exception.
class ModalScript {
 public:
  ModalScript() {
    previous_ = win32::SetModalResponder([this](const win32::ModalRequest& request) { return Next(request); });
  }
  ~ModalScript() { win32::SetModalResponder(previous_); }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // A save dialog in which the name is typed and OK pressed.
  ModalScript& Save(const CString& typed) {
    return Add(win32::ModalKind::CommonDialog, [typed](const win32::ModalRequest&) -> INT_PTR {
      CSaveFileDialog::Active()->SetTypedFileName(typed);
      return IDOK;
    });
  }
  ModalScript& CancelSave() { return Add(win32::ModalKind::CommonDialog, [](auto&) -> INT_PTR { return IDCANCEL; }); }
  ModalScript& Box(INT_PTR answer) {
    return Add(win32::ModalKind::MessageBox, [answer](auto&) { return answer; });
  }
  ModalScript& Add(win32::ModalKind kind, std::function<INT_PTR(const win32::ModalRequest&)> act) {
    steps_.push_back({kind, std::move(act)});
    return *this;
  }

  bool Finished() const { return steps_.empty(); }
  std::vector<win32::ModalRequest> seen;
  // The texts of the message boxes seen, in order.
  std::vector<CString> BoxTexts() const {
    std::vector<CString> texts;
    for (const auto& request : seen) {
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(CString(std::u16string_view(request.text)));
    }
    return texts;
  }

 private:
  struct Step {
    win32::ModalKind kind;
    std::function<INT_PTR(const win32::ModalRequest&)> act;
  };
  win32::ModalAnswer Next(const win32::ModalRequest& request) {
    seen.push_back(request);
    if (steps_.empty() || steps_.front().kind != request.kind)
      throw std::logic_error("unexpected " + win32::DescribeModalRequest(request));
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step.act(request);
  }

  std::deque<Step> steps_;
  win32::ModalResponder previous_;
};

// "csdb.qzr" made afresh in the data root from its template, changed by
// the statements, and open as the program-wide client database.
inline void OpenFreshClientDatabase(std::initializer_list<const TCHAR*> statements) {
  Program().m_dbClients.Close();
  const CString path = MakeDatabase("Main.emp", DataRoot() / "csdb.qzr", statements);
  ASSERT_TRUE(Program().m_dbClients.Open(path));
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

}  // namespace testenv

#include "ScopedEnvironment.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"

namespace testenv {

// A client database with clients and sessions added through the record
// classes, the user's locale pinned to en_US (dates "3/5/2024",
// "2:30:00 PM", list separator ",").
class ClientDatabaseTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    environment_.Set("AURELON_LOCALE", "en_US.UTF-8");
    OpenFreshClientDatabase({});
    g_bConfidential = false;
    g_chListSeparator = _T(',');
  }
  void TearDown() override { Program().m_dbClients.Close(); }

  template <class Fill>
  void AddClient(int id, Fill fill) {
    CRecClients client(&Program().m_dbClients, false);
    ASSERT_TRUE(client.OpenTable(CADORecordset::openTable, false));
    ASSERT_TRUE(client.AddNew());
    client.ClientID = id;
    client.BirthDate.SetStatus(COleDateTime::null);
    client.DateofOnset.SetStatus(COleDateTime::null);
    fill(client);
    ASSERT_TRUE(client.Update());
    client.Close();
  }
  // The client most tests read back: Anna Smith under the ID, any further
  // fields set by more().
  template <class Fill>
  void AddAnnaSmith(int id, Fill more) {
    AddClient(id, [&](CRecClients& c) {
      c.FirstName = _T("Anna");
      c.LastName = _T("Smith");
      more(c);
    });
  }
  void AddAnnaSmith(int id) { AddAnnaSmith(id, [](CRecClients&) {}); }
  template <class Fill>
  void AddSession(int clientId, int sessionId, Fill fill) {
    CRecSessions session(&Program().m_dbClients);
    ASSERT_TRUE(session.OpenTable(CADORecordset::openTable, false));
    ASSERT_TRUE(session.AddNew());
    session.ClientID = clientId;
    session.SessionID = sessionId;
    fill(session);
    ASSERT_TRUE(session.Update());
    session.Close();
  }

  ScopedEnvironment environment_;
};

}  // namespace testenv
