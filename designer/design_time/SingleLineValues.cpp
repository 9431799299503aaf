/*
 * Copies a line graph's settings into the single-graph dialog's values and back. Take fills the
 * values before the dialog and Apply writes them to the graph afterwards; both are plain copies
 * that check nothing, so ranges are the caller's matter. The graph keeps its thresholds as two
 * guides, and Apply writes them a second time into separate threshold members.
 */
#include "designer/design_time/SingleLineValues.h"

#include <cstdint>

#include "designer/settings/SingleGraphValues.h"
#include "instruments/CLinegraphInstrument.h"

namespace design::single_line_values {

void Take(const ::CLinegraphInstrument& g, SingleGraphValues& v) {
  v.controlId = g.m_controlId;
  v.name = g.m_name;
  v.showName = g.m_showName;
  v.yMinimum = g.m_y1Min;
  v.yMaximum = g.m_y1Max;
  v.twoPolarity = g.m_twoPolarity[0];
  v.thresholdOn = g.m_guides[0].on;
  // The graph has no threshold type, just a guide that is on or off, so the dialog sees kManual or
  // kNone. Apply ignores the type and goes by thresholdOn.
  v.thresholdType = g.m_guides[0].on ? SingleGraphValues::kManual : SingleGraphValues::kNone;
  v.thresholdValue = g.m_guides[0].value;
  v.dualThreshold = g.m_guides[1].on;
  v.threshold2Value = g.m_guides[1].value;
  v.feedbackColor = g.m_conditionColor;
  v.outputAbove = g.m_outputAbove;
  v.inhibitName = g.m_inhibitDescription;
  v.inhibitId = g.m_inhibitId;
  v.inhibitByChannel = g.m_inhibitByChannel;
  v.colorChange = g.m_colorChange;
  v.dampingOn = g.m_dampingOn[0] != 0;
  v.dampingPeriod = g.m_dampingPeriod[0];
  v.lineWidth = g.m_lineWidth;
  v.gridOn = g.m_grid;
  v.gridColor = g.m_gridColor;
  v.constantRange = g.m_constantRange;
  v.constantSpan = g.m_range;
  v.constantOffset = g.m_rangeIncrement;
  v.templateOn = g.m_template;
  v.templateName = g.m_templateName;
  v.templateCycle = g.m_cycleTemplate;
  v.templateRelativeToStart = g.m_relativity;
  v.templateRelativeToScale = g.m_amplitudeRelative;
  v.templateWidth = g.m_templateWidth;
  v.templateColor = g.m_templateColor;
}

// The control id that Take hands out is not written back: the dialog cannot renumber the graph.
void Apply(::CLinegraphInstrument& g, const SingleGraphValues& v) {
  g.m_name = v.name;
  g.m_showName = v.showName;
  g.m_y1Min = v.yMinimum;
  g.m_y1Max = v.yMaximum;
  g.m_twoPolarity[0] = v.twoPolarity;
  g.m_guides[0].on = v.thresholdOn;
  g.m_guides[0].value = v.thresholdValue;
  g.m_guides[1].on = v.dualThreshold;
  g.m_guides[1].value = v.threshold2Value;
  // The threshold the other instruments read follows the guides.
  g.m_threshold1 = v.thresholdValue;
  // These members must change together with the guides above, or the line drawn and the threshold
  // read elsewhere would differ.
  g.m_threshold2 = v.threshold2Value;
  g.m_dualThreshold = v.dualThreshold;
  g.m_thresholdEnabled = v.thresholdOn;
  g.m_conditionColor = v.feedbackColor;
  g.m_outputAbove = v.outputAbove;
  g.m_inhibitDescription = v.inhibitName;
  g.m_inhibitId = v.inhibitId;
  g.m_inhibitByChannel = v.inhibitByChannel;
  g.m_colorChange = v.colorChange;
  // With damping off the period is passed as 0, which drops the one in the values.
  g.SetDampingPeriod(1, v.dampingOn ? v.dampingPeriod : 0.0);
  g.SetDampingEnabled(1, v.dampingOn);
  // The width is narrowed to one byte, so it has to lie between 0 and 255; 256 would be stored as
  // 0.
  g.m_lineWidth = static_cast<std::uint8_t>(v.lineWidth);
  g.m_constantRange = v.constantRange;
  g.m_range = v.constantSpan;
  g.m_rangeIncrement = v.constantOffset;
  g.m_grid = v.gridOn;
  g.m_gridColor = v.gridColor;
  g.m_template = v.templateOn;
  g.m_templateName = v.templateName;
  g.m_cycleTemplate = v.templateCycle;
  g.m_relativity = v.templateRelativeToStart;
  g.m_amplitudeRelative = v.templateRelativeToScale;
  g.m_templateWidth = static_cast<std::uint8_t>(v.templateWidth);
  g.m_templateColor = v.templateColor;
}

}  // namespace design::single_line_values
