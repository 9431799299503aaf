// The copy's virtual-channel settings (VCSettings) brought to their current
// meaning by the rules channel sets use too. The steps that compare the rows
// with the channel set's virtual channels run only when the copy's channel
// set is open; the others work on the copy alone.
#include <algorithm>
#include <map>

#include "../frame/UpgradeRowLookup.h"
#include "CSessionMenderDlg.h"
#include "db/CADORecordset.h"

using namespace settingsmigration;

namespace {

// The ProtocolID in SetInfo that makes 1 the protocol's Type. Other values, and a set without a
// SetInfo row, give 0.
constexpr int kZentrProtocol = 10;
// These pick the channels in the channel set and also test the rows of the copy. 84 is listed too,
// so a row that is already 84 is kept, dropped or merged by the same rules as one of 34 or 74.
constexpr int kMergedAlgorithms[] = {34, 74, 84};
// These pick channels only. Whether a settings row is still of an old pulse algorithm is tested
// against kBandAlgorithms instead.
constexpr int kPulseAlgorithms[] = {102, 105};

bool IsIn(std::span<const int> algorithms, int algorithm) {
  return std::find(algorithms.begin(), algorithms.end(), algorithm) != algorithms.end();
}

int RowAlgorithm(CADORecordset& row) {
  int algorithm = 0;
  row.GetFieldInt(_T("AlgorithmID"), algorithm);
  return algorithm;
}

}  // namespace

void CSessionMenderDlg::UpgradeFilterCoefficientColumn() { CUpgradeDlg::UpgradeFilterCoefficientColumn(_T("VCSettings")); }

// An empty list means that the set has no such channel, nullopt that the read failed. The failure
// is already reported here, with `where` as the database named in the line, so a caller only has
// to stop.
std::optional<std::vector<TMigratedChannel>> CSessionMenderDlg::ChannelSetChannels(std::span<const int> algorithms,
                                                                                   const CString& where) {
  std::vector<TMigratedChannel> channels;
  // The list is handed out only when the whole read went through; rows gathered before a failure
  // are dropped with it. A caller that deletes rows by this list must not get half of it.
  if (Guarded([&] {
        CADORecordset rows(&m_channelSet);
        rows.Open(CADORecordset::openQuery, _T("SELECT * FROM VirtualChannels WHERE ") + AlgorithmCondition(algorithms),
                  true);
        for (; !rows.IsEOF(); rows.MoveNext()) channels.push_back(ReadChannel(rows));
        rows.Close();
      }))
    return channels;
  FailWith(_T("Cannot open VirtualChannels recordset in database %s\n"), where);
  return std::nullopt;
}


// The rule gets the recordset standing on the row and may store through it, which is why the rows
// are not opened read-only. It has no way to stop the walk: a rule that wants to must ignore the
// rows that follow. A failure raised by the rule ends the walk under the same message as a failed
// open.
void CSessionMenderDlg::ForVCSettingsRows(std::span<const int> algorithms, const VCSettingsRule& rule) {
  if (!Guarded([&] {
        CADORecordset rows(&m_database);
        rows.Open(CADORecordset::openQuery, _T("SELECT * FROM VCSettings WHERE ") + AlgorithmCondition(algorithms),
                  false);
        for (; !rows.IsEOF(); rows.MoveNext()) rule(rows, RowAlgorithm(rows));
        rows.Close();
      }))
    FailWith(_T("Cannot open VCSettings recordset in database %s\n"), m_strDisplayName);
}

