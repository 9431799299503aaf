#include "devices/live/CQZRPacket3AurelonProFrame.h"

void CQZRPacket3AurelonProFrame::Init() {
  m_fNominalRate = 2048.0f;
  m_liLength = 11;
  m_lfPeriod = 1.0 / 2048.0;
  CQZRPacket3::Init();
}
