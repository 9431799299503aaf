// The Clients and Sessions steps: ArchivePath and the six newer Sessions
// columns added with their starting values, and an old text BirthDate
// column turned into a date column.
#include <map>
#include <new>

#include "CSettingsMenderDlg.h"
#include "ado/AdoDefs.h"
#include "com/ComTypes.h"
#include "com/Variant.h"
#include "db/CADORecordset.h"
#include "mfc/COleDateTime.h"
#include "db/ClientTableUpgrades.h"
#include "win32/Locale.h"

namespace {

// One client's birth date as read from the old text column.
struct OldBirthDate {
  CString text;
  DATE date = 0;
  bool readable = true;
};

}  // namespace

void CSettingsMenderDlg::AddArchivePathColumn() {
  if (!AddColumnIfMissing(_T("Clients"), ArchivePathColumn())) return;
  if (!Guarded([&] { m_database.Execute(_T("UPDATE [Clients] SET [ArchivePath] = ''")); }))
    FailWith(_T("Cannot open Clients recordset in database %s\n"), m_strDisplayName);
}

// Every text is read in the user's locale, date only; an empty one is day
// 0. A text that is no date is day 0 too, and is kept, with the others of
// its kind, in a column BirthDateText made only for them, so that no
// birth date is lost. The column changes in one transaction and the dates
// go back to their clients by ClientID: a failure half-way leaves the old
// column as it was.
void CSettingsMenderDlg::ConvertBirthDateColumn() {
  const int due = RetypeDue(_T("Clients"), _T("BirthDate"), ado::adDate, _T("Cannot open Clients TableDef in database %s\n"));
  if (due <= 0) return;
  std::map<int, OldBirthDate> dates;
  bool anyUnreadable = false;
  long rowCount = 0;
  bool roomless = false;
  const auto readRows = [&](CADORecordset& rows) {
    for (; !rows.IsEOF(); rows.MoveNext()) {
      int id = 0;
      CString first, last;
      OldBirthDate birth;
      rows.GetFieldIntAt(0, id);
      rows.GetFieldTextAt(1, first);
      rows.GetFieldTextAt(2, last);
      rows.GetFieldTextAt(3, birth.text);
      if (!birth.text.IsEmpty() &&
          FAILED(VarDateFromStr(birth.text.GetString(), LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, &birth.date))) {
        birth.date = 0;
        birth.readable = false;
        anyUnreadable = true;
        CString line;
        line.Format(_T("Cannot get Birthday from string for client %s, %s\n"), last.GetString(), first.GetString());
        Log(line);
      }
      dates[id] = birth;
    }
  };
  const bool read = Guarded([&] {
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openQuery, _T("SELECT [ClientID], [FirstName], [LastName], [BirthDate] FROM [Clients]"), true);
    rowCount = rows.GetRecordCount();
    try {
      readRows(rows);
    } catch (const std::bad_alloc&) {
      roomless = true;
    }
    rows.Close();
  });
  if (roomless) {
    CString line;
    line.Format(_T("Could not allocate memory for an array of Clients of size: %d\n")
                    _T("Exiting Modify without doing anything.\n"),
                static_cast<int>(rowCount));
    Fail(line);
    return;
  }
  if (!read) {
    FailWith(_T("Cannot open Clients recordset in database %s\n"), m_strDisplayName);
    return;
  }
  const bool converted = InOneTransaction([&] {
    if (!m_database.DropColumn(_T("Clients"), _T("BirthDate"))) return false;
    if (!::AddColumnIfMissing(m_database, _T("Clients"), UpgradeColumn(_T("BirthDate"), _T("DATETIME")))) return false;
    if (anyUnreadable &&
        !::AddColumnIfMissing(m_database, _T("Clients"), UpgradeColumn(_T("BirthDateText"), _T("VARCHAR(255)"))))
      return false;
    if (dates.empty()) return true;
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openTable, _T("[Clients]"), false);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      int id = 0;
      rows.GetFieldInt(_T("ClientID"), id);
      const auto birth = dates.find(id);
      if (birth == dates.end()) continue;
      rows.SetFieldDate(_T("BirthDate"), COleDateTime(birth->second.date));
      if (!birth->second.readable) rows.SetFieldText(_T("BirthDateText"), birth->second.text);
      if (!rows.Update()) return false;
    }
    rows.Close();
    return true;
  });
  if (!converted) FailWith(_T("Cannot delete BirthDate field of the Clients recordset in database %s\n"), m_strDisplayName);
}

void CSettingsMenderDlg::AddSessionsColumns() {
  std::array<bool, 6> added{};
  bool any = false;
  for (size_t i = 0; i < added.size(); ++i) {
    added[i] = AddColumnIfMissing(_T("Sessions"), SessionsUpgradeColumns()[i]);
    any = any || added[i];
  }
  if (any && !Guarded([&] { SetAddedSessionsColumns(m_database, added); }))
    FailWith(_T("Cannot open Sessions recordset in database %s\n"), m_strDisplayName);
}
