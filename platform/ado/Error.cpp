/*
 * Sorts SQLite failures into Jet error codes and texts. The overload taking a connection reads its
 * code and message and hands them to the overload that classifies them, and that one ends in
 * RaiseError on every path, the single place that throws. Classification goes by result code first
 * and by message text only for codes the switch leaves open.
 */
#include "ado/Error.h"

#include <sqlite3.h>

#include "ado/Sqlite.h"
#include "ado/TableDef.h"
#include "com/ComUtil.h"

namespace ado {
namespace {

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  // A text shorter than the prefix compares unequal, since substr clamps its count.
  return text.substr(0, prefix.size()) == prefix;
}

// The object named after "prefix: " in an engine message, without a
// "main." schema qualifier.
std::u16string NameAfter(std::u16string_view message, std::u16string_view prefix) {
  // The message must be at least as long as the prefix, or substr throws. "no such table:
  // main.Orders" gives "Orders".
  std::u16string name(message.substr(prefix.size()));
  if (StartsWith(name, u"main.")) name.erase(0, 5);
  return name;
}

}  // namespace

void RaiseError(HRESULT code, std::u16string_view description, std::u16string_view source) {
  throw _com_error(code, std::u16string(description).c_str(), std::u16string(source).c_str());
}

void RaiseEngineError(sqlite3* db) {
  // Call this right after the failure: the next SQLite call on the connection can replace both
  // values. The extended code is needed to tell constraint kinds apart.
  RaiseEngineError(sqlite3_extended_errcode(db), ToU16(sqlite3_errmsg16(db)));
}

void RaiseEngineError(int resultCode, std::u16string_view message) {
  // The low byte is the primary code: SQLITE_CONSTRAINT_CHECK is 275, and 275 & 0xFF is 19,
  // SQLITE_CONSTRAINT. No case falls through, because RaiseError does not return.
  switch (resultCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      RaiseError(kErrGeneric, u"Could not update; currently locked.");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      RaiseError(kErrGeneric, u"Unrecognized database format.");
    case SQLITE_READONLY:
      RaiseError(kErrGeneric, u"Cannot update. Database or object is read-only.");
    case SQLITE_CANTOPEN:
      RaiseError(kErrGeneric, u"Could not find file.");
    case SQLITE_CONSTRAINT:
      if (resultCode == SQLITE_CONSTRAINT_CHECK && message.find(kSizeConstraint) != std::u16string_view::npos)
        RaiseError(kErrFieldTooSmall, kFieldTooSmallText);
      if (resultCode == SQLITE_CONSTRAINT_NOTNULL)
        RaiseError(kErrGeneric, u"The field '" + NameAfter(message, u"NOT NULL constraint failed: ") +
                                    u"' cannot contain a Null value because the Required property for this field is set to True.");
      RaiseError(kErrGeneric,
                 u"The changes you requested to the table were not successful because they would create duplicate "
                 u"values in the index, primary key, or relationship.");
    default:
      break;
  }
  // SQLite reports missing objects and syntax errors alike as SQLITE_ERROR, so only the wording
  // separates them.
  for (std::u16string_view prefix : {u"no such table: ", u"no such view: "})
    if (StartsWith(message, prefix))
      RaiseError(kErrNoTable, u"The Microsoft Jet database engine cannot find the input table or query '" +
                                  NameAfter(message, prefix) +
                                  u"'. Make sure it exists and that its name is spelled correctly.");
  if (StartsWith(message, u"no such column: "))
    RaiseError(kErrUnknownColumn, u"No value given for one or more required parameters.");
  if (message.find(u"syntax error") != std::u16string_view::npos || StartsWith(message, u"incomplete input") ||
      StartsWith(message, u"unrecognized token"))
    RaiseError(kErrSyntax, u"Syntax error in query. Incomplete query clause.");
  if (StartsWith(message, kTypeMismatchText)) RaiseError(kErrTypeMismatch, kTypeMismatchText);
  if (message.find(u"already exists") != std::u16string_view::npos)
    RaiseError(kErrTableExists, std::u16string(message));
  RaiseError(kErrGeneric, std::u16string(message));
}

}  // namespace ado
