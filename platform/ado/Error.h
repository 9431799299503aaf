// How the stand-in reports failures: as the COM error exception that ADO
// raises through its smart pointers (_com_error), with the provider's result
// code, its description and its source.
#pragma once

#include <string>
#include <string_view>

#include "ado/AdoDefs.h"
#include "win32/WinTypes.h"

struct sqlite3;

namespace ado {

// The source names real ADO and Jet put on their errors.
inline constexpr char16_t kJetSource[] = u"Microsoft JET Database Engine";
inline constexpr char16_t kRecordsetSource[] = u"ADODB.Recordset";
inline constexpr char16_t kConnectionSource[] = u"ADODB.Connection";
inline constexpr char16_t kFieldSource[] = u"ADODB.Field";

// What Jet says of a text longer than its column.
inline constexpr char16_t kFieldTooSmallText[] =
    u"The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data.";

// What Jet says of an operator given values it cannot take.
inline constexpr char16_t kTypeMismatchText[] = u"Data type mismatch in criteria expression.";

[[noreturn]] void RaiseError(HRESULT code, std::u16string_view description,
                             std::u16string_view source = kJetSource);

// The engine's last failure on db, turned into the Jet error the suite would
// have met for the same mistake (missing table, unknown column, syntax...).
[[noreturn]] void RaiseEngineError(sqlite3* db);
// The same for a result code and message already taken from the engine.
[[noreturn]] void RaiseEngineError(int resultCode, std::u16string_view message);

}  // namespace ado
