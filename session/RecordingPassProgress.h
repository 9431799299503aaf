// The progress box of a pass through the whole mapped recording from its
// start ("Procesando los datos de la sesión..."): the bar counts the blocks
// read, out of the recording's length in blocks.
#pragma once

#include <cmath>

#include "acquisition/CChannelSet.h"
#include "review/ReplayProgress.h"

class RecordingPassProgress {
 public:
  RecordingPassProgress(const CChannelSet& set, double recordedSeconds, CWnd* parent)
      : m_set(set),
        m_blockRate(set.blockRate ? double(set.blockRate) : 1.0),
        m_box(static_cast<int>(std::ceil(recordedSeconds * m_blockRate)), parent) {}

  // After each block read.
  void Update() { m_box.Show(static_cast<int>(m_set.GetSegmentTime() * m_blockRate)); }

 private:
  const CChannelSet& m_set;
  double m_blockRate;
  ReplayProgress m_box;
};
