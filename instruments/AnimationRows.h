// The rows of the animation instruments (tables [AVIAnimation] and
// [PaletteAnimation]): their common columns read and written by name,
// whatever the record's class.
#pragma once

#include "instruments/CScreen.h"
#include "instruments/CValueAnimation.h"
#include "instruments/InstrumentRows.h"

namespace animation_rows {

// The source and inhibit columns, read before the window exists.
template <class Record>
void ReadSource(CValueAnimation& a, Record& row) {
  a.m_fromCounter = row.FromCounter;
  a.m_channel = row.ChannelNumber;
  a.m_channelDescription = row.ChannelDescription;
  a.m_algorithm = row.AlgorithmID;
  a.m_arrayItem = row.ArrayItem;
  a.m_showName = row.ShowInFL != 0;
  a.m_dualThreshold = row.DualThreshold != 0;
  a.m_inhibitByChannel = row.InhibitByChannel != 0;
  a.m_inhibitId = row.InhibitByControlID;
  a.m_inhibitBy = row.InhibitBy;
  a.m_rowStored = true;
}

// The mode, scale, thresholds and look, once the window exists. In mode 3
// the thresholds are stored as steps of the scale, which the instrument's
// step count must give first. Answers the damping period.
template <class Record>
float ReadSettings(CValueAnimation& a, Record& row) {
  a.m_mode = row.Mode;
  a.m_minimum = row.ScaleMin;
  a.m_maximum = row.ScaleMax;
  if (a.m_mode == CValueAnimation::kScaleIndependent) {
    a.m_thresholdStep = static_cast<int>(row.ThresholdValue);
    a.m_threshold2Step = static_cast<int>(row.Threshold2Value);
    a.m_threshold1 = a.StepToValue(a.m_thresholdStep);
    a.m_threshold2 = a.StepToValue(a.m_threshold2Step);
  } else {
    a.m_threshold1 = row.ThresholdValue;
    a.m_threshold2 = row.Threshold2Value;
  }
  a.m_fileName = row.FileName;
  a.m_stretch = row.Stretch != 0;
  a.m_resetOnInhibit = row.ResetOnInhibit != 0;
  a.m_toSpeed = row.ToSpeed != 0;
  a.m_direction = row.Direction != 0;
  a.m_cycle = row.Cycle != 0;
  a.m_audioFeedback = row.AudioFeedback;
  a.m_muted = row.MuteSound;
  a.m_showScale = row.ShowScale != 0;
  a.m_name = row.Name;
  a.m_outputAbove = row.OutputAbove != 0;
  a.m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  a.m_color = static_cast<COLORREF>(row.Color);
  a.m_playBothWays = row.PlayType != 0;
  a.m_twoPolarity = row.TwoPolarity != 0;
  a.m_autoScaling = row.AutoScaling != 0;
  a.m_colorChange = row.ColorChange;
  a.m_colorFeedback = static_cast<COLORREF>(row.ColorFeedback);
  a.m_thresholdType = a.HasFixedThreshold() ? CInstrument::kFixed : CInstrument::kNoThreshold;
  return static_cast<float>(row.TimePeriod);
}

// The scale and thresholds the screen saves (steps in mode 3).
template <class Record>
bool SaveScale(CValueAnimation& a) {
  Record row(&a.m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, a) != CInstrument::kLoaded) return false;
  row.Edit();
  if (a.m_mode == CValueAnimation::kScaleIndependent) {
    a.m_thresholdStep = a.ValueToStep(a.m_threshold1);
    row.ThresholdValue = a.m_thresholdStep;
    if (a.m_dualThreshold) {
      a.m_threshold2Step = a.ValueToStep(a.m_threshold2);
      row.Threshold2Value = a.m_threshold2Step;
    }
  } else {
    row.ThresholdValue = a.m_threshold1;
    if (a.m_dualThreshold) row.Threshold2Value = a.m_threshold2;
  }
  row.ScaleMin = a.m_minimum;
  row.ScaleMax = a.m_maximum;
  row.AutoScaling = a.m_autoScaling;
  return row.Update();
}

// Audio feedback, output side and mute (a mute without anything to mute
// is cleared first).
template <class Record>
void SaveFeedbackFlags(CValueAnimation& a, bool ownSound) {
  Record row(&a.m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, a) != CInstrument::kLoaded) return;
  if (!a.m_audioFeedback && !ownSound) a.m_muted = 0;
  row.Edit();
  row.AudioFeedback = a.m_audioFeedback;
  row.OutputAbove = a.m_outputAbove;
  row.MuteSound = a.m_muted;
  row.Update();
}

// Every common column the settings dialog changes into the row being
// written (thresholds as steps in mode 3, the second only with two).
template <class Record>
void WriteSettings(CValueAnimation& a, Record& row) {
  row.ChannelNumber = static_cast<short>(a.GetChannelNumber());
  row.ChannelDescription = a.m_channelDescription;
  row.FromCounter = a.m_fromCounter;
  if (a.m_mode == CValueAnimation::kScaleIndependent) {
    row.ThresholdValue = a.m_thresholdStep;
    if (a.m_dualThreshold) row.Threshold2Value = a.m_threshold2Step;
  } else {
    row.ThresholdValue = a.m_threshold1;
    if (a.m_dualThreshold) row.Threshold2Value = a.m_threshold2;
  }
  row.DualThreshold = a.m_dualThreshold;
  row.FileName = a.m_fileName;
  row.Stretch = a.m_stretch;
  row.ResetOnInhibit = a.m_resetOnInhibit;
  row.Mode = a.m_mode;
  row.ScaleMin = a.m_minimum;
  row.ScaleMax = a.m_maximum;
  row.InhibitBy = a.m_inhibitBy;
  row.ToSpeed = a.m_toSpeed;
  row.Direction = a.m_direction;
  row.Cycle = a.m_cycle;
  row.AudioFeedback = a.m_audioFeedback;
  row.InhibitByControlID = static_cast<short>(a.m_inhibitId);
  row.ShowScale = a.m_showScale;
  row.Name = a.m_name;
  row.OutputAbove = a.m_outputAbove;
  row.BackgroundColor = static_cast<std::int32_t>(a.m_backgroundColor);
  row.Color = static_cast<std::int32_t>(a.m_color);
  row.PlayType = a.m_playBothWays ? 1 : 0;
  row.TwoPolarity = a.m_twoPolarity;
  row.AutoScaling = a.m_autoScaling;
  row.InhibitByChannel = a.m_inhibitByChannel;
  row.AlgorithmID = static_cast<std::uint8_t>(a.m_algorithm);
  row.ArrayItem = static_cast<short>(a.m_arrayItem);
  row.ShowInFL = a.m_showName;
  row.ColorChange = a.m_colorChange;
  row.ColorFeedback = static_cast<std::int32_t>(a.m_colorFeedback);
  row.TimePeriod = a.m_dampingOn[0] && a.m_dampingPeriod[0] > 0 ? a.m_dampingPeriod[0] : 0.0;
}

// The instrument's own row written whole by `write`. An instrument that did
// not come from the file gets its row now, and keeps it for the next store.
// Then the file is registered with the screen.
template <class Record, class Write>
void StoreSettings(CValueAnimation& a, Write write) {
  Record row(&a.m_screen->ScreenDatabase());
  if (!EditOrAddOwnRow(row, a, a.m_rowStored)) return;
  write(row);
  if (row.Update()) a.m_rowStored = true;
  a.m_screen->RegisterComponent(a.m_fileName);
}

}  // namespace animation_rows
