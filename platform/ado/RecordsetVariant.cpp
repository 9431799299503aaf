// The VARIANT face of the recordset: values typed by their column as ADO
// types them, values written from VARIANTs, and GetString.
#include <cmath>
#include <cstring>

#include "ado/Error.h"
#include "ado/Recordset.h"
#include "com/Bstr.h"
#include "com/SafeArray.h"

namespace ado {
namespace {

VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}

VARIANT TextVariant(const std::u16string& text) {
  VARIANT v = Make(VT_BSTR);
  v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return v;
}

VARIANT DecimalVariant(double value, int scale) {
  VARIANT v;
  VariantInit(&v);
  const double scaled = std::nearbyint(std::fabs(value) * std::pow(10.0, scale));
  v.decVal.Hi32 = 0;
  v.decVal.Lo64 = static_cast<ULONGLONG>(scaled);
  v.decVal.scale = static_cast<BYTE>(scale);
  v.decVal.sign = value < 0 ? DECIMAL_NEG : 0;
  v.vt = VT_DECIMAL;
  return v;
}

// A binary value as ADO hands it out: a one-dimensional byte SAFEARRAY.
SAFEARRAY* ByteArray(const Blob& bytes) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  void* data = nullptr;
  if (array && SUCCEEDED(SafeArrayAccessData(array, &data))) {
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
  }
  return array;
}

// The bytes of a one-dimensional byte SAFEARRAY (none for a null array).
Blob BytesOf(SAFEARRAY* array) {
  LONG lower = 0, upper = -1;
  void* data = nullptr;
  if (!array || FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)) ||
      FAILED(SafeArrayAccessData(array, &data)))
    return {};
  const auto* first = static_cast<const uint8_t*>(data);
  Blob bytes(first, first + (upper - lower + 1));
  SafeArrayUnaccessData(array);
  return bytes;
}

// A value whose storage does not fit its declared type (written by another
// tool) is given by what it is.
VARIANT ByStorage(const Cell& c) {
  VARIANT v = Make(VT_NULL);
  if (c.IsInteger()) {
    v.vt = VT_I4;
    v.lVal = static_cast<LONG>(c.Integer());
  } else if (c.IsReal()) {
    v.vt = VT_R8;
    v.dblVal = c.Real();
  } else if (c.IsText()) {
    return TextVariant(c.Text());
  } else if (c.IsBlob()) {
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = ByteArray(c.Bytes());
  }
  return v;
}

VARIANT ToVariant(const Cell& c, const ColumnType& type) {
  if (c.IsNull()) return Make(VT_NULL);
  if (type.IsText() || type.type == adGUID) return c.IsText() ? TextVariant(c.Text()) : ByStorage(c);
  if (!c.IsNumber()) return ByStorage(c);
  VARIANT v = Make(VT_EMPTY);
  switch (type.type) {
    case adSmallInt: v.vt = VT_I2, v.iVal = static_cast<SHORT>(c.Number()); break;
    case adInteger: v.vt = VT_I4, v.lVal = static_cast<LONG>(c.Number()); break;
    case adUnsignedTinyInt: v.vt = VT_UI1, v.bVal = static_cast<BYTE>(c.Number()); break;
    case adBoolean: v.vt = VT_BOOL, v.boolVal = c.Number() != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case adSingle: v.vt = VT_R4, v.fltVal = static_cast<FLOAT>(c.Number()); break;
    case adDouble: v.vt = VT_R8, v.dblVal = c.Number(); break;
    case adDate: v.vt = VT_DATE, v.date = c.Number(); break;
    case adCurrency: v.vt = VT_CY, v.cyVal.int64 = std::llround(c.Number() * 10000.0); break;
    case adNumeric: return DecimalVariant(c.Number(), type.scale);
    default: return ByStorage(c);
  }
  return v;
}

double DecimalValue(const DECIMAL& d) {
  double value = static_cast<double>(d.Hi32) * 18446744073709551616.0 + static_cast<double>(d.Lo64);
  value /= std::pow(10.0, d.scale);
  return d.sign == DECIMAL_NEG ? -value : value;
}

Cell FromVariant(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: case VT_NULL: return Cell();
    case VT_I1: return Cell(int64_t{v.cVal});
    case VT_UI1: return Cell(int64_t{v.bVal});
    case VT_I2: return Cell(int64_t{v.iVal});
    case VT_UI2: return Cell(int64_t{v.uiVal});
    case VT_I4: return Cell(int64_t{v.lVal});
    case VT_UI4: return Cell(int64_t{v.ulVal});
    case VT_INT: return Cell(int64_t{v.intVal});
    case VT_UINT: return Cell(int64_t{v.uintVal});
    case VT_I8: return Cell(static_cast<int64_t>(v.llVal));
    case VT_UI8: return Cell(static_cast<int64_t>(v.ullVal));
    case VT_BOOL: return Cell(int64_t{v.boolVal});
    case VT_R4: return Cell(static_cast<double>(v.fltVal));
    case VT_R8: return Cell(v.dblVal);
    case VT_DATE: return Cell(v.date);
    case VT_CY: return Cell(static_cast<double>(v.cyVal.int64) / 10000.0);
    case VT_DECIMAL: return Cell(DecimalValue(v.decVal));
    case VT_BSTR: return Cell(std::u16string(v.bstrVal ? v.bstrVal : u"", v.bstrVal ? SysStringLen(v.bstrVal) : 0));
    case VT_ARRAY | VT_UI1: return Cell(BytesOf(v.parray));
    default:
      if (v.vt & VT_BYREF) {
        VARIANT value;
        VariantInit(&value);
        if (FAILED(VariantCopyInd(&value, &v))) break;
        Cell c = FromVariant(value);
        VariantClear(&value);
        return c;
      }
      break;
  }
  RaiseError(kErrMultipleStep, u"Multiple-step operation generated errors. Check each status value.", kFieldSource);
}

}  // namespace

VARIANT Recordset::GetVariant(int index) const { return ToVariant(Value(index), Field(index).type); }

// A text or a byte string comes back from its VARIANT as it went in; a
// number is narrowed to its column's type (a small integer's 16 bits, a
// single's precision, a yes/no's -1), which is what its VARIANT holds.
// A number's VARIANT owns no memory and needs no clearing.
Cell Recordset::TypedValue(int index) const {
  const Cell& value = ValueAt(index);
  if (!value.IsNumber()) return value;
  return FromVariant(ToVariant(value, fields_[static_cast<size_t>(index)].type));
}

void Recordset::PutVariant(int index, const VARIANT& value) { PutValue(index, FromVariant(value)); }

std::u16string Recordset::GetString(long rows, std::u16string_view columnSeparator,
                                    std::u16string_view rowSeparator, std::u16string_view nullText) {
  RequireOpen();
  std::u16string out;
  for (long n = 0; (rows <= 0 || n < rows) && !IsEOF(); ++n) {
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
      if (i) out += columnSeparator;
      VARIANT v = GetVariant(i);
      if (v.vt == VT_NULL) {
        out += nullText;
      } else if (SUCCEEDED(VariantChangeType(&v, &v, VARIANT_ALPHABOOL, VT_BSTR)) && v.bstrVal) {
        out.append(v.bstrVal, SysStringLen(v.bstrVal));
      }
      VariantClear(&v);
    }
    out += rowSeparator;
    MoveNext();
  }
  return out;
}

}  // namespace ado
