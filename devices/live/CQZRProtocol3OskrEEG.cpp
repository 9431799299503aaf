#include "devices/live/CQZRProtocol3OskrEEG.h"

#include "devices/live/QZRApiTypes.h"

CQZRProtocol3OskrEEG::CQZRProtocol3OskrEEG() { SetClassName(u"CQZRProtocol3OskrEEG"); }

void CQZRProtocol3OskrEEG::Initialize() {
  // The device reports itself as a Pro encoder, so clients set up its inputs
  // as they would a Pro's.
  InitializeWith({com_veltrane_zentr_parser::FRAME_TYPE_OSKR_EEG, QZRAPI_PROT_AURELON_PRO, QZRAPI_ET_AURELON_PRO, 10,
                  2048.0f, 2816, 1.0 / 256.0, 12});
}

float CQZRProtocol3OskrEEG::GetChannelSampleRate(int32_t index) const {
  if (index < 0 || index > 9) return 0.0f;
  return index < 2 ? 2048.0f : 256.0f;
}

bool CQZRProtocol3OskrEEG::MapSample(int32_t channel, double value, int32_t& input, float& converted) const {
  if (channel != 0 && channel != 1) return false;
  input = channel + 2;
  converted = static_cast<float>(value);
  return true;
}
