// The column level of CADORecordset: typed getters and setters of the
// current row's values, by name or by position, and column descriptions.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "com/OleDate.h"
#include "com/Variant.h"
#include "db/CADORecordset.h"
#include "db/NumberText.h"
#include "win32/Locale.h"
#include "win32/Utf.h"

namespace {

std::u16string_view FieldView(LPCTSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

bool EmptyOrNull(const VARIANT& v) { return v.vt == VT_EMPTY || v.vt == VT_NULL; }

double DecimalValue(const DECIMAL& d) {
  double value = static_cast<double>(d.Hi32) * 18446744073709551616.0 + static_cast<double>(d.Lo64);
  for (int i = 0; i < d.scale; ++i) value /= 10.0;
  return d.sign == DECIMAL_NEG ? -value : value;
}

double CurrencyValue(const CY& cy) {
  double value = 0;
  VarR8FromCy(cy, &value);
  return value;
}

// The amount as the user's locale writes money, or as "%f" prints it when
// the locale's text does not fit in 63 characters. The currency formatting
// reads its number with a point only: "%f" under the program's numeric
// locale may write a comma, which it refuses, so it gets the digits with
// the point.
CString CurrencyText(const CY& cy) {
  const double value = CurrencyValue(cy);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  const CString plain(buffer);
  const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 6);
  if (written.ec != std::errc()) return plain;
  *written.ptr = 0;
  TCHAR formatted[64];
  if (GetCurrencyFormat(LOCALE_USER_DEFAULT, 0, CString(buffer), nullptr, formatted, 64) == 0) return plain;
  return formatted;
}

CString DateText(DATE date, const CString& format) {
  com::DateFields f;
  if (!com::SplitDate(date, com::DateRounding::Second, f)) return _T("Invalid DateTime");
  std::tm t{};
  t.tm_year = f.year - 1900;
  t.tm_mon = f.month - 1;
  t.tm_mday = f.day;
  t.tm_hour = f.hour;
  t.tm_min = f.minute;
  t.tm_sec = f.second;
  t.tm_wday = f.dayOfWeek;
  t.tm_yday = f.dayOfYear - 1;
  const std::string pattern = win32::ToUtf8(format.IsEmpty() ? _T("%Y-%m-%d %H:%M:%S") : format.GetString());
  char buffer[1024];
  const size_t n = pattern.empty() ? 0 : std::strftime(buffer, sizeof buffer, pattern.c_str(), &t);
  CString text(std::u16string_view(win32::FromUtf8(std::string_view(buffer, n))));
  return text.Left(255);
}

VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}

// The text table of the accessors; false for a type that has no text.
bool ToText(const VARIANT& v, const CString& dateFormat, CString& out) {
  CString text;
  switch (v.vt) {
    case VT_EMPTY: case VT_NULL: break;
    case VT_I2: text = IntToText(v.iVal); break;
    case VT_UI1: text = IntToText(v.bVal); break;
    case VT_I4: text = LongToText(v.lVal); break;
    case VT_INT: text = IntToText(v.intVal); break;
    case VT_UI4: text = ULongToText(v.ulVal); break;
    case VT_R4: text = FloatToText(v.fltVal); break;
    case VT_R8: text = DoubleToText(v.dblVal, 20); break;
    case VT_DECIMAL: text = DoubleToText(DecimalValue(v.decVal), 20); break;
    case VT_CY: text = CurrencyText(v.cyVal); break;
    case VT_DATE: text = DateText(v.date, dateFormat); break;
    case VT_BSTR: text = v.bstrVal ? v.bstrVal : _T(""); break;
    case VT_BOOL: text = v.boolVal == VARIANT_TRUE ? _T("T") : _T("F"); break;
    default: return false;
  }
  out = text;
  return true;
}

int ToInt(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: case VT_NULL: return 0;
    case VT_I2: return v.iVal;
    case VT_BOOL: return v.boolVal;
    case VT_UI1: return v.bVal;
    case VT_INT: return v.intVal;
    default: return v.iVal;  // the low 16 bits of whatever is stored
  }
}

double ToDouble(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: case VT_NULL: return 0.0;
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_INT: return v.intVal;
    case VT_UI1: return v.bVal;
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_CY: return CurrencyValue(v.cyVal);
    case VT_DECIMAL: return DecimalValue(v.decVal);
    default: return v.dblVal;  // the 8 bytes as stored: a date's day count
  }
}

