// Channel-set files, the unit database and session settings files for the
// loading tests: copies of the generated templates in a fresh folder that
// is both program folder and data root, with rows written through the
// record classes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "FakeComputation.h"
#include "TempDir.h"
#include "acquisition/ComputationLibrary.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/DataFileTrailers.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "db/UnitRecords.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace acqtest {

// Adds one row to the record's table of the database file.
template <class Record>
void AddRow(const CString& path, const std::function<void(Record&)>& fill) {
  // Opens the database anew for each row. The record is declared after the database and so is
  // destroyed first, while its database still exists. A failed ASSERT leaves this function alone
  // and the caller goes on. fill runs between AddNew and Update and sets just the fields the test
  // cares about.
  CADODatabase database;
  ASSERT_TRUE(database.Open(path)) << path;
  Record record(&database);
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  fill(record);
  record.Update();
}

// The members are public because the case tables reach them through a fixture reference. SetUp and
// TearDown may run several times on one fixture, so both have to work in a folder that already
// holds files.
class ChannelSetFilesTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The language library lies in the tests' own folder.
    ASSERT_EQ(::chdir(std::filesystem::path(AURELON_LANG_LIBRARY).parent_path().c_str()), 0);
    // The library is loaded by its bare name, which depends on the change of folder just before.
    ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
    g_strAppTitle = _T("Aurelon");
    formerAppFolder_ = g_strAppFolder;
    formerDataRoot_ = g_strDataRoot;
    g_strAppFolder = g_strDataRoot = win32::WindowsPath(dir.path().string()).c_str();
    // Has to come before the copy into Channels, and does not fail when the folder is already
    // there.
    std::filesystem::create_directories(dir.path() / "Channels");
    unitPath = CopyTemplate("QZRUnit.dat", "QZRUnit.dat");
    setPath = CopyTemplate("ChannelSets.emp", "Channels/set.chs");
    workingCopy = CopyTemplate("Settings.emp", "SettingsTemp.dat");
    // The library pointer refers to a member of this fixture, so TearDown clears it before the
    // fixture is destroyed.
    acq::SetComputationLibrary(&computation);
  }
  void TearDown() override {
    acq::SetComputationLibrary(nullptr);
    // The folders the test program was given come back for the tests after.
    g_strAppFolder = formerAppFolder_;
    g_strDataRoot = formerDataRoot_;
  }

  // Copies by native path and returns the Windows form that the program's functions take.
  // Overwriting drops the rows of an earlier case.
  CString CopyTemplate(const char* name, const char* target) {
    const std::filesystem::path path = dir.path() / target;
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / name, path,
                               std::filesystem::copy_options::overwrite_existing);
    return win32::WindowsPath(path.string()).c_str();
  }

  // The version blocks the data-file check asks for, once every row is in.
  void StampFiles() {
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    StampSettings(workingCopy);
  }
  static void StampSettings(const CString& path) {
    // A test may have removed the working copy on purpose, so a missing file is passed over
    // without an error.
    if (std::filesystem::exists(win32::NativePath(path.GetString()))) ASSERT_TRUE(WriteSessionFileTrailer(path, false, true));
  }

  void AddSensor(int id, float low, float high, int algorithm, float criterionMin = 0, float criterionMax = 0) {
    AddRow<CRecSensor>(unitPath, [&](CRecSensor& r) {
      r.SensorID = short(id);
      r.LowLimit = low;
      r.HighLimit = high;
      r.AlgorithmID = short(algorithm);
      // Set even for algorithm 0, which lets a test show that the loader drops the check by
      // itself.
      r.CheckCriterion = TRUE;
      r.CriterionMin = criterionMin;
      r.CriterionMax = criterionMax;
    });
  }
  // The range of a sensor the unit database has a row for.
  void SetSensorRange(int id, float low, float high) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(unitPath));
    CString sql;
    // For sensors the template already holds, where AddSensor would add a second row. %g writes
    // six significant digits, so finer limits would be rounded.
    sql.Format(_T("UPDATE Sensor SET LowLimit = %g, HighLimit = %g WHERE SensorID = %d"), double(low), double(high), id);
    ASSERT_TRUE(database.Execute(sql));
  }
  void AddPhysical(int number, int encoder, int sensorType) {
    AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      // Narrowed to a byte: 0 and 6 reach the loader as given, but 256 would arrive as 0.
      r.EncoderNumber = BYTE(encoder);
      r.SensorType = short(sensorType);
      r.Description = _T("input");
    });
  }
  // Takes the file as a parameter because constants are written to the channel set and to the
  // working copy of the settings.
  static void AddConstant(const CString& file, int number, float value) {
    AddRow<CRecGeneralConstant>(file, [&](CRecGeneralConstant& r) {
      r.ConstantNumber = short(number);
      r.Value = value;
      r.Description = _T("k");
    });
  }
  // Defaults for designated initializers, so a test names just what it varies. An inputRate of -1
  // asks for the block rate.
  struct Virtual {
    int number;
    int algorithm = 1;
    int input2 = 0;
    float constant2 = 0;
    int outputType = 0;
    int inputRate = 0;
    bool settings = false;
  };
  void AddVirtual(const Virtual& v) {
    AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& r) {
      r.VChannelNumber = short(v.number);
      r.AlgorithmID = BYTE(v.algorithm);
      r.Input1 = 1;
      r.Input2 = short(v.input2);
      r.Constant2 = v.constant2;
      r.OutputType = BYTE(v.outputType);
      // One rate fills both the input and the output column.
      r.InputSamplingRate = short(v.inputRate);
      r.SamplingRate = short(v.inputRate);
      r.Description = _T("virtual");
    });
    if (v.settings) AddAlgorithmSettings(v.number);
  }
  void AddAlgorithmSettings(int number) {
    // Writes the channel number and no other field. A second call for the same channel makes a
    // second row, which one test uses to have the channel named twice.
    AddRow<CRecAlgSettings>(setPath, [&](CRecAlgSettings& r) { r.VChannelNumber = short(number); });
  }
  static void AddBand(const CString& file, int channel, int algorithm, int band, float low, float high, float gain,
                      bool selected) {
    AddRow<CRecChannelBands>(file, [&](CRecChannelBands& r) {
      r.VChannelNumber = short(channel);
      r.AlgorithmID = BYTE(algorithm);
      r.BandNumber = short(band);
      r.BandLCF = low;
      r.BandHCF = high;
      r.BandGain = gain;
      r.OptionSelection = selected ? TRUE : FALSE;
    });
  }

  // Declared first and so destroyed last, after the members that may still refer to its files.
  TempDir dir;
  FakeComputation computation;
  win32::ScriptedResponder responder;
  CString unitPath, setPath, workingCopy;

 private:
  CString formerAppFolder_, formerDataRoot_;
};

}  // namespace acqtest
