/*
 * Brings one settings row at a time to its current form: ReadSettings copies the row into a plain
 * struct, the rules change that copy, and WriteSettings puts it back for the caller to store. The
 * rules keep no state between calls, and only the element selection looks at other rows, through
 * the lookup passed in. SettingGroup and Order also serve some rules as marks that a row is
 * already converted, so changing either early can make a later rule skip its work.
 */
#include "AlgorithmSettingsMigration.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "db/CADORecordset.h"

namespace settingsmigration {

namespace {

// Both limits are themselves valid coefficients, and together they are the default pair.
constexpr float kLowestBand = 300;
constexpr float kHighestBand = 2000;
constexpr int kMatrix = 96;

// The start value 0 is what the rules see if the call leaves the variable untouched; several of
// them take 0 as "not set".
int IntField(CADORecordset& row, LPCTSTR column) {
  int value = 0;
  row.GetFieldInt(column, value);
  return value;
}

// Narrowed to float, so a stored 0.1 is written back as the float nearest to it, not as the same
// double.
float FloatField(CADORecordset& row, LPCTSTR column) {
  double value = 0;
  row.GetFieldDouble(column, value);
  return static_cast<float>(value);
}

// These algorithms keep their variant in Option; 65 follows the same shift but keeps it in Type.
bool IsStatistics(int algorithm) { return (algorithm >= 23 && algorithm <= 27) || algorithm == 46 || algorithm == 78; }

void ResetBandCoefficients(TMigratedSettings& s) {
  s.Coefficient1 = kLowestBand;
  s.Coefficient2 = kHighestBand;
}

// Statistics and area channels once told their variant by a value one
// lower, and 0 with a virtual second input meant the first variant; Order
// 1 marks a row already shifted.
void ShiftVariant(uint8_t& variant, TMigratedSettings& s, const std::optional<TMigratedChannel>& channel) {
  if (s.Order != 0) return;
  if (channel) {
    // With Order 0, a variant 2 becomes 3; a variant 0 becomes 1 when Input2 is 101 but stays 0
    // when it is 100.
    if (variant != 0)
      ++variant;
    else if (channel->Input2 > 100)
      variant = 1;
  }
  s.Order = 1;
}

void RepairIbiFromEcg(TMigratedSettings& s, uint8_t group) {
  // A row of another group has its kind in Option. It moves to Type before Option is cleared; the
  // group set here keeps a second run from moving it again, which would overwrite Type with the
  // new Option.
  if (s.SettingGroup != group) {
    s.SettingGroup = group;
    s.Type = s.Option;
    s.Option = 0;
  }
  // Only Type 0 is held to the band limits; other types keep their coefficients and Option.
  if (s.Type == 0 && (s.Option > 1 || BandCoefficientsOutOfRange(s))) {
    ResetBandCoefficients(s);
    s.Option = 0;
  }
}

// The setting group of each algorithm whose rows the rules make or move:
// the page of the settings editor that edits what its computation reads.
constexpr std::pair<int, uint8_t> kRuleGroups[] = {
    {55, 1},  {84, 2},  {102, 2}, {105, 2}, {23, 3},  {24, 3},  {25, 3},  {26, 3},  {27, 3},  {46, 3},
    {76, 3},  {37, 3},  {38, 3},  {49, 3},  {28, 10}, {29, 10}, {63, 10}, {5, 13},  {12, 13}, {47, 13},
    {77, 13}, {40, 17},
};

uint8_t GroupOf(int algorithm) {
  for (const auto& [grouped, group] : kRuleGroups)
    if (grouped == algorithm) return group;
  // 0 stands for an algorithm that has no entry in the table.
  return 0;
}

}  // namespace

// The list {34, 74} gives "AlgorithmID = 34 OR AlgorithmID = 74", and an empty list an empty text.
// There are no brackets round it, so a caller joining it with AND must add them.
CString AlgorithmCondition(std::span<const int> algorithms) {
  CString condition;
  for (const int algorithm : algorithms) {
    CString term;
    term.Format(_T("AlgorithmID = %d"), algorithm);
    if (!condition.IsEmpty()) condition += _T(" OR ");
    condition += term;
  }
  return condition;
}

TMigratedSettings ReadSettings(CADORecordset& row) {
  TMigratedSettings s;
  s.VChannelNumber = static_cast<short>(IntField(row, _T("VChannelNumber")));
  s.SettingGroup = static_cast<uint8_t>(IntField(row, _T("SettingGroup")));
  s.TimePeriod = FloatField(row, _T("TimePeriod"));
  s.Order = static_cast<uint8_t>(IntField(row, _T("Order")));
  s.Coefficient1 = FloatField(row, _T("Coefficient1"));
  s.Coefficient2 = FloatField(row, _T("Coefficient2"));
  s.AveragingFactor = static_cast<short>(IntField(row, _T("AveragingFactor")));
  s.Option = static_cast<uint8_t>(IntField(row, _T("Option")));
  s.Type = static_cast<uint8_t>(IntField(row, _T("Type")));
  s.Ripple = FloatField(row, _T("Ripple"));
  s.Damping = FloatField(row, _T("Damping"));
  s.NumberOfFilterCoefficients = static_cast<short>(IntField(row, _T("NumberOfFilterCoefficients")));
  return s;
}

void WriteSettings(CADORecordset& row, const TMigratedSettings& s) {
  row.SetFieldInt(_T("VChannelNumber"), s.VChannelNumber);
  row.SetFieldInt(_T("SettingGroup"), s.SettingGroup);
  row.SetFieldDouble(_T("TimePeriod"), s.TimePeriod);
  row.SetFieldInt(_T("Order"), s.Order);
  row.SetFieldDouble(_T("Coefficient1"), s.Coefficient1);
  row.SetFieldDouble(_T("Coefficient2"), s.Coefficient2);
  row.SetFieldInt(_T("AveragingFactor"), s.AveragingFactor);
  row.SetFieldInt(_T("Option"), s.Option);
  row.SetFieldInt(_T("Type"), s.Type);
  row.SetFieldDouble(_T("Ripple"), s.Ripple);
  row.SetFieldDouble(_T("Damping"), s.Damping);
  row.SetFieldInt(_T("NumberOfFilterCoefficients"), s.NumberOfFilterCoefficients);
}

bool FindChannelSettings(CADORecordset& settings, short channel) {
  CString criteria;
  criteria.Format(_T("VChannelNumber = %d"), channel);
  return settings.Find(criteria);
}

TMigratedSettings AddChannelSettings(CADORecordset& settings, short channel) {
  settings.AddNew();
  // Read after AddNew, so the copy starts from the new row's values. The channel number is set in
  // the copy only and reaches the row through StoreChannelSettings.
  TMigratedSettings s = ReadSettings(settings);
  s.VChannelNumber = channel;
  return s;
}

// Writes to the current row, so the recordset must not move between finding or adding the row and
// this call.
void StoreChannelSettings(CADORecordset& settings, const TMigratedSettings& values) {
  WriteSettings(settings, values);
  settings.Update();
}

TMigratedChannel ReadChannel(CADORecordset& row) {
  TMigratedChannel channel;
  channel.VChannelNumber = static_cast<short>(IntField(row, _T("VChannelNumber")));
  channel.AlgorithmID = IntField(row, _T("AlgorithmID"));
  channel.Input1 = static_cast<short>(IntField(row, _T("Input1")));
  channel.Input2 = static_cast<short>(IntField(row, _T("Input2")));
  return channel;
}

// Equal coefficients pass: 300 and 300 is in range, while 1500 and 700 is not, being upside down.
bool BandCoefficientsOutOfRange(const TMigratedSettings& s) {
  return s.Coefficient1 < kLowestBand || s.Coefficient2 < kLowestBand || s.Coefficient1 > kHighestBand ||
         s.Coefficient2 > kHighestBand || s.Coefficient1 > s.Coefficient2;
}

void MergeIntoIbiFromEcg(int algorithm, bool found, TMigratedSettings& s) {
  switch (algorithm) {
    case 34:
      s.Type = 0;
      s.Order = 0;
      s.TimePeriod = 0;
      s.Option = 0;
      ResetBandCoefficients(s);
      break;
    case 74: {
      // A period window (Option 1) of the old channel survives as Order 1.
      const bool keep = found && s.Option == 1;
      // Option has been read into keep by now; it is cleared below because its meaning has moved
      // to Order.
      s.Type = 1;
      s.Order = keep ? 1 : 0;
      if (!keep) s.TimePeriod = 0;
      s.Option = 0;
      s.Coefficient1 = 0;
      s.Coefficient2 = 0;
      break;
    }
    default:
      if (s.Type != 0) {
        // Order tells whether the period window is in use: a window without a length gets 1.2, and
        // a length without a window is dropped.
        if (s.Order != 0 && s.TimePeriod == 0) s.TimePeriod = 1.2f;
        if (s.Order == 0) s.TimePeriod = 0;
      } else {
        s.TimePeriod = 0;
        s.Order = 0;
        s.Option = 0;
        // The order matters: 0 and 0 first becomes 300 and 0, then 300 and 2000. A pair of 500 and
        // 400 keeps its lower edge and becomes 500 and 2000.
        if (s.Coefficient1 == 0) s.Coefficient1 = kLowestBand;
        if (s.Coefficient1 > s.Coefficient2) s.Coefficient2 = kHighestBand;
      }
      break;
  }
  s.SettingGroup = GroupOf(kIbiFromEcg);
}

bool ConvertBandSettings(int type, TMigratedSettings& s) {
  bool changed = false;
  // Both successors, 102 and 105, are in group 2, so looking up either one serves all four pulse
  // algorithms.
  const uint8_t group = GroupOf(BandSuccessor(35));
  if (s.SettingGroup != group) {
    s.SettingGroup = group;
    changed = true;
  }
  if (s.Type != type) {
    s.Type = static_cast<uint8_t>(type);
    changed = true;
  }
  if (s.Option > 1) {
    s.Option = 0;
    changed = true;
  }
  if (BandCoefficientsOutOfRange(s)) {
    ResetBandCoefficients(s);
    changed = true;
  }
  return changed;
}

void StartBandSettings(int type, TMigratedSettings& s) {
  // A row without its group would show no settings page.
  s.SettingGroup = GroupOf(BandSuccessor(35));
  s.Type = static_cast<uint8_t>(type);
  s.Option = 0;
  ResetBandCoefficients(s);
}

int BandType(int algorithm) { return algorithm == 103 || algorithm == 104 ? 1 : 0; }

int BandSuccessor(int algorithm) { return algorithm == 35 || algorithm == 103 ? 102 : 105; }

void StartStatisticsSettings(int algorithm, TMigratedSettings& s) {
  s.SettingGroup = GroupOf(algorithm);
  s.Option = 0;
}

// True means that the algorithm has a rule here, not that a value changed, so a row already in
// order is stored again too.
bool RepairSettings(int algorithm, TMigratedSettings& s, const std::optional<TMigratedChannel>& channel) {
  if (IsStatistics(algorithm)) {
    ShiftVariant(s.Option, s, channel);
    return true;
  }
  switch (algorithm) {
    case 57:
      if (s.NumberOfFilterCoefficients == 0) s.Ripple = s.Damping = -1.0f;
      return true;
    case 81:
      if (s.AveragingFactor < 100 && channel) s.AveragingFactor = channel->Input1;
      return true;
    case 65:
      ShiftVariant(s.Type, s, channel);
      return true;
    case kIbiFromEcg:
      RepairIbiFromEcg(s, GroupOf(kIbiFromEcg));
      return true;
    case 86:
      // An averaging window starts before the event: its start is negative.
      if (s.Coefficient1 > 0 && s.Coefficient1 >= s.Coefficient2) s.Coefficient1 = -s.Coefficient1;
      return true;
    case 72:
    case 73:
      // Each coefficient is replaced on its own, so a bad one does not cost the row its good one.
      if (s.Coefficient1 < 0.1f || s.Coefficient1 > 300) s.Coefficient1 = 0.15f;
      if (s.Coefficient2 < 0 || s.Coefficient2 > 300) s.Coefficient2 = 0;
      return true;
    default:
      return false;
  }
}

ElementRepair RepairElementSelection(short input1, TMigratedSettings& s, IAlgorithmRowLookup& lookup) {
  const auto source = lookup.Channel(input1);
  // Both failure kinds return before the settings are touched, so the caller still holds the row
  // as it was read.
  if (!source) return {ElementRepair::sourceMissing, input1};
  // A count already stored is kept; only the Type is then taken from the source again.
  if (s.NumberOfFilterCoefficients == 0) {
    int sourceClass = ElementSourceClass(source->AlgorithmID, false);
    if (source->AlgorithmID == kMatrix) {
      const auto matrixInput = lookup.Channel(source->Input1);
      // Only one matrix is looked through: its input's algorithm decides the class, whatever that
      // input is fed by.
      if (!matrixInput) return {ElementRepair::sourceMissing, source->Input1};
      sourceClass = ElementSourceClass(matrixInput->AlgorithmID, true);
    }
    std::optional<TAlgorithmSettingsRow> sourceSettings;
    if (ElementCountNeedsSourceSettings(sourceClass)) {
      sourceSettings = lookup.Settings(source->VChannelNumber);
      if (!sourceSettings) return {ElementRepair::sourceSettingsMissing, source->VChannelNumber};
    }
    s.NumberOfFilterCoefficients =
        static_cast<short>(ElementCountOfClass(sourceClass, sourceSettings ? &*sourceSettings : nullptr));
  }
  // The Type comes from the direct source, even when that is a matrix; a negative answer leaves
  // the stored Type alone.
  const int type = ElementSourceType(source->AlgorithmID);
  if (type >= 0) s.Type = static_cast<uint8_t>(type);
  return {};
}

bool AssignSettingGroup(int algorithm, TMigratedSettings& s) {
  const auto& grouped = kGroupedAlgorithms;
  if (std::find(std::begin(grouped), std::end(grouped), algorithm) == std::end(grouped)) return false;
  // The former group is kept because some cases below read the old Type according to it.
  const uint8_t former = s.SettingGroup;
  const uint8_t group = GroupOf(algorithm);
  // A row already in its group keeps its values; without this return, each run would clear the
  // Type of most algorithms again.
  if (former == group) return false;
  s.SettingGroup = group;
  switch (algorithm) {
    case 28:
    case 29:
      // A second type outside the option page became the option 2.
      if (former != 3 && s.Type == 1) s.Option = 2;
      s.Type = 0;
      break;
    case 5:
    case 12:
      s.Type = 0;
      s.TimePeriod = 0;
      break;
    case 77:
      s.TimePeriod = 0;
      if (former != 10) s.Type = 0;
      break;
    case 47:
      // Type 1 gets a period by its Option, 3.0 for 0 and 4.0 for any other; the Type itself is
      // kept.
      if (s.Type == 1) s.TimePeriod = s.Option == 0 ? 3.0f : 4.0f;
      break;
    case 55:
      ResetBandCoefficients(s);
      break;
    case kElementSelection:
      // The repairs before this step set the Type from the channel's
      // source; clearing it would leave a row the settings check rejects.
      break;
    default:
      s.Type = 0;
      break;
  }
  return true;
}

}  // namespace settingsmigration
