// The channel steps of ChansetMender: the newer columns of the physical and
// virtual channel tables, and every channel's sampling rate: a physical
// channel's from its encoder protocol in the unit database, a virtual
// channel's from its algorithm and the rates of its inputs.
#include <algorithm>
#include <initializer_list>

#include "../frame/UpgradeColumn.h"
#include "CChansetMenderDlg.h"
#include "db/CADORecordset.h"

namespace {

// A rate that does not apply.
constexpr int kNoRate = -1;

bool OneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Algorithms whose output is no signal of a rate: their input rate is the
// inputs' rate, their output rate none.
bool HasNoOutputRate(int algorithm) {
  return OneOf(algorithm, {28, 29, 47, 51, 54, 57, 59, 62, 64, 67, 68, 69, 70, 71, 73, 79, 80, 82, 85, 86, 95, 96});
}

// Algorithms that read a spectrum: their input rate is the rate the
// spectrum was taken at.
bool ReadsSpectrum(int algorithm) { return OneOf(algorithm, {30, 31, 32, 33, 50, 52, 66, 75, 81}); }

// Algorithm 81 takes its spectrum from 67 to 70, every other reader from 28, 29 or 47. InputRate
// asks this only when it was given a place for the spectrum rate, which GetVirtualChannelRates
// passes for spectrum readers alone.
bool MakesSpectrumFor(int algorithm, int inputAlgorithm) {
  if (algorithm == 81) return OneOf(inputAlgorithm, {67, 68, 69, 70});
  return OneOf(inputAlgorithm, {28, 29, 47});
}

int Field(CADORecordset& row, LPCTSTR column) {
  int value = 0;
  row.GetFieldInt(column, value);
  return value;
}

}  // namespace

// Has to run before UpgradeVirtualChannels, which derives its rates from the SamplingRate values
// written here.
void CChansetMenderDlg::UpgradePhysicalChannels() {
  const TADOFieldInfo columns[] = {
      UpgradeColumn(_T("SamplingRate"), _T("SMALLINT"), _T("0")), UpgradeColumn(_T("LowLimit"), _T("SINGLE"), _T("0")),
      UpgradeColumn(_T("HighLimit"), _T("SINGLE"), _T("0")),      UpgradeColumn(_T("Criterion"), _T("SINGLE"), _T("0")),
      UpgradeColumn(_T("SensorMode"), _T("SMALLINT"), _T("0")),
  };
  // Remembers which columns this run created, so that only those are set to 0 below and values in
  // columns already there are kept.
  bool added[5] = {};
  for (int i = 0; i < 5; ++i) added[i] = AddColumnIfMissing(_T("PhysicalChannels"), columns[i]);
  // The protocol is looked up for each channel, so a set without channels
  // needs none.
  const bool walked = Guarded([&] {
    CADORecordset channels(&m_database);
    channels.Open(CADORecordset::openQuery, _T("SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC "), false);
    for (; !channels.IsEOF(); channels.MoveNext()) {
      int rate = 0;
      // A failed lookup leaves the stored rate as it was and the walk continues, so the message is
      // logged for each channel concerned.
      if (GetPhysicalChannelRate(Field(channels, _T("PChannelNumber")), rate))
        channels.SetFieldInt(_T("SamplingRate"), rate);
      else
        FailWith(_T("Cannot init sampling rate field for PhysicalChannels recordset in database %s\n"),
                 m_strDisplayName);
      // Starts at 1 because entry 0 is SamplingRate, which is worked out for every channel whether
      // or not its column is new.
      for (int i = 1; i < 5; ++i)
        if (added[i]) channels.SetFieldInt(columns[i].m_strName, 0);
      channels.Update();
    }
    channels.Close();
  });
  if (!walked) FailWith(_T("Cannot open PhysicalChannels recordset in database %s\n"), m_strDisplayName);
}

std::optional<std::array<int, 10>> CChansetMenderDlg::ReadProtocolRates() {
  // A negative number means that no protocol was found, as with an empty SetInfo table; 0 counts
  // as a valid ID.
  int protocol = -1;
  const bool read = Guarded([&] {
    CADORecordset set(&m_database);
    set.Open(CADORecordset::openTable, _T("[SetInfo]"), true);
    if (!set.IsEOF()) protocol = Field(set, _T("ProtocolID"));
    set.Close();
  });
  if (!read) {
    FailWith(_T("Cannot open SetInfo recordset in database %s\n"), m_strDisplayName);
    return std::nullopt;
  }
  if (protocol < 0) {
    FailWith(_T("Did not find protocol ID in database %s\n"), m_strDisplayName);
    return std::nullopt;
  }
  // Stays empty when the query finds no row, which lets the code below tell an unknown protocol
  // from a failed query.
  std::optional<std::array<int, 10>> rates;
  const bool looked = Guarded([&] {
    CString query;
    query.Format(_T("SELECT * FROM EncoderProtocol WHERE ProtocolID = %d"), protocol);
    CADORecordset row(&m_unitDatabase);
    row.Open(CADORecordset::openQuery, query, true);
    if (!row.IsEOF()) {
      rates.emplace();
      CString column;
      for (int k = 0; k < 10; ++k) {
        column.Format(_T("RateChannel%d"), k + 1);
        (*rates)[k] = Field(row, column);
      }
    }
    row.Close();
  });
  if (!looked) {
    FailWith(_T("Cannot open EncoderProtocol recordset in database %s\n"), m_strUnitPath);
  } else if (!rates) {
    CString line;
    line.Format(_T("Cannot find ProtocolID %d in database %s\n"), protocol, m_strUnitPath.GetString());
    Fail(line);
  }
  return rates;
}

