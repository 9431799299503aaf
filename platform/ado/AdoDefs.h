// Constants of ADO and of the Jet OLE DB provider that the stand-in honours:
// the enumerations the suite passes, the data-type codes it stores in field
// descriptions, and the result codes its errors carry. The values are those
// of the ADO type library, so code and stored numbers written against real
// ADO keep their meaning.
#pragma once

#include "win32/HResult.h"
#include "win32/WinTypes.h"

namespace ado {

enum CursorTypeEnum { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
enum CommandTypeEnum { adCmdUnspecified = -1, adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4, adCmdUnknown = 8 };
enum ExecuteOptionEnum { adExecuteNoRecords = 128 };
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };
enum AffectEnum { adAffectCurrent = 1 };

// Data types (DataTypeEnum) of the columns a Jet file can hold.
enum DataTypeEnum : int16_t {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBoolean = 11,
  adUnsignedTinyInt = 17,
  adGUID = 72,
  adWChar = 130,
  adNumeric = 131,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adVarBinary = 204,
  adLongVarBinary = 205,
};

// Field attributes (FieldAttributeEnum).
enum FieldAttributeEnum {
  adFldUpdatable = 0x4,
  adFldUnknownUpdatable = 0x8,
  adFldFixed = 0x10,
  adFldIsNullable = 0x20,
  adFldMayBeNull = 0x40,
  adFldLong = 0x80,
  adFldRowID = 0x100,
  adFldKeyColumn = 0x8000,
};

// Result codes of the errors raised. The Jet provider's own codes for the
// failures the suite can meet, and ADO's codes for misuse of its objects.
constexpr HRESULT kErrSyntax = static_cast<HRESULT>(0x80040E14);           // DB_E_ERRORSINCOMMAND
constexpr HRESULT kErrNoTable = static_cast<HRESULT>(0x80040E37);          // DB_E_NOTABLE
constexpr HRESULT kErrUnknownColumn = static_cast<HRESULT>(0x80040E10);    // DB_E_PARAMNOTOPTIONAL
constexpr HRESULT kErrTableExists = static_cast<HRESULT>(0x80040E3F);      // DB_E_DUPLICATETABLEID
constexpr HRESULT kErrDeletedRow = static_cast<HRESULT>(0x80040E23);       // DB_E_DELETEDROW
constexpr HRESULT kErrTypeMismatch = static_cast<HRESULT>(0x80040E07);     // DB_E_CANTCONVERTVALUE
constexpr HRESULT kErrFieldTooSmall = static_cast<HRESULT>(0x80040E57);    // DB_E_DATAOVERFLOW
constexpr HRESULT kErrMultipleStep = static_cast<HRESULT>(0x80040E21);     // DB_E_ERRORSOCCURRED
constexpr HRESULT kErrGeneric = static_cast<HRESULT>(0x80004005);          // E_FAIL
constexpr HRESULT kErrItemNotFound = static_cast<HRESULT>(0x800A0CC1);     // adErrItemNotFound
constexpr HRESULT kErrNoCurrentRecord = static_cast<HRESULT>(0x800A0BCD);  // adErrNoCurrentRecord
constexpr HRESULT kErrInvalidArgument = static_cast<HRESULT>(0x800A0BB9);  // adErrInvalidArgument
constexpr HRESULT kErrObjectClosed = static_cast<HRESULT>(0x800A0E78);     // adErrObjectClosed
constexpr HRESULT kErrObjectOpen = static_cast<HRESULT>(0x800A0E79);       // adErrObjectOpen
constexpr HRESULT kErrNotUpdatable = static_cast<HRESULT>(0x800A0CB3);     // adErrFeatureNotAvailable

}  // namespace ado