bool ToBool(const VARIANT& v, bool& out) {
  if (EmptyOrNull(v)) {
    out = false;
    return true;
  }
  if (v.vt != VT_BOOL) return false;
  out = v.boolVal == VARIANT_TRUE;
  return true;
}

bool ToCurrency(const VARIANT& v, COleCurrency& out) {
  if (EmptyOrNull(v)) {
    out.m_cur.int64 = 0;
    out.SetStatus(COleCurrency::null);
    return true;
  }
  if (v.vt != VT_CY) return false;
  out.m_cur = v.cyVal;
  out.SetStatus(COleCurrency::valid);
  return true;
}

bool ToDate(const VARIANT& v, COleDateTime& out, bool acceptText) {
  if (EmptyOrNull(v)) {
    out.SetStatus(COleDateTime::null);
    return true;
  }
  if (v.vt == VT_DATE) {
    out.m_dt = v.date;
    out.SetStatus(COleDateTime::valid);
    return true;
  }
  if (v.vt != VT_BSTR || !acceptText) return false;
  VARIANT date = Make(VT_EMPTY);
  if (SUCCEEDED(VariantChangeType(&date, &v, 0, VT_DATE))) {
    out.m_dt = date.date;
    out.SetStatus(COleDateTime::valid);
  }
  return true;
}

// A value put into the pending edit; the provider's errors become the
// recordset's own.
template <class Put>
bool PutConverted(CADORecordset& recordset, Put&& put) {
  try {
    put();
    return true;
  } catch (const _com_error& e) {
    recordset.RaiseError(e);
  }
}

// A text as a BSTR would carry it: up to its first zero character, and an
// empty text as NULL.
ado::Cell TextCell(const CString& value) {
  return value.IsEmpty() ? ado::Cell() : ado::Cell(std::u16string(value.GetString()));
}

// Yes as VARIANT_TRUE (-1), no as 0.
ado::Cell BoolCell(bool value) { return ado::Cell(int64_t{value ? VARIANT_TRUE : VARIANT_FALSE}); }

// An amount in currency's ten-thousandths, as a number.
ado::Cell CurrencyCell(const COleCurrency& value) {
  return ado::Cell(static_cast<double>(value.m_cur.int64) / 10000.0);
}

}  // namespace

int CADORecordset::ColumnIndex(LPCTSTR name) const { return Provider().FieldIndex(name); }

int CADORecordset::ColumnIndexAt(int index) const {
  // Positions travel as 16-bit integers, as the provider takes them.
  const int position = static_cast<SHORT>(index);
  Provider().Field(position);
  return position;
}

_variant_t CADORecordset::ReadValue(LPCTSTR name, LPCTSTR otherInfo) {
  try {
    VARIANT value = Provider().GetVariant(ColumnIndex(name));
    return _variant_t(value, false);
  } catch (const _com_error& e) {
    RaiseError(e, otherInfo);
  }
}

