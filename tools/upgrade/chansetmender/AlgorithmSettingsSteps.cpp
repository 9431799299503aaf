// The algorithm settings of a channel set brought to their current meaning,
// channel by channel: each step selects the virtual channels of its
// algorithms and applies the shared rules to their AlgorithmSettings rows.
#include "../frame/UpgradeRowLookup.h"
#include "CChansetMenderDlg.h"
#include "db/CADORecordset.h"

using namespace settingsmigration;

namespace {

// Writes the row at once. Callers take the old number from a copy read beforehand, since the row
// holds only the new one afterwards.
void SetAlgorithm(CADORecordset& channel, int algorithm) {
  channel.SetFieldInt(_T("AlgorithmID"), algorithm);
  channel.Update();
}

}  // namespace

// The base class method of the same name does the work. The call must be qualified because this
// method hides it.
void CChansetMenderDlg::UpgradeFilterCoefficientColumn() {
  CUpgradeDlg::UpgradeFilterCoefficientColumn(_T("AlgorithmSettings"));
}

// Opens the channels under a guard of their own, so that a failure there is logged apart from one
// in the walk. The rule runs once for each channel row, and all calls share one settings
// recordset, so a rule must find its channel's row before it reads, stores or deletes. A database
// failure inside a rule ends the walk and is logged with the AlgorithmSettings message.
void CChansetMenderDlg::ForChannelSettings(std::span<const int> algorithms, bool openSettingsFirst,
                                          const SettingsRule& rule) {
  CADORecordset channels(&m_database);
  if (!Guarded([&] {
        channels.Open(CADORecordset::openQuery, _T("SELECT * FROM VirtualChannels WHERE ") + AlgorithmCondition(algorithms),
                      false);
      })) {
    FailWith(_T("Cannot open VirtualChannels recordset in database %s\n"), m_strDisplayName);
    return;
  }
  const bool walked = Guarded([&] {
    // Without openSettingsFirst, a set that has no channel of these algorithms never opens
    // AlgorithmSettings, so trouble with that table does not fail it here.
    if (!openSettingsFirst && channels.IsEOF()) return;
    CADORecordset settings(&m_database);
    settings.Open(CADORecordset::openTable, _T("[AlgorithmSettings]"), false);
    for (; !channels.IsEOF(); channels.MoveNext()) rule(channels, settings);
    settings.Close();
  });
  if (!walked) FailWith(_T("Cannot open AlgorithmSettings recordset in database %s\n"), m_strDisplayName);
  // Runs after a failed walk too, and its result is not looked at.
  Guarded([&] { channels.Close(); });
}

void CChansetMenderDlg::ConvertRangeAlgorithms() {
  ForChannelSettings(kRangeAlgorithms, false, [&](CADORecordset& channel, CADORecordset& settings) {
    const TMigratedChannel c = ReadChannel(channel);
    const bool found = FindChannelSettings(settings, c.VChannelNumber);
    // Either branch leaves values in s that still have to be stored. The merge is told through
    // found whether they come from an existing row or a new one.
    TMigratedSettings s = found ? ReadSettings(settings) : AddChannelSettings(settings, c.VChannelNumber);
    MergeIntoIbiFromEcg(c.AlgorithmID, found, s);
    SetAlgorithm(channel, kIbiFromEcg);
    StoreChannelSettings(settings, s);
  });
}

void CChansetMenderDlg::ConvertBandAlgorithms() {
  ForChannelSettings(kBandAlgorithms, false, [&](CADORecordset& channel, CADORecordset& settings) {
    const TMigratedChannel c = ReadChannel(channel);
    const int type = BandType(c.AlgorithmID);
    if (FindChannelSettings(settings, c.VChannelNumber)) {
      TMigratedSettings s = ReadSettings(settings);
      // When nothing was converted the row is not written, yet the channel below still gets its
      // successor algorithm.
      if (ConvertBandSettings(type, s)) StoreChannelSettings(settings, s);
    } else {
      TMigratedSettings s = AddChannelSettings(settings, c.VChannelNumber);
      StartBandSettings(type, s);
      StoreChannelSettings(settings, s);
    }
    SetAlgorithm(channel, BandSuccessor(c.AlgorithmID));
  });
}

