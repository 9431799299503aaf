// Tables that both channel sets and session settings copies keep, made by
// either upgrade the same way when a file lacks them: the key first, then
// the other columns in order.
#pragma once

#include <vector>

#include "UpgradeColumn.h"

class CADODatabase;

struct UpgradeTable {
  const TCHAR* name;
  const TCHAR* key;
  int keyType;  // ADO type: 2 SMALLINT, 3 INTEGER
  long keySize;
  const TCHAR* keyDefault;
  bool identity;
  std::vector<TADOFieldInfo> columns;
};

const UpgradeTable& GeneralConstantsTable();
const UpgradeTable& ChannelBandsTable();

// Makes the table with its columns; throws what the database throws.
void MakeUpgradeTable(CADODatabase& database, const UpgradeTable& table);
