// A record class's table read straight from its file (SqliteFileReader),
// each named member's value as the record class loads it. Only plain
// values are answered: a table that lacks any column the record class
// binds, a column of another type than the member's, and a NULL or a value
// stored as another kind make it refuse, and the caller opens the database.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "db/CRecordBase.h"
#include "db/SqliteFileReader.h"

// A value per named member: Short and Byte as integers, Single as a real of
// single precision, Text as text. The record class's table name and column
// list come from the Record overload.
bool ReadStoredRecordRows(SqliteFileReader& reader, std::u16string_view table, std::span<const rec::Column> columns,
                          std::span<const std::u16string> members, std::vector<SqliteFileReader::Row>& rows);

template <class Record>
bool ReadStoredRecordRows(SqliteFileReader& reader, std::span<const std::u16string> members,
                          std::vector<SqliteFileReader::Row>& rows) {
  return ReadStoredRecordRows(reader, Record::kTableName, Record::Columns(), members, rows);
}