void CChansetMenderDlg::DeleteObsoleteSettings() {
  ForChannelSettings(kObsoleteAlgorithms, false, [&](CADORecordset& channel, CADORecordset& settings) {
    // Only the settings row goes; the channel itself stays in VirtualChannels.
    if (FindChannelSettings(settings, ReadChannel(channel).VChannelNumber)) settings.Delete();
  });
}

void CChansetMenderDlg::AddMissingSettings() {
  ForChannelSettings(kStatisticsAlgorithms, false, [&](CADORecordset& channel, CADORecordset& settings) {
    const TMigratedChannel c = ReadChannel(channel);
    // An existing row is left untouched, so running the step again adds no second one.
    if (FindChannelSettings(settings, c.VChannelNumber)) return;
    TMigratedSettings s = AddChannelSettings(settings, c.VChannelNumber);
    StartStatisticsSettings(c.AlgorithmID, s);
    StoreChannelSettings(settings, s);
  });
}

void CChansetMenderDlg::FixAlgorithmSettings() {
  // A rule cannot stop the walk, so this flag makes the calls for the remaining channels return at
  // once. Repairs already stored for earlier channels are kept.
  bool ended = false;
  ForChannelSettings(kRepairedAlgorithms, false, [&](CADORecordset& channel, CADORecordset& settings) {
    if (ended) return;
    const TMigratedChannel c = ReadChannel(channel);
    if (!FindChannelSettings(settings, c.VChannelNumber)) return;
    // This repair also depends on the channel named by Input1, so it needs a database lookup and
    // can end the step.
    if (c.AlgorithmID == kElementSelection) {
      ended = !RepairElementSelection(c, settings);
      return;
    }
    TMigratedSettings s = ReadSettings(settings);
    if (RepairSettings(c.AlgorithmID, s, c)) StoreChannelSettings(settings, s);
  });
}

// A source that is not in the set is only noted: the set is still
// stamped. A source without settings fails the set; a lookup that fails
// ends the step.
bool CChansetMenderDlg::RepairElementSelection(const TMigratedChannel& channel, CADORecordset& settings) {
  TMigratedSettings s = ReadSettings(settings);
  CUpgradeRowLookup lookup(m_database, m_database, _T("AlgorithmSettings"));
  ElementRepair repair;
  try {
    // The namespace must be spelled out, since the plain name would find this member function
    // instead.
    repair = settingsmigration::RepairElementSelection(channel.Input1, s, lookup);
  } catch (const UpgradeLookupFailure& failure) {
    FailWith(failure.settings ? _T("Cannot open Input1 AlgorithmSettings recordset in database %s\n")
                              : _T("Cannot open Input1 VirtualChannels recordset in database %s\n"),
             m_strDisplayName);
    return false;
  }
  CString line;
  // An outcome without a case here leaves the row as it is, and the walk goes on to the next
  // channel.
  switch (repair.outcome) {
    case ElementRepair::store:
      StoreChannelSettings(settings, s);
      break;
    case ElementRepair::sourceMissing:
      // Virtual channels are numbered from 101, so channel 105 is logged as V5.
      line.Format(_T("Cannot find virtual channel V%d in database %s\n"), repair.channel - 100,
                  m_strDisplayName.GetString());
      Log(line);
      break;
    case ElementRepair::sourceSettingsMissing:
      line.Format(_T("Cannot find settings for virtual channel V%d in database %s\n"), repair.channel,
                  m_strDisplayName.GetString());
      Fail(line);
      break;
  }
  return true;
}

void CChansetMenderDlg::AssignSettingGroups() {
  // Passing true opens AlgorithmSettings even when the set has no grouped channel, so a table that
  // cannot be opened is logged in that case too.
  ForChannelSettings(kGroupedAlgorithms, true, [&](CADORecordset& channel, CADORecordset& settings) {
    const TMigratedChannel c = ReadChannel(channel);
    if (!FindChannelSettings(settings, c.VChannelNumber)) return;
    TMigratedSettings s = ReadSettings(settings);
    if (AssignSettingGroup(c.AlgorithmID, s)) StoreChannelSettings(settings, s);
  });
}
