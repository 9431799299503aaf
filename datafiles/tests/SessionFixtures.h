// Fixture files of the session helpers' tests: channel sets, favourites,
// scripts, settings files and the unit database, made from the generated
// templates with their rows written through the record classes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <type_traits>

#include "ContentFixtures.h"
#include "DatabaseRows.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "db/UnitRecords.h"

namespace testenv {

using fixture::AddRow;

// Calls visit for each row of the query (or of the record's table when the
// query is empty), in its order.
template <class Record>
void ForEachFixtureRow(const CString& path, const std::function<void(Record&)>& visit, LPCTSTR query = _T("")) {
  CADODatabase database;
  // ASSERT_TRUE returns from this function but not from its caller, so after a failed open a test
  // carries on without any visits.
  ASSERT_TRUE(database.Open(path)) << path;
  // Record classes have one of two constructor shapes, and if constexpr compiles just the one that
  // exists. The result is built in place, so a record need not be copyable.
  Record record = [&] {
    if constexpr (std::is_constructible_v<Record, CADODatabase*>) {
      return Record(&database);
    } else {
      return Record(&database, true);
    }
  }();
  // The query is dereferenced, so it may be empty but not null.
  if (*query) {
    record.Open(CADORecordset::openQuery, query, true);
  } else {
    record.OpenTable(CADORecordset::openTable, true);
  }
  // Leaves before MoveFirst when there are no rows, so visit is not called at all.
  if (record.GetRecordCount() == 0) return;
  for (record.MoveFirst(); !record.IsEOF(); record.MoveNext()) visit(record);
}

inline long CountRows(const CString& path, LPCTSTR query) {
  CADODatabase database;
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is recorded
  // and the query still runs.
  EXPECT_TRUE(database.Open(path)) << path;
  CADORecordset records(&database);
  records.Open(CADORecordset::openQuery, query, true);
  return records.GetRecordCount();
}

// Settings of one algorithm row that the tests tell apart.
struct FixtureSettings {
  float inputMin = 1.0f;
  float inputMax = 2.0f;
  CString unit = _T("uV");
  short averaging = 4;
  short coefficients = 3;
};

// Gives each test a known session state: the unit database in place, leftover settings files gone
// and the program's globals reset. The static helpers then fill a file row by row; they take its
// path, so they also serve files other than the current set.
class SessionTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The shipped unit database, as the program finds it in its folder.
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / "QZRUnit.dat", AppFolder() / "QZRUnit.dat",
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* file : {"SettingsTemp.dat", "Protocol.dat", "MSSettingsTemp.dat"}) {
      // Removing a file that does not exist is no error here, so the first test in a folder passes
      // too.
      std::filesystem::remove(DataRoot() / file);
    }
    // The same name as the default of MakeChannelSet, so a set made without a name is the current
    // one.
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    Program().m_strCurrentScriptFile.Empty();
    g_strCurrentFavourite.Empty();
    g_bODMultiSetting = false;
    // Cleared before and after the test, because the replaced inputs outlive the fixture.
    ClearReplacedInputs();
  }
  void TearDown() override { ClearReplacedInputs(); }

  // Creates the set with its single SetInfo row and no channels, and returns the path that the Add
  // helpers expect. Another name does not change the current channel set.
  CString MakeChannelSet(const char* name = "set.chs") {
    return MakeDatabase("ChannelSets.emp", DataRoot() / "Channels" / name,
                        {_T("INSERT INTO SetInfo (Description, Category) VALUES ('Set', 'EEG')")});
  }
  static void AddVirtualChannel(const CString& set, int number, int algorithm, int input2 = 0, float constant2 = 0,
                                const TCHAR* description = _T("")) {
    AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
      r.VChannelNumber = static_cast<short>(number);
      // The casts narrow silently: an algorithm above 255 would wrap to another number.
      r.AlgorithmID = static_cast<BYTE>(algorithm);
      r.Input1 = 1;
      r.Input2 = static_cast<short>(input2);
      r.Constant2 = constant2;
      r.Description = description;
    });
  }
  static void AddAlgorithmSettings(const CString& set, int number, const FixtureSettings& s = {}) {
    AddRow<CRecAlgSettings>(set, [&](CRecAlgSettings& r) {
      // The channel number is what ties this row to one from AddVirtualChannel, so both calls need
      // the same number.
      r.VChannelNumber = static_cast<short>(number);
      r.InputMin = s.inputMin;
      r.InputMax = s.inputMax;
      r.OutputUnit = s.unit;
      r.AveragingFactor = s.averaging;
      r.NumberOfFilterCoefficients = s.coefficients;
      // Only the first coefficient is given a value here, whatever number of coefficients the row
      // claims.
      r.Coefficient1 = 1.0f;
    });
  }
  static void AddConstant(const CString& file, int number, float value, const TCHAR* description = _T("k")) {
    AddRow<CRecGeneralConstant>(file, [&](CRecGeneralConstant& r) {
      r.ConstantNumber = static_cast<short>(number);
      r.Value = value;
      r.Description = description;
    });
  }
  static void AddBand(const CString& file, int channel, int band, float gain = 1.0f) {
    AddRow<CRecChannelBands>(file, [&](CRecChannelBands& r) {
      r.VChannelNumber = static_cast<short>(channel);
      r.AlgorithmID = 82;
      r.BandNumber = static_cast<short>(band);
      // The band number doubles as its lower edge and each band is 1 wide: band 8 runs from 8 to
      // 9, so consecutive numbers meet without overlapping.
      r.BandLCF = static_cast<float>(band);
      r.BandHCF = static_cast<float>(band + 1);
      r.BandGain = gain;
    });
  }
};

}  // namespace testenv
