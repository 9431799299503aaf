// The canvas's answer to an instrument that shows a computation's
// settings: read from the screen's channel-set file, as the designer has
// no running channel set.
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"

namespace {

// Numbers from here up are looked up in GeneralConstants, lower ones as computations: 501 is a
// constant, 500 is not.
constexpr int kFirstGeneralConstantChannel = 501;

}  // namespace

CString CEditor::ChannelSetPath() { return g_strDataRoot + u"\\Channels\\" + GetChannelSetName(); }

// Only an unnamed or unopenable channel set shows a warning; a missing constant or a database
// error just returns false. For a computation, block must point to a TVirtChannelSettings; for a
// constant it is left untouched.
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
      // A constant has no algorithm, so 0 is reported, and its value is handed over whatever
      // withValue says.
      algorithm = 0;
      value = constant.Value;
      return true;
    }
    // The row query below takes the set by name, so this connection is closed first.
    set.Close();
    return GetVirtChannelSettingsRow(GetChannelSetName(), channel, *static_cast<TVirtChannelSettings*>(block),
                                     algorithm, withValue ? &value : nullptr);
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
}
