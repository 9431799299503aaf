// Client and session texts from the client database, typed dates and SQL
// quoting.
#include <gtest/gtest.h>

#include "QueryFixtures.h"
#include "datafiles/ClientSessionTexts.h"

using namespace testenv;

namespace {

class ClientSessionTextsTest : public ClientDatabaseTest {
 protected:
  void SetUp() override {
    ClientDatabaseTest::SetUp();
    AddAnnaSmith(7);
    AddClient(8, [](CRecClients& c) {
      c.FirstName = _T("J");
      c.LastName = _T("Li");
      c.ClinicID = _T("C-12");
    });
    AddSession(7, 3, [](CRecSessions& s) {
      s.DateTime = COleDateTime(2024, 3, 5, 14, 30, 0);
      s.Duration = 3725.5f;
      s.Description = _T("Calm");
      s.CPTCode = _T("90901");
      s.Notes = _T("went well");
    });
    // A session with a null date and no duration set shows what the texts do with missing values.
    AddSession(7, 4, [](CRecSessions& s) { s.DateTime.SetStatus(COleDateTime::null); });
    g_nCurrentClientID = 7;
    g_nCurrentSessionID = 3;
  }
};

TEST_F(ClientSessionTextsTest, ClientNameWithAndWithoutClinicAndMasked) {
  const CString client = LoadLangString(358) + _T(": ");
  EXPECT_EQ(ClientDisplayName(), client + _T("Smith, Anna"));
  g_bConfidential = true;
  // Masking keeps two letters of the last name and one of the first, so Smith and Anna become
  // Sm*** and A***.
  EXPECT_EQ(ClientDisplayName(), client + _T("Sm***, A***"));
  g_nCurrentClientID = 8;
  // Masking is still on, but Li and J have no letters beyond those kept and come out whole. The
  // clinic id goes in front of the name.
  EXPECT_EQ(ClientDisplayName(), client + _T("C-12 - Li, J"));
  // An unknown client gives an empty text, without even the label.
  g_nCurrentClientID = 99;
  EXPECT_EQ(ClientDisplayName(), CString());
}

TEST_F(ClientSessionTextsTest, SessionTexts) {
  const CString date = LoadLangString(2024) + _T(": ");
  const CString time = LoadLangString(2023) + _T(": ");
  EXPECT_EQ(SessionHeaderText(7, 3), date + _T("3/5/2024\t\t") + time + _T("2:30:00 PM"));
  // With no date the labels and tabs stay; without a session row the text is empty altogether.
  EXPECT_EQ(SessionHeaderText(7, 4), date + _T("\t\t") + time);
  EXPECT_EQ(SessionHeaderText(7, 5), CString());
  EXPECT_EQ(SessionDateText(7, 3), CString(_T("3/5/2024 2:30:00 PM")));
  // 3725.5 seconds are 3600 + 120 + 5.5, so 01:02:05.5000.
  EXPECT_EQ(SessionDurationText(7, 3), CString(_T("01:02:05.5000")));
  EXPECT_EQ(SessionDurationText(7, 4), CString(_T("00:00:00.0000")));
  const CString summary = LoadLangString(2025) + _T(": Calm\n") + date + _T("3/5/2024\n") + time +
                          _T("2:30:00 PM\n") + LoadLangString(2022) + _T(": 01:02:05.5000\n") +
                          LoadLangString(408) + _T(": 90901");
  // The summary takes no client or session and goes by the two current ids set in SetUp; true adds
  // the notes.
  EXPECT_EQ(SessionSummaryText(false), summary);
  EXPECT_EQ(SessionSummaryText(true), summary + _T("\n\n") + LoadLangString(580) + _T(":\nwent well"));
}

TEST_F(ClientSessionTextsTest, TypedDates) {
  COleDateTime date;
  // An empty field is accepted, and the invalid status tells the caller that no date was given.
  EXPECT_TRUE(ParseDateField(nullptr, CString(), date));
  EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
  EXPECT_TRUE(ParseDateField(nullptr, _T("3/5/2024"), date));
  EXPECT_EQ(date.GetYear(), 2024);
  EXPECT_EQ(date.GetDay(), 5);
  // The second is a proper date but too early; both are refused with a warning.
  for (const TCHAR* bad : {_T("not a date"), _T("1/1/1800")}) {
    MessageLog log(IDOK);
    EXPECT_FALSE(ParseDateField(nullptr, bad, date)) << CString(bad);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.types[0], static_cast<UINT>(MB_OK | MB_ICONWARNING));
  }
}

TEST(QuoteSqlTextTest, DoublesSingleQuotes) {
  EXPECT_EQ(QuoteSqlText(_T("O'Neil")), CString(_T("'O''Neil'")));
  EXPECT_EQ(QuoteSqlText(CString()), CString(_T("''")));
  // Two outer quotes and the inner one doubled make four.
  EXPECT_EQ(QuoteSqlText(_T("'")), CString(_T("''''")));
}

}  // namespace