// Inputs 1, 11, 21 ... read RateChannel1; 10, 20 ... RateChannel10.
bool CChansetMenderDlg::GetPhysicalChannelRate(int channel, int& rate) {
  // Both databases are read again on each call; nothing is kept from one channel to the next.
  const std::optional<std::array<int, 10>> rates = ReadProtocolRates();
  if (!rates) return false;
  // Channel 23 leaves 3 and reads index 2, RateChannel3; channel 40 leaves 0 and reads index 9,
  // RateChannel10. The number must not be negative, as the remainder would then be negative too.
  const int k = channel % 10;
  rate = (*rates)[k == 0 ? 9 : k - 1];
  return true;
}

void CChansetMenderDlg::UpgradeVirtualChannels() {
  const bool addedColor = AddColumnIfMissing(_T("VirtualChannels"), UpgradeColumn(_T("TrendColor"), _T("INTEGER"), _T("0")));
  const bool addedStatistical =
      AddColumnIfMissing(_T("VirtualChannels"), UpgradeColumn(_T("StatisticalChannel"), _T("YESNO"), _T("False")));
  // Whether the two rate columns are new is not remembered, because the walk works out rates for
  // every channel.
  AddColumnIfMissing(_T("VirtualChannels"), UpgradeColumn(_T("InputSamplingRate"), _T("SMALLINT"), _T("0")));
  AddColumnIfMissing(_T("VirtualChannels"), UpgradeColumn(_T("SamplingRate"), _T("SMALLINT"), _T("0")));
  // Each channel's inputs are looked up among the rows read once, not by a
  // query each.
  knownRates_ = ReadKnownRates();
  const bool walked = Guarded([&] {
    CADORecordset channels(&m_database);
    // The ascending order matters: a channel fed by a lower-numbered one finds that input's rate
    // already renewed. An input with a higher number still gives the rate stored before the walk
    // reached it.
    channels.Open(CADORecordset::openQuery, _T("SELECT * FROM VirtualChannels ORDER BY VChannelNumber ASC "), false);
    for (; !channels.IsEOF(); channels.MoveNext()) {
      if (addedColor) channels.SetFieldInt(_T("TrendColor"), 0);
      if (addedStatistical) channels.SetFieldBool(_T("StatisticalChannel"), false);
      const int algorithm = Field(channels, _T("AlgorithmID"));
      int inputRate = 0, outputRate = 0;
      if (GetVirtualChannelRates(algorithm, Field(channels, _T("Input1")), Field(channels, _T("Input2")), inputRate,
                                 outputRate)) {
        channels.SetFieldInt(_T("InputSamplingRate"), inputRate);
        channels.SetFieldInt(_T("SamplingRate"), outputRate);
      } else {
        FailWith(_T("Cannot get sampling rates for VirtualChannels recordset in database %s\n"), m_strDisplayName);
      }
      // Written at once: a later channel reading this one sees its rate.
      channels.Update();
      // Brings the kept row in line with what was just written. The rates are read back from the
      // record, so a channel whose rates could not be found keeps its stored ones here as well. A
      // number found twice stays empty and goes on being asked of the database.
      if (knownRates_) {
        auto known = knownRates_->find(Field(channels, _T("VChannelNumber")));
        if (known != knownRates_->end() && known->second)
          *known->second = KnownRate{Field(channels, _T("SamplingRate")), algorithm,
                                     Field(channels, _T("InputSamplingRate"))};
      }
    }
    channels.Close();
  });
  // Dropped even after a failed walk, so that later rate queries outside it read the database and
  // not old values.
  knownRates_.reset();
  if (!walked) FailWith(_T("Cannot open VirtualChannels recordset in database %s\n"), m_strDisplayName);
}