// Rows of 34 and 74 become 84 where the channel set has the channel; a row
// of these whose channel is gone goes, and a channel without a row gets
// one. A channel whose row belongs to another algorithm shows the copy does
// not fit its channel set: the step ends there.
void CSessionMenderDlg::MergeAlgorithm84Settings() {
  if (!channelSetOpen_) return;
  const auto channels = ChannelSetChannels(kMergedAlgorithms, m_strDisplayName);
  // Stopping on an empty list matters: the walk below would find no channel for any row of 34, 74
  // or 84 and delete them all.
  if (!channels || channels->empty()) return;
  // Only channels of the merged algorithms are in this list. A row of 34 whose number the set now
  // gives to a channel of another algorithm therefore counts as one whose channel is gone.
  const auto inSet = [&](short number) {
    return std::any_of(channels->begin(), channels->end(),
                       [&](const TMigratedChannel& c) { return c.VChannelNumber == number; });
  };
  const bool walked = Guarded([&] {
    CADORecordset settings(&m_database);
    settings.Open(CADORecordset::openTable, _T("[VCSettings]"), false);
    if (settings.IsEOF()) return;
    // Deleting runs from the last row to the first, so the step after a Delete leads to a row not
    // yet looked at.
    settings.MoveLast();
    while (!settings.IsBOF()) {
      const TMigratedSettings s = ReadSettings(settings);
      if (IsIn(kMergedAlgorithms, RowAlgorithm(settings)) && !inSet(s.VChannelNumber)) settings.Delete();
      settings.MovePrevious();
    }
    // Rows are added only to a table that still has some. One that the walk above has emptied ends
    // the step here, as one without rows did before it.
    if (settings.GetRecordCount() <= 0) return;
    for (const TMigratedChannel& channel : *channels) {
      // The search also places the recordset: when it finds the channel, the reads and writes
      // below work on that row.
      const bool found = FindChannelSettings(settings, channel.VChannelNumber);
      const int algorithm = found ? RowAlgorithm(settings) : 0;
      // `found` has to be tested as well, since a channel without a row has algorithm 0 here,
      // which is not in the list and would pass for a misfit.
      if (found && !IsIn(kMergedAlgorithms, algorithm)) {
        CString line;
        line.Format(_T("VCSettings recordset in database %s does not fit to it's channel set %s\n"),
                    m_strDisplayName.GetString(), channelSetName_.GetString());
        Fail(line);
        // This leaves only the inner function, so the walk still counts as done and no open
        // failure is reported on top. Channels handled before this one keep what was stored for
        // them.
        return;
      }
      // Both ways leave the recordset on the row to be written, an existing one or a new one. The
      // merge is told which by `found`, as a new row has no earlier algorithm to convert from.
      TMigratedSettings s = found ? ReadSettings(settings) : AddChannelSettings(settings, channel.VChannelNumber);
      MergeIntoIbiFromEcg(algorithm, found, s);
      // The algorithm fields are set before StoreChannelSettings, the last call made for the row;
      // set after it, they would have no write of their own.
      settings.SetFieldInt(_T("AlgorithmID"), kIbiFromEcg);
      settings.SetFieldText(_T("AlgorithmName"), CString());
      StoreChannelSettings(settings, s);
    }
    settings.Close();
  });
  if (!walked) FailWith(_T("Cannot open VCSettings recordset in database %s\n"), m_strDisplayName);
}

// The pulse channels' rows: a row still of an old pulse algorithm takes
// the channel's, its Type from the old one; a type beyond the two the
// current algorithms know becomes the protocol's.
void CSessionMenderDlg::UpdateAlgorithm102Settings() {
  if (!channelSetOpen_) return;
  const auto channels = ChannelSetChannels(kPulseAlgorithms, m_strDisplayName);
  if (!channels) return;
  int protocol = 0;
  if (!Guarded([&] {
        CADORecordset info(&m_channelSet);
        info.Open(CADORecordset::openTable, _T("[SetInfo]"), true);
        if (!info.IsEOF()) info.GetFieldInt(_T("ProtocolID"), protocol);
        info.Close();
      })) {
    FailWith(_T("Cannot open VirtualChannels recordset in database %s\n"), m_strDisplayName);
    return;
  }
  if (channels->empty()) return;
  // ProtocolID 10 gives Type 1; 3, or the 0 left by an empty SetInfo, gives Type 0.
  const int protocolType = protocol == kZentrProtocol ? 1 : 0;
  const bool walked = Guarded([&] {
    CADORecordset settings(&m_database);
    settings.Open(CADORecordset::openTable, _T("[VCSettings]"), false);
    // The walk goes by the set's channels, so rows of numbers that are not pulse channels there
    // are neither changed nor deleted.
    for (const TMigratedChannel& channel : *channels) {
      if (!FindChannelSettings(settings, channel.VChannelNumber)) {
        TMigratedSettings s = AddChannelSettings(settings, channel.VChannelNumber);
        // A new row starts with the protocol's Type and the channel's own algorithm. It has
        // nothing old to convert, so the conversion below is skipped.
        StartBandSettings(protocolType, s);
        settings.SetFieldInt(_T("AlgorithmID"), channel.AlgorithmID);
        StoreChannelSettings(settings, s);
        continue;
      }
      TMigratedSettings s = ReadSettings(settings);
      const int algorithm = RowAlgorithm(settings);
      const bool oldPulse = IsIn(kBandAlgorithms, algorithm);
      // The row's old algorithm decides first, then its Type. With protocol 10, a current row of
      // Type 3 becomes 1 and one of Type 0 stays 0; a row of an old pulse algorithm takes BandType
      // whatever its Type says.
      const int type = oldPulse ? BandType(algorithm) : s.Type > 1 ? protocolType : s.Type;
      // The conversion stands on the left so that it runs for every row; with the operands
      // swapped, an old pulse row would be stored unconverted. The second operand forces the store
      // for such a row even when the conversion reports nothing, because its AlgorithmID changes.
      if (ConvertBandSettings(type, s) || oldPulse) {
        if (oldPulse) settings.SetFieldInt(_T("AlgorithmID"), channel.AlgorithmID);
        StoreChannelSettings(settings, s);
      }
    }
    settings.Close();
  });
  if (!walked) FailWith(_T("Cannot open VCSettings recordset in database %s\n"), m_strDisplayName);
}

