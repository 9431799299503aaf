// The seventeen settings columns that a channel set's AlgorithmSettings row
// and a settings file's VCSettings row share, and the settings block of a
// virtual channel that carries the same fields.
#pragma once

#include "datafiles/TVirtChannelSettings.h"

// Copies the sixteen numeric settings fields between records or blocks
// that both have them (all but the unit).
template <class From, class To>
void CopyNumericSettingsColumns(const From& from, To& to) {
  to.InputMin = from.InputMin;
  to.InputMax = from.InputMax;
  to.OutputMin = from.OutputMin;
  to.OutputMax = from.OutputMax;
  to.TimePeriod = from.TimePeriod;
  to.LowCutoffFrequency = from.LowCutoffFrequency;
  to.HighCutoffFrequency = from.HighCutoffFrequency;
  to.Order = from.Order;
  to.Coefficient1 = from.Coefficient1;
  to.Coefficient2 = from.Coefficient2;
  to.AveragingFactor = from.AveragingFactor;
  to.Option = from.Option;
  to.Type = from.Type;
  to.Ripple = from.Ripple;
  to.Damping = from.Damping;
  to.NumberOfFilterCoefficients = from.NumberOfFilterCoefficients;
}

// Copies the seventeen columns between two records that both have them;
// with keepInputMin the target's InputMin stays (an algorithm-64 seed).
template <class From, class To>
void CopySettingsColumns(const From& from, To& to, bool keepInputMin = false) {
  const float inputMin = to.InputMin;
  CopyNumericSettingsColumns(from, to);
  to.OutputUnit = from.OutputUnit;
  if (keepInputMin) to.InputMin = inputMin;
}

// The sixteen numeric columns 0 and no unit: an algorithm without settings.
template <class To>
void ClearSettingsColumns(To& to) {
  to.InputMin = to.InputMax = to.OutputMin = to.OutputMax = 0.0f;
  to.OutputUnit.Empty();
  to.TimePeriod = to.LowCutoffFrequency = to.HighCutoffFrequency = 0.0f;
  to.Order = 0;
  to.Coefficient1 = to.Coefficient2 = 0.0f;
  to.AveragingFactor = 0;
  to.Option = to.Type = 0;
  to.Ripple = to.Damping = 0.0f;
  to.NumberOfFilterCoefficients = 0;
}

// The settings fields of a block into the columns of a VCSettings row. The
// unit is at most ten characters; the two 32-bit counts give their low 16
// bits.
template <class To>
void ApplySettingsBlock(const TVirtChannelSettings& block, To& to) {
  to.Ripple = block.Ripple;
  to.Damping = block.Damping;
  to.NumberOfFilterCoefficients = static_cast<short>(block.NumberOfFilterCoefficients & 0xFFFF);
  to.InputMin = block.InputMin;
  to.InputMax = block.InputMax;
  to.OutputMin = block.OutputMin;
  to.OutputMax = block.OutputMax;
  int length = 0;
  while (length < 10 && block.OutputUnit[length] != 0) ++length;
  to.OutputUnit = CString(block.OutputUnit, length);
  to.TimePeriod = block.TimePeriod;
  to.LowCutoffFrequency = block.LowCutoffFrequency;
  to.HighCutoffFrequency = block.HighCutoffFrequency;
  to.Order = block.Order;
  to.Coefficient1 = block.Coefficient1;
  to.Coefficient2 = block.Coefficient2;
  to.AveragingFactor = block.AveragingFactor;
  to.Option = block.Option;
  to.Type = block.Type;
}
