// The field binders through which record classes exchange their members
// with the columns of the current row.
#include "db/CADORecordset.h"

CString CADORecordset::StripBrackets(LPCTSTR bracketed) {
  // The first and last characters are the brackets; names are far shorter
  // than the 259 characters a column name may have.
  const CString name(bracketed);
  const int length = name.GetLength();
  // "[Title]" has 7 characters, so 5 are taken from position 1, giving "Title". Text under two
  // characters cannot hold both brackets and gives an empty name.
  return length < 2 ? CString() : name.Mid(1, std::min(length - 2, 259));
}

void CADORecordset::BindInt(bool* load, LPCTSTR column, int* member, bool skipOnStore) {
  const CString name = StripBrackets(column);
  if (*load) {
    // Starting from 0 means the member becomes 0 when the getter leaves the value unset.
    long value = 0;
    GetFieldLong(name, value);
    *member = static_cast<int>(value);
  } else if (!skipOnStore) {
    // With skipOnStore set, the column is loaded but Update does not write it from the member.
    SetFieldLong(name, *member);
  }
}

void CADORecordset::BindShort(bool* load, LPCTSTR column, short* member) {
  const CString name = StripBrackets(column);
  if (*load) {
    // Read through an int and then narrowed, so a value outside the range of short does not
    // survive the load.
    int value = 0;
    GetFieldInt(name, value);
    *member = static_cast<short>(value);
  } else {
    SetFieldInt(name, *member);
  }
}

void CADORecordset::BindByte(bool* load, LPCTSTR column, BYTE* member) {
  const CString name = StripBrackets(column);
  // The getter works on the member itself, so a value it does not write leaves the old one, unlike
  // in BindInt.
  if (*load)
    GetFieldByte(name, *member);
  else
    SetFieldByte(name, *member);
}

void CADORecordset::BindBool(bool* load, LPCTSTR column, BOOL* member) {
  const CString name = StripBrackets(column);
  if (!*load) {
    // Only 1 is stored as true; 2 or -1 is stored as false.
    SetFieldBool(name, *member == 1);
    return;
  }
  bool value = false;
  // If the getter fails, the old member is reduced to 0 or 1: 1 stays 1 and 5 becomes 0.
  if (GetFieldBool(name, value))
    *member = value ? 1 : 0;
  else
    *member = *member == 1 ? 1 : 0;  // neither NULL nor a yes/no value
}

void CADORecordset::BindDouble(bool* load, LPCTSTR column, float* member) {
  const CString name = StripBrackets(column);
  if (*load) {
    // Starts from the member, so it survives a getter that writes nothing.
    double value = *member;
    GetFieldDouble(name, value);
    *member = static_cast<float>(value);
  } else {
    // The float is widened as it stands: 0.1f goes out as about 0.100000001.
    SetFieldDouble(name, *member);
  }
}

void CADORecordset::BindReal(bool* load, LPCTSTR column, double* member) {
  const CString name = StripBrackets(column);
  if (*load)
    GetFieldDouble(name, *member);
  else
    SetFieldDouble(name, *member);
}

void CADORecordset::BindString(bool* load, LPCTSTR column, CString* member) {
  const CString name = StripBrackets(column);
  // The empty format leaves the text of date values to GetFieldText.
  if (*load)
    GetFieldText(name, *member, CString());
  else
    SetFieldText(name, *member);
}

// As in BindReal, the member is passed without conversion in both directions.
void CADORecordset::BindDateTime(bool* load, LPCTSTR column, COleDateTime* member) {
  const CString name = StripBrackets(column);
  if (*load)
    GetFieldDate(name, *member);
  else
    SetFieldDate(name, *member);
}
