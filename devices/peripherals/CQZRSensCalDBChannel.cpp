/*
 * Compares two records through the getters, so an absent field equals its default: no encoder
 * serial matches an empty one.
 */
#include "devices/peripherals/CQZRSensCalDBChannel.h"

bool CQZRSensCalDBChannel::IsSameSensor(const CQZRSensCalDBChannel& other) const {
  return Index() == other.Index() && Unit() == other.Unit() && Type() == other.Type() &&
         encoderSN.value_or(u"") == other.encoderSN.value_or(u"");
}

bool CQZRSensCalDBChannel::HasSensor() const {
  return Type() != kSensCalNoSensor && Type() != kSensCalEncoderOffline;
}