void CSessionMenderDlg::DeleteObsoleteChannelSettings() {
  if (!Guarded([&] {
        CADORecordset rows(&m_database);
        rows.Open(CADORecordset::openQuery,
                  _T("SELECT * FROM VCSettings WHERE ") + AlgorithmCondition(kObsoleteAlgorithms), false);
        // Without obsolete rows there is no last row to move to, so the backward walk is entered
        // only when the query returned something.
        if (!rows.IsEOF()) {
          rows.MoveLast();
          while (!rows.IsBOF()) {
            rows.Delete();
            rows.MovePrevious();
          }
        }
        rows.Close();
      }))
    FailWith(_T("Cannot open VCSettings recordset in database %s\n"), m_strDisplayName);
}

// Only adds: a channel that already has a row keeps it as it is, whatever algorithm the row
// belongs to. The starting values depend on the channel's algorithm.
void CSessionMenderDlg::AddMissingChannelSettings() {
  if (!channelSetOpen_) return;
  const auto channels = ChannelSetChannels(kStatisticsAlgorithms, channelSetName_);
  if (!channels || channels->empty()) return;
  const bool walked = Guarded([&] {
    CADORecordset settings(&m_database);
    settings.Open(CADORecordset::openTable, _T("[VCSettings]"), false);
    for (const TMigratedChannel& channel : *channels) {
      if (FindChannelSettings(settings, channel.VChannelNumber)) continue;
      TMigratedSettings s = AddChannelSettings(settings, channel.VChannelNumber);
      StartStatisticsSettings(channel.AlgorithmID, s);
      settings.SetFieldInt(_T("AlgorithmID"), channel.AlgorithmID);
      StoreChannelSettings(settings, s);
    }
    settings.Close();
  });
  if (!walked) FailWith(_T("Cannot open VCSettings recordset in database %s\n"), m_strDisplayName);
}

// A row whose channel the channel set lacks keeps what needs the channel;
// an element selection whose source is gone is passed over.
void CSessionMenderDlg::RepairChannelSettingsFromChannelSet() {
  if (!channelSetOpen_) return;
  // The set's channels read once, not once for each settings row: the
  // first row of a number is the channel, as a query for it would find.
  std::map<short, TMigratedChannel> setChannels;
  if (!Guarded([&] {
        CADORecordset channels(&m_channelSet);
        channels.Open(CADORecordset::openTable, _T("[VirtualChannels]"), true);
        for (; !channels.IsEOF(); channels.MoveNext()) {
          const TMigratedChannel channel = ReadChannel(channels);
          setChannels.emplace(channel.VChannelNumber, channel);
        }
        channels.Close();
      })) {
    FailWith(_T("Cannot open VirtualChannels recordset in database %s\n"), m_strDisplayName);
    return;
  }
  // One lookup serves all rows of the walk. It works on both databases, since an element
  // selection's source is a channel of the set with settings in the copy.
  CUpgradeRowLookup lookup(m_channelSet, m_database, _T("VCSettings"));
  // ForVCSettingsRows cannot be stopped from within, so after a failed lookup this flag makes the
  // remaining calls return at once and the failure is reported a single time.
  bool ended = false;
  ForVCSettingsRows(kRepairedAlgorithms, [&](CADORecordset& row, int algorithm) {
    if (ended) return;
    TMigratedSettings s = ReadSettings(row);
    const auto found = setChannels.find(s.VChannelNumber);
    // A missing channel is passed on as nullopt and not skipped: RepairSettings can still mend
    // what does not need the channel.
    const std::optional<TMigratedChannel> channel =
        found == setChannels.end() ? std::nullopt : std::optional<TMigratedChannel>(found->second);
    if (algorithm != kElementSelection) {
      if (RepairSettings(algorithm, s, channel)) StoreChannelSettings(row, s);
      return;
    }
    if (!channel) return;
    ElementRepair repair;
    // Caught inside the rule so that the message can name the Input1 recordset that failed, and
    // not VCSettings as the walk's own message would.
    try {
      repair = RepairElementSelection(channel->Input1, s, lookup);
    } catch (const UpgradeLookupFailure& failure) {
      FailWith(failure.settings ? _T("Cannot open Input1 AlgorithmSettings recordset in database %s\n")
                                : _T("Cannot open Input1 VirtualChannels recordset in database %s\n"),
               m_strDisplayName);
      ended = true;
      return;
    }
    // The repair works on `s`, a copy of the row's values, so nothing reaches the table unless it
    // is stored here. Missing source settings are reported and the walk goes on; with any other
    // outcome the row stays as it is.
    if (repair.outcome == ElementRepair::store) {
      StoreChannelSettings(row, s);
    } else if (repair.outcome == ElementRepair::sourceSettingsMissing) {
      CString line;
      line.Format(_T("Cannot find settings for virtual channel V%d in database %s\n"), repair.channel,
                  m_strDisplayName.GetString());
      Fail(line);
    }
  });
}

void CSessionMenderDlg::AssignSettingGroups() {
  ForVCSettingsRows(kGroupedAlgorithms, [&](CADORecordset& row, int algorithm) {
    TMigratedSettings s = ReadSettings(row);
    // AssignSettingGroup's answer decides the write, so rows it has nothing to change in are not
    // stored again.
    if (AssignSettingGroup(algorithm, s)) StoreChannelSettings(row, s);
  });
}
