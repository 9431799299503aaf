// The settings the bar graph, the scale and the growing shape keep under
// the same member names, to and from the single-graph settings dialog's
// values; each half maps the rest of its own.
#pragma once

#include "designer/settings/SingleGraphValues.h"
#include "instruments/CInstrument.h"

namespace design {

// Works for any class that has these member names; a missing one shows up as a compile error where
// the template is used. The control id is carried to the dialog but not written back by
// ApplyThresholdValues.
template <class Instrument>
void TakeThresholdValues(Instrument& instrument, SingleGraphValues& values) {
  values.controlId = instrument.m_controlId;
  values.name = instrument.m_name;
  values.thresholdOn = instrument.m_thresholdOn;
  // While the threshold is off the dialog gets kNoThreshold, whatever type the member still holds.
  values.thresholdType = instrument.m_thresholdOn ? instrument.m_thresholdType : CInstrument::kNoThreshold;
  values.thresholdValue = instrument.m_threshold1;
  values.threshold2Value = instrument.m_threshold2;
  values.dualThreshold = instrument.m_dualThreshold;
  values.lagValue = instrument.m_lagValue;
  values.period = instrument.m_period;
  values.twoPolarity = instrument.m_twoPolarity;
  values.inhibitName = instrument.m_inhibit.description;
  values.inhibitId = instrument.m_inhibit.id;
  values.inhibitByChannel = instrument.m_inhibit.byChannel;
  values.dampingOn = instrument.m_dampingOn[0] != 0;
  values.dampingPeriod = instrument.m_dampingPeriod[0];
}

template <class Instrument>
void ApplyThresholdValues(Instrument& instrument, const SingleGraphValues& values) {
  instrument.m_name = values.name;
  instrument.m_thresholdOn = values.thresholdOn;
  instrument.m_thresholdType = values.thresholdType;
  instrument.m_threshold1 = values.thresholdValue;
  instrument.m_threshold2 = values.threshold2Value;
  instrument.m_dualThreshold = values.dualThreshold;
  instrument.m_lagValue = values.lagValue;
  instrument.m_period = values.period;
  // The damper has a period of its own, in float. It follows the dialog for the types above
  // kFollowing; for the others it keeps its former value.
  if (values.thresholdType > CInstrument::kFollowing) instrument.m_damper.m_period = static_cast<float>(values.period);
  instrument.m_twoPolarity = values.twoPolarity;
  instrument.m_inhibit.description = values.inhibitName;
  instrument.m_inhibit.id = values.inhibitId;
  instrument.m_inhibit.byChannel = values.inhibitByChannel;
  // Damping switched off hands on a period of 0, so the period in the values is not kept for the
  // next time the dialog opens.
  instrument.SetDampingPeriod(1, values.dampingOn ? values.dampingPeriod : 0.0);
  instrument.SetDampingEnabled(1, values.dampingOn);
}

}  // namespace design