_variant_t CADORecordset::ReadValueAt(int index) {
  try {
    VARIANT value = Provider().GetVariant(ColumnIndexAt(index));
    return _variant_t(value, false);
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADORecordset::WriteValue(LPCTSTR name, const VARIANT& value) {
  return PutConverted(*this, [&] { Provider().PutVariant(ColumnIndex(name), value); });
}

bool CADORecordset::WriteValueAt(int index, const VARIANT& value) {
  return PutConverted(*this, [&] { Provider().PutVariant(ColumnIndexAt(index), value); });
}

bool CADORecordset::WriteCell(LPCTSTR name, ado::Cell value) {
  return PutConverted(*this, [&] { Provider().PutValue(ColumnIndex(name), std::move(value)); });
}

bool CADORecordset::WriteCellAt(int index, ado::Cell value) {
  return PutConverted(*this, [&] { Provider().PutValue(ColumnIndexAt(index), std::move(value)); });
}

bool CADORecordset::GetFieldByte(LPCTSTR name, BYTE& value) {
  const _variant_t v = ReadValue(name);
  value = EmptyOrNull(v) ? 0 : v.bVal;
  return true;
}

bool CADORecordset::GetFieldInt(LPCTSTR name, int& value) {
  const CString column = CString(_T("Column: ")) + name;
  value = ToInt(ReadValue(name, column));
  return true;
}

bool CADORecordset::GetFieldIntAt(int index, int& value) {
  value = ToInt(ReadValueAt(index));
  return true;
}

bool CADORecordset::GetFieldLong(LPCTSTR name, long& value) {
  const _variant_t v = ReadValue(name);
  value = EmptyOrNull(v) ? 0 : v.lVal;
  return true;
}

bool CADORecordset::GetFieldLongAt(int index, long& value) {
  const _variant_t v = ReadValueAt(index);
  value = EmptyOrNull(v) ? 0 : v.lVal;
  return true;
}

bool CADORecordset::GetFieldULong(LPCTSTR name, unsigned long& value) {
  const _variant_t v = ReadValue(name);
  value = EmptyOrNull(v) ? 0 : v.ulVal;
  return true;
}

bool CADORecordset::GetFieldULongAt(int index, unsigned long& value) {
  const _variant_t v = ReadValueAt(index);
  value = EmptyOrNull(v) ? 0 : v.ulVal;
  return true;
}

bool CADORecordset::GetFieldDouble(LPCTSTR name, double& value) {
  value = ToDouble(ReadValue(name));
  return true;
}

bool CADORecordset::GetFieldText(LPCTSTR name, CString& value, CString dateFormat) {
  return ToText(ReadValue(name), dateFormat, value);
}

bool CADORecordset::GetFieldTextAt(int index, CString& value, CString dateFormat) {
  return ToText(ReadValueAt(index), dateFormat, value);
}

bool CADORecordset::GetFieldCurrency(LPCTSTR name, COleCurrency& value) { return ToCurrency(ReadValue(name), value); }

bool CADORecordset::GetFieldCurrencyAt(int index, COleCurrency& value) {
  return ToCurrency(ReadValueAt(index), value);
}

bool CADORecordset::GetFieldDate(LPCTSTR name, COleDateTime& value) { return ToDate(ReadValue(name), value, true); }

bool CADORecordset::GetFieldDateAt(int index, COleDateTime& value) {
  return ToDate(ReadValueAt(index), value, false);
}

bool CADORecordset::GetFieldVariant(LPCTSTR name, VARIANT& value) {
  _variant_t v = ReadValue(name);
  VariantClear(&value);
  value = v.Detach();
  return true;
}

bool CADORecordset::GetFieldVariantAt(int index, VARIANT& value) {
  _variant_t v = ReadValueAt(index);
  VariantClear(&value);
  value = v.Detach();
  return true;
}

bool CADORecordset::GetFieldCellAt(int index, ado::Cell& value) {
  try {
    value = Provider().TypedValue(ColumnIndexAt(index));
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADORecordset::GetFieldBool(LPCTSTR name, bool& value) { return ToBool(ReadValue(name), value); }

bool CADORecordset::GetFieldBoolAt(int index, bool& value) { return ToBool(ReadValueAt(index), value); }

bool CADORecordset::IsFieldNull(LPCTSTR name) { return ReadValue(name).vt == VT_NULL; }
bool CADORecordset::IsFieldNullAt(int index) { return ReadValueAt(index).vt == VT_NULL; }
bool CADORecordset::IsFieldEmpty(LPCTSTR name) { return EmptyOrNull(ReadValue(name)); }
bool CADORecordset::IsFieldEmptyAt(int index) { return EmptyOrNull(ReadValueAt(index)); }

bool CADORecordset::PutFieldValue(LPCTSTR name, const VARIANT& value) { return WriteValue(name, value); }

bool CADORecordset::PutFieldValueAt(const VARIANT& position, const VARIANT& value) {
  return WriteValueAt(position.iVal, value);
}

// The typed setters hand the provider the value a VARIANT of their type
// converts to, without building the VARIANT.
bool CADORecordset::SetFieldByte(LPCTSTR name, BYTE value) { return WriteCell(name, ado::Cell(int64_t{value})); }

bool CADORecordset::SetFieldInt(LPCTSTR name, int value) {
  return WriteCell(name, ado::Cell(int64_t{static_cast<SHORT>(value)}));
}

bool CADORecordset::SetFieldIntAt(int index, int value) {
  return WriteCellAt(index, ado::Cell(int64_t{static_cast<SHORT>(value)}));
}

bool CADORecordset::SetFieldLong(LPCTSTR name, long value) {
  return WriteCell(name, ado::Cell(int64_t{static_cast<LONG>(value)}));
}

bool CADORecordset::SetFieldLongAt(int index, long value) {
  return WriteCellAt(index, ado::Cell(int64_t{static_cast<LONG>(value)}));
}

bool CADORecordset::SetFieldULong(LPCTSTR name, unsigned long value) {
  return WriteCell(name, ado::Cell(int64_t{static_cast<ULONG>(value)}));
}

bool CADORecordset::SetFieldULongAt(int index, unsigned long value) {
  return WriteCellAt(index, ado::Cell(int64_t{static_cast<ULONG>(value)}));
}

bool CADORecordset::SetFieldDouble(LPCTSTR name, double value) { return WriteCell(name, ado::Cell(value)); }

bool CADORecordset::SetFieldDoubleAt(int index, double value) { return WriteCellAt(index, ado::Cell(value)); }

bool CADORecordset::SetFieldText(LPCTSTR name, const CString& value) { return WriteCell(name, TextCell(value)); }

bool CADORecordset::SetFieldTextAt(int index, const CString& value) { return WriteCellAt(index, TextCell(value)); }

bool CADORecordset::SetFieldCurrency(LPCTSTR name, const COleCurrency& value) {
  if (value.GetStatus() == COleCurrency::invalid) return false;
  return WriteCell(name, CurrencyCell(value));
}

bool CADORecordset::SetFieldCurrencyAt(int index, const COleCurrency& value) {
  if (value.GetStatus() == COleCurrency::invalid) return false;
  return WriteCellAt(index, CurrencyCell(value));
}

bool CADORecordset::SetFieldDate(LPCTSTR name, const COleDateTime& value) {
  return WriteCell(name, value.GetStatus() == COleDateTime::valid ? ado::Cell(value.m_dt) : ado::Cell());
}

bool CADORecordset::SetFieldDateAt(int index, const COleDateTime& value) {
  return WriteCellAt(index, ado::Cell(value.m_dt));
}

bool CADORecordset::SetFieldVariant(LPCTSTR name, const VARIANT& value) { return WriteValue(name, value); }

bool CADORecordset::SetFieldVariantAt(int index, const VARIANT& value) { return WriteValueAt(index, value); }

bool CADORecordset::SetFieldBool(LPCTSTR name, bool value) { return WriteCell(name, BoolCell(value)); }

bool CADORecordset::SetFieldBoolAt(int index, bool value) { return WriteCellAt(index, BoolCell(value)); }

bool CADORecordset::SetFieldEmpty(LPCTSTR name) { return WriteCell(name, ado::Cell()); }

bool CADORecordset::SetFieldEmptyAt(int index) { return WriteCellAt(index, ado::Cell()); }

void CADORecordset::FillFieldInfo(const ado::FieldInfo& field, TADOFieldInfo* info) {
  info->m_strName = CString(std::u16string_view(field.name));
  info->m_nType = static_cast<SHORT>(field.type.type);
  info->m_lSize = ado::DefinedSize(field.type);
  info->m_lAttributes = field.Attributes();
}

bool CADORecordset::GetFieldInfo(LPCTSTR name, TADOFieldInfo* info) {
  try {
    FillFieldInfo(Provider().Field(ColumnIndex(name)), info);
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADORecordset::GetFieldInfoAt(int index, TADOFieldInfo* info) {
  FillFieldInfo(Provider().Field(ColumnIndexAt(index)), info);
  return true;
}

long CADORecordset::GetFieldCount() { return Provider().FieldCount(); }

CString CADORecordset::GetRowsText(LPCTSTR columnSeparator, LPCTSTR rowSeparator, long rows) {
  const std::u16string_view columns = columnSeparator && *columnSeparator ? FieldView(columnSeparator) : u"\t";
  const std::u16string_view lines = rowSeparator && *rowSeparator ? FieldView(rowSeparator) : u"\r";
  if (rows == 0) rows = GetRecordCount();
  return CString(std::u16string_view(Provider().GetString(rows, columns, lines, u"")));
}
