// ChansetMender: brings the channel sets (".chs") of the data root's
// Channels and QZTemplates folders, and of each subfolder of UserTemplates,
// up to the current channel-set layout, and stamps each upgraded set with
// the channel-set trailer. The unit database "QZRUnit.dat" of the program
// folder is open for the whole run, read only: the channel step reads the
// encoder protocols' rates from it.
//
// Log lines of the steps name the file by its full path: the display name
// becomes the path once the set's database is open.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "../frame/AlgorithmSettingsMigration.h"
#include "../frame/CUpgradeDlg.h"

class CChansetMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CChansetMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  // The per-file upgrade.
  void UpgradeChannelSet(const CString& path);

  // The set's connection and state, public for the tests that run a step
  // on an open set.
  bool OpenChannelSet(const CString& path);
  void CloseChannelSet() { m_database.Close(); }
  void SetCurrentFileName(const CString& fileName) { m_strCurrentFileName = fileName; }
  bool FileFailed() const { return m_bFileFailed; }

  // The unit database of the program folder, open for the whole run; false
  // after logging when it cannot be opened.
  bool OpenUnitDatabase();

  // Set-level steps.
  void UpgradeSetInfo();
  void RelabelEegInputs();
  void FillSetDescription();
  void AddGeneralConstantsTable();
  // True when the table was missing and its making was tried.
  bool AddArrayItemColorsTable();
  void DropOldIndexes();
  void AddPrimaryKeys();

  // Channel columns and sampling rates.
  void UpgradePhysicalChannels();
  void UpgradeVirtualChannels();
  bool GetPhysicalChannelRate(int channel, int& rate);
  bool GetVirtualChannelRates(int algorithm, int input1, int input2, int& inputRate, int& outputRate);

  // NumberOfFilterCoefficients of the settings as a 16-bit number, every
  // row keeping its value.
  void UpgradeFilterCoefficientColumn();

  // The algorithm settings brought to their current meaning, in this
  // order: range channels (34, 74) become 84, pulse channels 102 or 105;
  // the rows of withdrawn algorithms go, statistics channels without a row
  // get one; the per-algorithm repairs; the setting groups.
  void ConvertRangeAlgorithms();
  void ConvertBandAlgorithms();
  void DeleteObsoleteSettings();
  void AddMissingSettings();
  void FixAlgorithmSettings();
  void AssignSettingGroups();

  // The band table: made when missing (true), else completed and, for a
  // set that was of an older version when the run began, its algorithm-87
  // bands rebuilt in the new layout.
  bool AddChannelBandsTable();
  void UpgradeChannelBands();
  // Whether the set's trailer was older than the current one, or missing,
  // when its upgrade began: the band rebuild reads only such sets' bands.
  void SetOlderAtStart(bool older) { olderAtStart_ = older; }

 protected:
  bool AcceptsFile(const CString& path) const override { return HasEnding(path, _T(".chs"), 5); }
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override;
  // A working copy that an earlier run left in the Channels folder goes
  // before the walk.
  void BeforeWalk() override;
  bool OpenRunDatabases() override { return OpenUnitDatabase(); }
  void CloseRunDatabases() override { m_unitDatabase.Close(); }

 private:
  void RunSteps();
  // The rates of the set's protocol, RateChannel1 to RateChannel10, read
  // from the unit database for each physical channel; none after logging
  // why.
  std::optional<std::array<int, 10>> ReadProtocolRates();
  // The SamplingRate of channel c (physical 1 to 100, virtual 101 to 500),
  // 0 where there is none; `spectrumRate` gets the InputSamplingRate of a
  // virtual input whose algorithm feeds `algorithm` a spectrum.
  int InputRate(int algorithm, int channel, int* spectrumRate);
  // A channel's row as InputRate reads it.
  struct KnownRate {
    int rate = 0;
    int algorithm = 0;
    int inputRate = 0;
  };
  // The rates of every physical and virtual channel by number, read once
  // for the walk of the virtual channels, which keeps them as it writes
  // them; a number found twice is nullopt, asked of the database each time
  // as every channel is while no walk runs. None when they cannot be read.
  using KnownRates = std::map<int, std::optional<KnownRate>>;
  std::optional<KnownRates> ReadKnownRates();
  void RebuildBands(int channel, int firstInput);
  // Walks the virtual channels of the algorithms with the settings table
  // open for writing; `openSettingsFirst` opens it even when no channel is
  // of them. The rule gets each channel's row and the settings table.
  using SettingsRule = std::function<void(CADORecordset& channel, CADORecordset& settings)>;
  void ForChannelSettings(std::span<const int> algorithms, bool openSettingsFirst, const SettingsRule& rule);
  // The element selection of one channel's found settings row; false when
  // the step is to end.
  bool RepairElementSelection(const TMigratedChannel& channel, CADORecordset& settings);

  CADODatabase m_unitDatabase;
  CString m_strUnitPath;
  std::optional<KnownRates> knownRates_;
  bool olderAtStart_ = true;
};
