// The session's artifact-rejection conditions: the table made when
// missing, the old layout (an Enabled flag per row) turned into the current
// one (Scope and Bipolar), and a session without conditions given those of
// the favourite it was started from.
#include "../frame/CRecOldRejection.h"
#include "../frame/UpgradeColumn.h"
#include "CSessionMenderDlg.h"
#include "db/CADORecordset.h"
#include "datafiles/Folders.h"

namespace {

const TADOFieldInfo kRejectionColumns[] = {
    UpgradeColumn(_T("Type"), _T("TINYINT"), _T("0")),
    UpgradeColumn(_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true),
    UpgradeColumn(_T("ChannelDescription"), _T("VARCHAR(40)")),
    UpgradeColumn(_T("Condition"), _T("YESNO"), _T("False")),
    UpgradeColumn(_T("ThresholdValue"), _T("SINGLE"), _T("0")),
    UpgradeColumn(_T("Scope"), _T("YESNO"), _T("False")),
    UpgradeColumn(_T("Bipolar"), _T("YESNO"), _T("False")),
};

// The values a condition carries from the favourite to the copy.
const TCHAR* const kConditionValues[] = {_T("Type"),      _T("ChannelNumber"), _T("ChannelDescription"), _T("Condition"),
                                         _T("ThresholdValue"), _T("Scope"), _T("Bipolar")};

// A bipolar condition is one of Type 1.
constexpr int kBipolarType = 1;

}  // namespace

bool CSessionMenderDlg::CreateRejectionTable() {
  return CreateListedTable(_T("Rejection"), _T("RejectionID"), 3, 6, _T(""), true, kRejectionColumns);
}

void CSessionMenderDlg::ConvertOldRejectionTable() {
  bool oldLayout = false;
  if (!Guarded([&] { oldLayout = m_database.FieldExists(_T("Rejection"), _T("Enabled")); })) {
    FailWith(_T("Cannot open Rejection TableDef in database %s\n"), m_strDisplayName);
    return;
  }
  if (oldLayout) {
    TADOFieldInfo enabled;
    // Read through the old layout's record class, as PresetMender reads
    // it: a table lacking one of its columns is refused, not converted.
    const bool read = Guarded([&] {
      CRecOldRejection rejection(&m_database);
      rejection.OpenTable(CADORecordset::openTable, true);
      rejection.GetFieldInfo(_T("Enabled"), &enabled);
      if (!rejection.IsEOF()) {
        oldRejectionRows_ = true;
        firstEnabled_ = rejection.Enabled == 1;
      }
      rejection.Close();
    });
    if (!read) {
      FailWith(_T("Cannot open Rejection recordset in database %s\n"), m_strDisplayName);
      return;
    }
    bool dropped = false;
    if (!Guarded([&] { dropped = m_database.DropColumn(_T("Rejection"), _T("Enabled")); }) || !dropped) {
      FailWith(_T("Cannot delete Enabled field of the Rejection recordset in database %s\n"), m_strDisplayName);
      return;
    }
    // Scope takes the type and size Enabled had.
    TADOFieldInfo scope = UpgradeColumn(_T("Scope"), _T("YESNO"), _T("False"));
    scope.m_nType = enabled.m_nType;
    scope.m_lSize = enabled.m_lSize;
    AddColumnIfMissing(_T("Rejection"), scope);
  }
  const bool addedBipolar = AddColumnIfMissing(_T("Rejection"), UpgradeColumn(_T("Bipolar"), _T("YESNO"), _T("False")));
  if (!oldRejectionRows_ && !addedBipolar) return;
  const bool written = Guarded([&] {
    CADORecordset rejection(&m_database);
    rejection.Open(CADORecordset::openTable, _T("[Rejection]"), false);
    for (; !rejection.IsEOF(); rejection.MoveNext()) {
      if (oldRejectionRows_) rejection.SetFieldBool(_T("Scope"), true);
      if (addedBipolar) {
        int type = 0;
        rejection.GetFieldInt(_T("Type"), type);
        rejection.SetFieldBool(_T("Bipolar"), type == kBipolarType);
      }
      rejection.Update();
    }
    rejection.Close();
  });
  if (!written) FailWith(_T("Cannot open Rejection recordset in database %s\n"), m_strDisplayName);
}

// Conditions a session has are never replaced.
void CSessionMenderDlg::CopyRejectionFromFavourite() {
  const std::optional<SessionRow> session = FindSessionRow();
  if (!session || session->favourite.IsEmpty()) return;
  CADORecordset copy(&m_database);
  bool empty = false;
  if (!Guarded([&] {
        copy.Open(CADORecordset::openTable, _T("[Rejection]"), false);
        empty = copy.IsEOF();
      })) {
    FailWith(_T("Cannot open Rejection recordset in database %s\n"), m_strDisplayName);
    return;
  }
  if (!empty) return;
  const CString favouritePath = m_strDataRoot + _T("\\Presets\\") + session->favourite;
  CADODatabase favourite;
  if (!IsBareFileName(session->favourite) || !FileExists(favouritePath) ||
      !OpenUpgradeDatabase(favourite, favouritePath)) {
    FailWith(_T("Cannot open file %s\n"), favouritePath);
    return;
  }
  const bool copied = Guarded([&] {
    CADORecordset conditions(&favourite);
    conditions.Open(CADORecordset::openTable, _T("[Rejection]"), true);
    for (; !conditions.IsEOF(); conditions.MoveNext()) {
      copy.AddNew();
      for (const TCHAR* column : kConditionValues) {
        _variant_t value;
        conditions.GetFieldVariant(column, value);
        copy.SetFieldVariant(column, value);
      }
      copy.Update();
    }
    conditions.Close();
  });
  if (!copied) FailWith(_T("Cannot open Rejection recordset in database %s\n"), favouritePath);
}
