// Jet SQL to SQLite SQL for queries and row statements (DDL is in Ddl.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ado/Schema.h"
#include "ado/SqlLexer.h"

namespace ado {

// Literals (TRUE, FALSE, #dates#, "strings", '&'), "DELETE * FROM",
// "SELECT TOP n", DISTINCTROW, and the qualified column names of stored
// queries: in "SELECT * FROM VirtChanSett ORDER BY VirtualChannels.VChannelNumber"
// the dotted name is the view's column "VirtualChannels.VChannelNumber",
// since VirtualChannels itself is not in the statement.
std::u16string TranslateQuery(std::u16string_view sql, const Schema& schema);
std::u16string TranslateQuery(std::vector<Token> tokens, const Schema& schema);

// "SELECT * FROM table [WHERE ...] [ORDER BY ...]" over one table: the only
// queries whose rows a recordset can change, as with Jet's updatable
// queries that the suite uses. Gives the table name, or empty.
std::u16string UpdatableTable(const std::vector<Token>& tokens, const Schema& schema);

// The first keyword of a statement, folded ("select", "create", ...).
std::u16string LeadingKeyword(std::u16string_view sql);

}  // namespace ado
