/*
 * Hands the shared action dialog the control ids of the DVD inputs and, outside the alternative
 * DVD mode, keeps the size and zoom inputs from both having a source. The layout goes to the base
 * class at construction; afterwards a source change on either of the two inputs opens or closes
 * the panel of the other.
 */
#include "instruments/CDVDSettings.h"

#include "dialogs/DialogItems.h"
#include "instruments/CDVDInstrument.h"

namespace {

// Rows follow CDVDInstrument::Input. Volume and play have no transition time, so their pairs are
// zero.
constexpr CActionSettingsDialog::TimedItems kDvdTimes[ActionSettingsValues::kActions] = {
    {CDVDSettings::kSizeTime, 8284},       {CDVDSettings::kZoomTime, 8289},       {0, 0}, {0, 0},
    {CDVDSettings::kBrightnessTime, 8607}, {CDVDSettings::kSaturationTime, 8612}};

}  // namespace

const CActionSettingsDialog::ActionItems CDVDSettings::kActionItems[ActionSettingsValues::kActions] = {
    {8281, 8282, 8252, 8253, 8254, 8255, 8283, 8285, 8256, 8257, 1069, 1240, 1241},
    {8286, 8287, 8258, 8259, 8260, 8261, 8288, 8290, 8262, 8263, 1070, 1245, 1246},
    {8291, 8292, 8265, 8266, 8267, 8268, 8293, 8295, 8269, 8270, 1071, 1247, 1248},
    {8297, 8230, 8273, 8274, 8275, 8276, 8299, 8231, 8277, 8278, 1072, 1251, 1252},
    {8604, 8605, 8591, 8592, 8593, 8594, 8606, 8237, 8595, 8596, 1175, 1100, 1232},
    {8608, 8609, 8598, 8599, 8600, 8601, 8610, 8241, 8602, 8603, 6278, 1100, 6277},
};

namespace {
const CActionSettingsDialog::Layout kDvdLayout{CDVDSettings::IDD, 1238, CDVDSettings::kActionItems, kDvdTimes, 98};
}  // namespace

CDVDSettings::CDVDSettings(CWnd* owner, const ActionSettingsValues& values, ActionConnections* connections)
    : CActionSettingsDialog(kDvdLayout, owner, values, connections),
      m_sizeExcludesZoom(!CDVDInstrument::IsAlternativeDvdMode()) {}

void CDVDSettings::OnSourceChanged(int action) {
  if (!m_sizeExcludesZoom || (action != CDVDInstrument::kSize && action != CDVDInstrument::kZoom)) return;
  // Picking a source for size gives zoomGroup true and enable false, which closes the zoom panel;
  // setting size back to no source opens it again.
  EnableSizeOrZoomGroup(action == CDVDInstrument::kSize, m_values.sources[action] == BooleanInput::kNoSource);
}

void CDVDSettings::EnableSizeOrZoomGroup(bool zoomGroup, bool enable) {
  const int action = zoomGroup ? CDVDInstrument::kZoom : CDVDInstrument::kSize;
  const ActionItems& a = Items(action);
  const int edit = Times(action).edit;
  EnableDlgItems(*this, {a.none, a.channel, a.output}, enable);
  if (enable) {
    // The panel shows its own input's state again: a group left without a
    // source keeps its "Boolean is TRUE" choice and step off, as its "None"
    // set them, rather than offering a step for an input that has none.
    ShowAction(action);
    return;
  }
  // The time is blanked and the source pick hidden as well, so a closed panel doesn't keep showing
  // an earlier choice.
  EnableDlgItems(*this, {a.firstChoice, a.secondChoice, edit}, false);
  SetDlgItemText(edit, u"");
  ShowDlgItems(*this, {a.combo, a.name}, false);
}
