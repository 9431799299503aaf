// The canvas's answer to an instrument that shows a computation's
// settings: read from the screen's channel-set file, as the designer has
// no running channel set.
#include "datafiles/ProgramTexts.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"

namespace {

constexpr int kFirstGeneralConstantChannel = 501;

void TakeSettings(const CRecVirtChanSett& row, TVirtChannelSettings& settings) {
  settings.InputMin = row.InputMin;
  settings.InputMax = row.InputMax;
  settings.OutputMin = row.OutputMin;
  settings.OutputMax = row.OutputMax;
  settings.TimePeriod = row.TimePeriod;
  settings.LowCutoffFrequency = row.LowCutoffFrequency;
  settings.HighCutoffFrequency = row.HighCutoffFrequency;
  settings.Order = row.Order;
  settings.Coefficient1 = row.Coefficient1;
  settings.Coefficient2 = row.Coefficient2;
  settings.AveragingFactor = row.AveragingFactor;
  settings.Option = row.Option;
  settings.Type = row.Type;
  settings.Ripple = row.Ripple;
  settings.Damping = row.Damping;
}

}  // namespace

CString CEditor::ChannelSetPath() { return g_strDataRoot + u"\\Channels\\" + GetChannelSetName(); }

bool CEditor::GetVirtChannelSettings(int channel, void* block, int& algorithm, bool withValue, float& value) {
  CADODatabase set;
  if (GetChannelSetName().IsEmpty() || !set.Open(ChannelSetPath())) {
    ShowWarning(PanelsmithText(panelsmith::kChannelSetUnreadableText));
    return false;
  }
  CString sql;
  try {
    if (channel >= kFirstGeneralConstantChannel) {
      CRecGeneralConstant constant(&set);
      sql.Format(u"SELECT * FROM GeneralConstants WHERE ConstantNumber = %d", channel);
      if (!constant.Open(CADORecordset::openQuery, sql, true) || constant.IsEOF()) return false;
      algorithm = 0;
      value = constant.Value;
      return true;
    }
    CRecVirtChanSett row(&set);
    sql.Format(u"SELECT * FROM VirtChanSett WHERE VirtualChannels.VChannelNumber = %d", channel);
    if (!row.Open(CADORecordset::openQuery, sql, true) || row.IsEOF()) return false;
    algorithm = row.AlgorithmID;
    TakeSettings(row, *static_cast<TVirtChannelSettings*>(block));
    if (withValue) value = row.Constant2;
    return true;
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
}
