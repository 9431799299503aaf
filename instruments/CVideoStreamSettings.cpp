/*
 * Supplies the control ids that fit the shared CActionSettingsDialog to the video stream
 * instrument; the constructor hands them over and adds no behaviour.
 */
#include "instruments/CVideoStreamSettings.h"

namespace {

// One entry for each action, in the order resizing, tunnel, volume, play, blur, pixelation. Volume
// and play have no transition time, hence their zeros.
constexpr CActionSettingsDialog::TimedItems kVideoTimes[ActionSettingsValues::kActions] = {
    {CVideoStreamSettings::kResizeTime, 8284}, {CVideoStreamSettings::kTunnelTime, 8617}, {0, 0}, {0, 0},
    {CVideoStreamSettings::kBlurTime, 8628},   {CVideoStreamSettings::kPixelationTime, 8639}};

}  // namespace

// The rows have the same action order as kVideoTimes, and the layout below joins the two tables,
// so a row moved in one has to move in the other.
const CActionSettingsDialog::ActionItems CVideoStreamSettings::kActionItems[ActionSettingsValues::kActions] = {
    {8281, 8282, 8252, 8253, 8254, 8255, 8283, 8285, 8256, 8257, 1069, 1240, 1241},
    {8614, 8615, 8618, 8619, 8620, 8621, 8616, 8290, 8622, 8623, 6292, 6296, 6297},
    {8291, 8292, 8265, 8266, 8267, 8268, 8293, 8295, 8269, 8270, 1071, 1247, 1248},
    {8297, 8230, 8273, 8274, 8275, 8276, 8299, 8231, 8277, 8278, 1072, 1251, 1252},
    {8625, 8626, 8629, 8630, 8631, 8632, 8627, 8237, 8634, 8633, 1174, 1229, 1100},
    {8636, 8637, 8640, 8641, 8642, 8643, 8638, 8241, 8645, 8644, 6291, 6295, 1100},
};

namespace {
const CActionSettingsDialog::Layout kVideoLayout{CVideoStreamSettings::IDD, 6290, CVideoStreamSettings::kActionItems,
                                                 kVideoTimes, 0};
}  // namespace

CVideoStreamSettings::CVideoStreamSettings(CWnd* parent, const VideoStreamSettingsValues& values,
                                           ActionConnections* connections)
    : CActionSettingsDialog(kVideoLayout, parent, values, connections) {}