std::optional<CChansetMenderDlg::KnownRates> CChansetMenderDlg::ReadKnownRates() {
  KnownRates known;
  const auto take = [&](LPCTSTR table, LPCTSTR number, bool isVirtual) {
    CString query;
    query.Format(_T("SELECT * FROM %s"), table);
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openQuery, query, true);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      const KnownRate row{Field(rows, _T("SamplingRate")), isVirtual ? Field(rows, _T("AlgorithmID")) : 0,
                          isVirtual ? Field(rows, _T("InputSamplingRate")) : 0};
      // The first row with a number fills the entry, and a second one empties it. A third finds
      // the entry there already and leaves it empty.
      const auto [place, fresh] = known.emplace(Field(rows, number), row);
      if (!fresh) place->second.reset();
    }
    rows.Close();
  };
  // Physical and virtual channels share one map, which InputRate tells apart by number. If either
  // table cannot be read the whole map is given up, and the walk falls back to a query for each
  // input.
  if (!Guarded([&] {
        take(_T("PhysicalChannels"), _T("PChannelNumber"), false);
        take(_T("VirtualChannels"), _T("VChannelNumber"), true);
      }))
    return std::nullopt;
  return known;
}

int CChansetMenderDlg::InputRate(int algorithm, int channel, int* spectrumRate) {
  const bool physical = channel >= 1 && channel <= 100;
  // An unused input, such as 0, gives rate 0 without a query or a message.
  if (!physical && (channel < 101 || channel > 500)) return 0;
  if (knownRates_) {
    const auto known = knownRates_->find(channel);
    if (known == knownRates_->end()) return 0;
    // An empty entry marks a number found twice and falls through to the query below, which takes
    // the first row it returns.
    if (known->second) {
      // Written only when the input makes a fitting spectrum, so the caller must set it to 0
      // beforehand.
      if (!physical && spectrumRate && MakesSpectrumFor(algorithm, known->second->algorithm))
        *spectrumRate = known->second->inputRate;
      return known->second->rate;
    }
  }
  int rate = 0;
  const bool read = Guarded([&] {
    CString query;
    query.Format(physical ? _T("SELECT * FROM PhysicalChannels WHERE PChannelNumber = %d")
                          : _T("SELECT * FROM VirtualChannels WHERE VChannelNumber = %d"),
                 channel);
    CADORecordset row(&m_database);
    row.Open(CADORecordset::openQuery, query, true);
    if (!row.IsEOF()) {
      rate = Field(row, _T("SamplingRate"));
      if (!physical && spectrumRate && MakesSpectrumFor(algorithm, Field(row, _T("AlgorithmID"))))
        *spectrumRate = Field(row, _T("InputSamplingRate"));
    }
    row.Close();
  });
  if (!read)
    FailWith(physical ? _T("Cannot open PhysicalChannels recordset in database %s\n")
                      : _T("Cannot open VirtualChannels recordset in database %s\n"),
             m_strDisplayName);
  return rate;
}

bool CChansetMenderDlg::GetVirtualChannelRates(int algorithm, int input1, int input2, int& inputRate,
                                               int& outputRate) {
  // These channels have no rate to look up. They get -1 and not 0, because 0 would count as a
  // failure.
  if (algorithm == 94 || (algorithm == 95 && input1 < 1)) {
    inputRate = outputRate = kNoRate;
    return true;
  }
  // A spectrum reader whose first input makes no spectrum takes the
  // inputs' own rate: a rate of 0 would fail such a set on every run, and
  // it could never be stamped current.
  int spectrumRate = 0;
  const int first = InputRate(algorithm, input1, ReadsSpectrum(algorithm) ? &spectrumRate : nullptr);
  // Only the first input can supply a spectrum rate, so none is asked for here.
  const int second = InputRate(algorithm, input2, nullptr);
  // The higher rate wins: 256 and 128 give 256. A first input without a rate and an unused second
  // one would give max(-1, 0) = 0 and fail the channel, so that pair is kept at -1.
  const int rate = first == kNoRate && second == 0 ? kNoRate : std::max(first, second);
  if (ReadsSpectrum(algorithm)) {
    // With algorithm 30 reading a channel of algorithm 28 whose InputSamplingRate is 256 and
    // SamplingRate -1, spectrumRate is 256 and becomes the input rate.
    inputRate = spectrumRate != 0 ? spectrumRate : rate;
    outputRate = kNoRate;
  } else if (algorithm == 63) {
    inputRate = outputRate = kNoRate;
  } else {
    inputRate = rate;
    // Algorithm 28 on an input of 200 gets input rate 200 and output rate -1; a spectrum reader
    // after it picks up the 200 from InputSamplingRate.
    outputRate = HasNoOutputRate(algorithm) ? kNoRate : rate;
  }
  // A 0 means that no input gave a rate, while -1 passes as a valid result. On false the caller
  // leaves both stored rates alone.
  return inputRate != 0 && outputRate != 0;
}
