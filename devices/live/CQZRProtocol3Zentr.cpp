#include "devices/live/CQZRProtocol3Zentr.h"

#include "devices/live/QZRApiTypes.h"

CQZRProtocol3Zentr::CQZRProtocol3Zentr() { SetClassName(u"CQZRProtocol3Zentr"); }

void CQZRProtocol3Zentr::Initialize() {
  InitializeWith({com_veltrane_zentr_parser::FRAME_TYPE_ZENTR, QZRAPI_PROT_ZENTR, QZRAPI_ET_ZENTR, 7, 300.0f, 2100,
                  1.0 / 300.0, 127});
}

float CQZRProtocol3Zentr::GetChannelSampleRate(int32_t index) const {
  return Parser() ? static_cast<float>(Parser()->Packet().getNominalSampleRate(index)) : 0.0f;
}

int32_t CQZRProtocol3Zentr::GetSensorType(int32_t index) const {
  switch (index) {
    case 0: return 4;   // blood volume pulse
    case 1: return 5;   // skin conductance
    case 2: return 17;  // temperature
    case 3:
    case 4:
    case 5:
    case 6: return 0;  // accelerometer axes and pulse bias: no sensor type of their own
    default: return 1;
  }
}

double CQZRProtocol3Zentr::SkinConductance(int32_t n) {
  if (n == 0) return -3620.0;
  const double x = (4950.0 - n) / n;
  const double y = 3.322259090055013e-06 / (x - 0.12126243114471436);
  return y * 201266672.0 - 3620.0;
}

double CQZRProtocol3Zentr::Temperature(int32_t n) {
  const int64_t square = static_cast<int64_t>(n) * n;
  return (1.3833649064e-9 * n * static_cast<double>(square) - 8.9473709779e-6 * static_cast<double>(square) +
          0.040474897205 * n - 41.350530149 - static_cast<double>(27.67f)) *
         static_cast<double>(226.253f);
}

bool CQZRProtocol3Zentr::MapSample(int32_t channel, double value, int32_t& input, float& converted) const {
  input = channel;
  const auto n = static_cast<int32_t>(value);
  converted = static_cast<float>(channel == 1 ? SkinConductance(n) : channel == 2 ? Temperature(n) : value);
  return true;
}
