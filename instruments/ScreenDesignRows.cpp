// The designer's copies of an instrument's rows under a new control id: a
// pasted instrument takes the settings of the copied one.
#include <utility>
#include <vector>

#include "ado/AdoDefs.h"
#include "db/ScreenRecords.h"
#include "db/TADOFieldInfo.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"

namespace {

// A multi-band instrument shows at most this many subsets.
constexpr int kMaxSubsets = 32;

}  // namespace

void CScreen::CopyChannelRow(CRecSignalAsThreshold& source, int newControlId) {
  const short channel = source.ChannelNumber;
  const short algorithm = source.AlgorithmID;
  const CString description = source.ChannelDescription;
  source.AddNew();
  source.ControlID = static_cast<short>(newControlId);
  source.ChannelNumber = channel;
  source.AlgorithmID = algorithm;
  source.ChannelDescription = description;
  source.Update();
}

void CScreen::AddCopyControlInfoRow(CInstrument& copied, CPoint point, int newControlId, int width, int height) {
  CRecControlInfo row(m_screenDatabase.get());
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  row.AddNew();
  row.ControlID = static_cast<short>(newControlId);
  row.Type = static_cast<BYTE>(copied.GetInstrumentType());
  row.Width = width;
  row.Height = height;
  row.Name = copied.m_name;
  row.Left = point.x;
  row.Top = point.y;
  row.Update();
}

void CScreen::CopyMultiBandSubsets(int sourceControlId, int newControlId) {
  struct Subset {
    short number, topBand;
    int color;
  };
  std::vector<Subset> subsets;
  CRecMultiBandSubsets rows(m_screenDatabase.get());
  try {
    if (!rows.OpenTable(CADORecordset::openTable, false)) return;
  } catch (CADOException* error) {
    error->Delete();
    return;
  }
  // Only the copied instrument's own subsets: the table holds every
  // multi-band instrument's.
  for (; !rows.IsEOF() && subsets.size() < kMaxSubsets; rows.MoveNext())
    if (rows.ControlID == sourceControlId) subsets.push_back({rows.SubsetNumber, rows.SubsetTopBand, rows.SubsetColor});
  for (const Subset& subset : subsets) {
    rows.AddNew();
    rows.ControlID = static_cast<short>(newControlId);
    rows.SubsetNumber = subset.number;
    rows.SubsetTopBand = subset.topBand;
    rows.SubsetColor = subset.color;
    rows.Update();
  }
}

void CScreen::DuplicateCurrentRow(CADORecordset& rows, int newControlId, const CString& name, int kind) {
  // Every column the table lets us write; an automatic key numbers the new
  // row itself.
  const long count = rows.GetFieldCount();
  std::vector<std::pair<int, _variant_t>> values;
  for (int i = 0; i < count; ++i) {
    TADOFieldInfo info;
    rows.GetFieldInfoAt(i, &info);
    if (!(info.m_lAttributes & ado::adFldUpdatable)) continue;
    _variant_t value;
    rows.GetFieldVariantAt(i, value);
    values.emplace_back(i, value);
  }
  rows.AddNew();
  for (const auto& [index, value] : values) rows.SetFieldVariantAt(index, value);
  rows.SetFieldInt(u"ControlID", newControlId);
  if (kind > 0) rows.SetFieldText(kind == kLinkNameKind ? u"LinkName" : u"Name", name);
  rows.Update();
}
