// The rows of the instruments drawn on the scale control (the scale, table
// [Scale], and the growing shape, table [GrowingShape]): their common
// columns read and written by name, whatever the record's class.
#pragma once

#include "datafiles/ChannelLabels.h"
#include "instruments/CScaleInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"

namespace scale_rows {

// The channel columns and their checks, before the window exists: kLoaded,
// or the result that ends the loading.
template <class Record>
int ReadChannel(CScaleInstrument& s, Record& row) {
  s.m_channel = row.ChannelNumber;
  s.m_channelDescription = row.ChannelDescription;
  s.m_algorithm = row.AlgorithmID;
  s.m_arrayItem = row.ArrayItem;
  s.m_showTitle = row.ShowInFL != 0;
  s.m_dualThreshold = row.DualThreshold != 0;
  s.m_arrayItemMode = s.m_algorithm > 0 && s.m_arrayItem > -1;
  if (s.m_arrayItemMode) {
    // A selector channel carries the items of its input's algorithm.
    s.m_effectiveAlgorithm = s.m_algorithm == kSelectorAlgorithm
                                 ? s.m_screen->GetVirtChannelInputAlgorithm(s.m_channel)
                                 : s.m_algorithm;
    s.m_itemStride = GetArrayItemCount(s.m_effectiveAlgorithm);
  }
  s.m_inhibit.Read(row);
  if (s.m_screen->CheckInstrumentChannel(s.m_channel, s.m_arrayItemMode ? kArrayChannelKind : 0,
                                         s.m_channelDescription) == CScreen::kChannelMissing) {
    s.m_channel = 0;
    return CInstrument::kLoadMissingRow;
  }
  s.m_inhibit.CheckChannel(*s.m_screen);
  return CInstrument::kLoaded;
}

// The look, threshold and feedback columns, once the window exists.
template <class Record>
void ReadSettings(CScaleInstrument& s, Record& row) {
  s.m_color = static_cast<COLORREF>(row.Color);
  s.m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  s.m_thresholdOn = row.Threshold != 0;
  s.m_threshold1 = row.ThresholdValue;
  s.m_threshold2 = row.Threshold2Value;
  s.m_lagValue = row.LagValue;
  s.m_audioFeedback = row.AudioFeedback;
  s.m_muted = row.MuteSound;
  s.m_outputAbove = row.OutputAbove != 0;
  s.m_name = row.Name;
  s.m_colorChange = row.ColorChange;
  s.m_thresholdType = s.m_thresholdOn ? row.ThresholdType : CInstrument::kNoThreshold;
  s.m_period = row.Period;
  if (s.m_thresholdType > CInstrument::kFollowing) s.m_damper.m_period = static_cast<float>(s.m_period);
  s.m_twoPolarity = row.TwoPolarity != 0;
  s.m_autoScaling = row.AutoScaling != 0;
  const bool damped = row.TimePeriod > 0;
  s.SetDampingPeriod(1, damped ? row.TimePeriod : 0.0);
  s.SetDampingEnabled(1, damped);
  // A mute without audio feedback is a stale setting: the row is put right.
  if (!s.m_audioFeedback && s.m_muted) {
    s.m_muted = 0;
    row.MuteSound = FALSE;
    row.Update();
  }
}

// The whole row the screen designer keeps of a scale or a shape: the
// columns ReadChannel and ReadSettings read, from the members.
template <class Record>
void WriteCommonColumns(const CScaleInstrument& s, Record& row) {
  row.ChannelNumber = static_cast<short>(s.m_channel);
  row.ChannelDescription = s.m_channelDescription;
  row.AlgorithmID = static_cast<BYTE>(s.m_algorithm);
  row.ArrayItem = static_cast<short>(s.m_arrayItem);
  row.ShowInFL = s.m_showTitle;
  row.DualThreshold = s.m_dualThreshold;
  s.m_inhibit.Write(row);
  row.Color = static_cast<int>(s.m_color);
  row.BackgroundColor = static_cast<int>(s.m_backgroundColor);
  row.Threshold = s.m_thresholdOn;
  row.ThresholdValue = s.m_threshold1;
  row.Threshold2Value = s.m_threshold2;
  row.LagValue = s.m_lagValue;
  row.AudioFeedback = s.m_audioFeedback;
  row.MuteSound = s.m_audioFeedback && s.m_muted;
  row.OutputAbove = s.m_outputAbove;
  row.Name = s.m_name;
  row.ColorChange = s.m_colorChange;
  // Without a threshold the type reads back as none whatever is stored.
  if (s.m_thresholdOn) row.ThresholdType = static_cast<short>(s.m_thresholdType);
  row.Period = s.m_period;
  row.TwoPolarity = s.m_twoPolarity;
  row.AutoScaling = s.m_autoScaling;
  row.TimePeriod = s.m_dampingOn[0] && s.m_dampingPeriod[0] > 0 ? static_cast<float>(s.m_dampingPeriod[0]) : 0.0f;
}

// Audio feedback, output side and mute (mute stays off without feedback).
template <class Record>
void SaveFeedbackFlags(CScaleInstrument& s) {
  Record row(&s.m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, s) != CInstrument::kLoaded) return;
  if (!s.m_audioFeedback) s.m_muted = 0;
  row.AudioFeedback = s.m_audioFeedback;
  row.OutputAbove = s.m_outputAbove;
  row.MuteSound = s.m_muted;
  row.Update();
}

// What the threshold or damping settings dialog changed.
template <class Record>
void SaveSettings(CScaleInstrument& s) {
  Record row(&s.m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, s) != CInstrument::kLoaded) return;
  row.TimePeriod = s.m_dampingOn[0] && s.m_dampingPeriod[0] > 0 ? static_cast<float>(s.m_dampingPeriod[0]) : 0.0f;
  if (s.m_thresholdOn) {
    row.LagValue = s.m_lagValue;
    row.Period = s.m_period;
    row.DualThreshold = s.m_dualThreshold;
    row.ThresholdType = static_cast<short>(s.m_thresholdType);
    if (s.m_thresholdType == CInstrument::kFixed || s.m_thresholdType == CInstrument::kFollowing)
      row.ThresholdValue = s.m_threshold1;
    if (s.m_dualThreshold) row.Threshold2Value = s.m_threshold2;
  }
  row.Update();
}

}  // namespace scale_rows
