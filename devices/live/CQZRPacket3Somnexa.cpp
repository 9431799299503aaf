#include "devices/live/CQZRPacket3Somnexa.h"

bool CQZRPacket3Somnexa::Validate() {
  return HasEndAndChecksum() && FramesHaveDataSamples() && XIsData(0, 6) && XIsData(8, 13) && XIsData(16, 21) &&
         XIsControl(7, 0xC0) && XIsControl(14, 0xC2) && XIsShortControl(15);
}
