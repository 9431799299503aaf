/*
 * Each definition is a function-local static, built on the first call and handed out by const
 * reference afterwards; MakeUpgradeTable turns such a definition into calls on the database.
 */
#include "UpgradeTables.h"

#include "db/CADODatabase.h"

const UpgradeTable& GeneralConstantsTable() {
  static const UpgradeTable table = {
      _T("GeneralConstants"), _T("ConstantNumber"), 2, 2, _T("0"), false,
      {UpgradeColumn(_T("Description"), _T("VARCHAR(40)")), UpgradeColumn(_T("Value"), _T("SINGLE"), _T("0"))}};
  return table;
}

const UpgradeTable& ChannelBandsTable() {
  static const UpgradeTable table = {
      _T("ChannelBands"), _T("ChannelBandID"), 3, 6, _T(""), true,
      {UpgradeColumn(_T("VChannelNumber"), _T("SMALLINT"), _T("0"), true),
       UpgradeColumn(_T("AlgorithmID"), _T("TINYINT"), _T("0"), true),
       UpgradeColumn(_T("BandNumber"), _T("SMALLINT"), _T("0"), true), UpgradeColumn(_T("BandLCF"), _T("SINGLE"), _T("0")),
       UpgradeColumn(_T("BandHCF"), _T("SINGLE"), _T("0")), UpgradeColumn(_T("BandGain"), _T("SINGLE"), _T("0")),
       UpgradeColumn(_T("OptionSelection"), _T("YESNO"), _T("False"))}};
  return table;
}

void MakeUpgradeTable(CADODatabase& database, const UpgradeTable& table) {
  // CreateTable makes the key column alone. No transaction is opened here, so a throw from a later
  // AddColumn leaves the columns added so far unless the caller has begun a transaction of its
  // own.
  database.CreateTable(table.name, table.key, table.keyType, table.keySize, table.keyDefault, table.identity);
  for (const TADOFieldInfo& column : table.columns) database.AddColumn(table.name, column);
}
