// The band step of ChansetMender: the ChannelBands table made or completed,
// and the bands of the band-power channels (algorithm 87) of an older set
// rebuilt: each selected band of the old layout of up to 30 bands becomes
// a run of 8 or 10 bands of the new one.
#include <vector>

#include "../frame/UpgradeColumn.h"
#include "../frame/UpgradeTables.h"
#include "CChansetMenderDlg.h"
#include "db/CADORecordset.h"

namespace {

constexpr int kBandPower = 87;
constexpr int kOldBands = 30;

struct NewBands {
  int first = 0;
  int count = 0;
};

// The run of new bands an old selected band n becomes; none for the old
// bands a narrow layout has no place for.
NewBands NewBandsFor(int n, bool wide) {
  if (wide) {
    if (n <= 8) return {(n - 1) * 8 + 1, 8};
    if (n <= 12) return {(n - 9) * 10 + 65, 10};
    return {n * 8 + 1, 8};
  }
  if (n >= 9 && n <= 12) return {(n - 9) * 10 + 33, 10};
  switch (n) {
    case 1: return {1, 8};
    case 2: return {9, 8};
    case 5: return {17, 8};
    case 6: return {25, 8};
    case 13: return {53, 8};
    case 19: return {61, 8};
    case 25: return {69, 8};
    default: return {};
  }
}

struct OldBand {
  long id = 0;
  int number = 0;
  double gain = 0;
  bool selected = false;
};

}  // namespace

bool CChansetMenderDlg::AddChannelBandsTable() {
  if (m_database.TableExists(_T("ChannelBands"))) return false;
  CreateTableWhole(_T("ChannelBands"), [&] { MakeUpgradeTable(m_database, ChannelBandsTable()); });
  return true;
}

void CChansetMenderDlg::UpgradeChannelBands() {
  if (CompleteChannelBandColumns()) return;
  // Bands of a current set are in the new layout already: a gain of 0 is
  // then a band switched off, not an old band to rebuild.
  if (!olderAtStart_) return;
  std::vector<std::pair<int, int>> channels;
  const bool listed = Guarded([&] {
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openQuery,
              _T("SELECT * FROM VirtualChannels WHERE AlgorithmID = 87 ORDER BY VChannelNumber ASC "), true);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      int number = 0, input = 0;
      rows.GetFieldInt(_T("VChannelNumber"), number);
      rows.GetFieldInt(_T("Input1"), input);
      channels.emplace_back(number, input);
    }
    rows.Close();
  });
  if (!listed) {
    FailWith(_T("Cannot open VirtualChannels recordset in database %s\n"), m_strDisplayName);
    return;
  }
  for (const auto& [channel, input] : channels) RebuildBands(channel, input);
}

// The layout is wide when the first input's settings give filter
// coefficients; an input without exactly one settings row keeps the bands.
void CChansetMenderDlg::RebuildBands(int channel, int firstInput) {
  int rows = 0, coefficients = 0;
  CString query;
  query.Format(_T("SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d"), firstInput);
  const bool read = Guarded([&] {
    CADORecordset settings(&m_database);
    settings.Open(CADORecordset::openQuery, query, true);
    for (; !settings.IsEOF(); settings.MoveNext(), ++rows) settings.GetFieldInt(_T("NumberOfFilterCoefficients"), coefficients);
    settings.Close();
  });
  if (!read) {
    FailWith(_T("Cannot open AlgorithmSettings recordset in database %s\n"), m_strDisplayName);
    return;
  }
  if (rows != 1) return;
  const bool wide = coefficients != 0;
  const bool done = Guarded([&] {
    std::vector<OldBand> old;
    query.Format(_T("SELECT * FROM ChannelBands WHERE VChannelNumber = %d ORDER BY BandNumber ASC "), channel);
    CADORecordset bands(&m_database);
    bands.Open(CADORecordset::openQuery, query, true);
    for (; !bands.IsEOF(); bands.MoveNext()) {
      OldBand band;
      bands.GetFieldLong(_T("ChannelBandID"), band.id);
      bands.GetFieldInt(_T("BandNumber"), band.number);
      bands.GetFieldDouble(_T("BandGain"), band.gain);
      bands.GetFieldBool(_T("OptionSelection"), band.selected);
      old.push_back(band);
    }
    bands.Close();
    // From the last band to the first: where a number is there twice, the
    // first band's selection counts.
    bool selected[kOldBands + 1] = {};
    CString statement;
    for (auto band = old.rbegin(); band != old.rend(); ++band) {
      if (band->number < 1 || band->number > kOldBands) continue;
      selected[band->number] = band->gain == 0 && band->selected;
      if (band->gain != 0) continue;
      // A selected band the layout has no new place for stays as it is.
      if (selected[band->number] && NewBandsFor(band->number, wide).count == 0) continue;
      statement.Format(_T("DELETE FROM ChannelBands WHERE ChannelBandID = %ld"), band->id);
      m_database.Execute(statement);
    }
    CADORecordset added(&m_database);
    added.Open(CADORecordset::openTable, _T("[ChannelBands]"), false);
    for (int n = 1; n <= kOldBands; ++n) {
      if (!selected[n]) continue;
      const NewBands run = NewBandsFor(n, wide);
      for (int number = run.first; number < run.first + run.count; ++number) {
        added.AddNew();
        added.SetFieldInt(_T("VChannelNumber"), channel);
        added.SetFieldInt(_T("AlgorithmID"), kBandPower);
        added.SetFieldInt(_T("BandNumber"), number);
        added.SetFieldDouble(_T("BandGain"), 1.0);
        added.SetFieldBool(_T("OptionSelection"), true);
        added.Update();
      }
    }
    added.Close();
  });
  if (!done) FailWith(_T("Cannot open ChannelBands recordset in database %s\n"), m_strDisplayName);
}
