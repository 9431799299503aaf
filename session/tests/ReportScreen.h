// A screen of the five instrument kinds a session report draws graphs of,
// over the encoder simulators' channels (1, 2, 11, 16) and three computed
// ones: a line graph of channel 1, a multi-line graph of channels 2 and 11,
// a histogram of channel 2 stepped by a comparator of channels 1 and 2, an
// event average of channel 1 at the times channel 1 rises above channel 2,
// and a Lissajous figure of channels 1 and 2. Each draws its trace in a
// colour of its own (reportpictures' inks), so a report's pictures tell
// which instrument they show.
#pragma once

#include <vector>

#include "datafiles/TVirtChannelSettings.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CSEAInstrument.h"
#include "testsupport/DatabaseRows.h"

namespace reportscreen {

constexpr int kComparator = 121, kEventTimes = 122, kAverage = 123;
constexpr COLORREF kLineColour = RGB(240, 140, 0);
constexpr COLORREF kMultiLineColours[2] = {RGB(0, 160, 0), RGB(0, 110, 0)};
constexpr COLORREF kHistogramColour = RGB(0, 0, 220);
constexpr COLORREF kAverageColour = RGB(200, 0, 200);
constexpr COLORREF kFigureColour = RGB(0, 150, 150);
// The window the instruments fit in.
constexpr int kWidth = 800, kHeight = 700;

struct Computed {
  int number, algorithm, outputType, input1, input2;
  void (*tune)(TVirtChannelSettings&);
};

inline const std::vector<Computed>& Channels() {
  static const std::vector<Computed> channels = {
      {kComparator, 5, 1, 1, 2, [](TVirtChannelSettings&) {}},
      {kEventTimes, 56, 0, 1, 2, [](TVirtChannelSettings&) {}},
      // 0.1 s before and 0.2 s after each event, averaged over the events
      // so far.
      {kAverage, 54, 4, 1, kEventTimes,
       [](TVirtChannelSettings& s) {
         s.Coefficient1 = 0.1f;
         s.Coefficient2 = 0.2f;
         s.Type = 1;
       }},
  };
  return channels;
}

// The computed channels' rows of a channel-set file.
inline void WriteChannels(const CString& set) {
  for (const Computed& c : Channels())
    fixture::AddRow<CRecVirtChan>(set, [&c](CRecVirtChan& r) {
      r.VChannelNumber = short(c.number);
      r.AlgorithmID = BYTE(c.algorithm);
      r.OutputType = BYTE(c.outputType);
      r.Input1 = short(c.input1);
      r.Input2 = short(c.input2);
      r.InputSamplingRate = r.SamplingRate = 2048;
      r.Description = u"computed";
    });
}

inline void AddControl(const CString& screen, int id, int type, int left, int top, int width, int height) {
  fixture::AddRow<CRecControlInfo>(screen, [=](CRecControlInfo& r) {
    r.ControlID = short(id);
    r.Type = BYTE(type);
    r.Left = left;
    r.Top = top;
    r.Width = width;
    r.Height = height;
  });
}

// The five instruments, in the order a report captures them (by top, then
// left): ids 1 to 5.
inline void WriteInstruments(const CString& screen) {
  AddControl(screen, 1, CLinegraphInstrument::kSingleLine, 10, 10, 380, 200);
  fixture::AddRow<CRecLinegraph>(screen, [](CRecLinegraph& r) {
    r.ControlID = 1;
    r.ChannelNumber = 1;
    r.ChannelDescription = u"input";
    r.BackgroundColor = RGB(255, 255, 255);
    r.Color = static_cast<int>(kLineColour);
    r.LineWidth = 2;
    r.YMin = -50;
    r.YMax = 50;
    r.TwoPolarity = TRUE;
    r.AutoScaling = TRUE;
  });
  AddControl(screen, 2, CLinegraphInstrument::kMultiLine, 400, 10, 380, 200);
  fixture::AddRow<CRecMultiLine>(screen, [](CRecMultiLine& r) {
    r.ControlID = 2;
    r.Y1NumberOfChannels = 1;
    r.Y2NumberOfChannels = 1;
    r.Channel1Number = 2;
    r.Channel1Color = static_cast<int>(kMultiLineColours[0]);
    r.Channel5Number = 11;
    r.Channel5Color = static_cast<int>(kMultiLineColours[1]);
    r.BackgroundColor = RGB(255, 255, 255);
    r.Y1Min = -50;
    r.Y1Max = 50;
    r.Y2Min = -200;
    r.Y2Max = 200;
    r.TwoPolarityY1 = r.TwoPolarityY2 = TRUE;
  });
  AddControl(screen, 3, CHistogramInstrument::kType, 10, 220, 380, 200);
  fixture::AddRow<CRecHistogram>(screen, [](CRecHistogram& r) {
    r.ControlID = 3;
    r.BackgroundColor = RGB(255, 255, 255);
    r.Color = static_cast<int>(kHistogramColour);
    r.SignalChannelNumber = 2;
    r.SignalChannelDescription = u"input";
    r.ControlChannelNumber = kComparator;
    r.ControlChannelDescription = u"computed";
    r.YMin = -300;
    r.YMax = 300;
    r.XMax = 10;
  });
  AddControl(screen, 4, CSEAInstrument::kType, 400, 220, 380, 200);
  fixture::AddRow<CRecSEAInstrument>(screen, [](CRecSEAInstrument& r) {
    r.ControlID = 4;
    r.BackgroundColor = RGB(255, 255, 255);
    r.ChannelNumber = kAverage;
    r.ChannelDescription = u"computed";
    r.ForeColor = static_cast<int>(kAverageColour);
    r.LineWidth = 2;
    r.YMin = -1000;
    r.YMax = 1000;
    r.AutoScaling = TRUE;
  });
  AddControl(screen, 5, CLissajousInstrument::kType, 10, 430, 200, 200);
  fixture::AddRow<CRecLissajous>(screen, [](CRecLissajous& r) {
    r.ControlID = 5;
    r.BackgroundColor = RGB(255, 255, 255);
    r.ForeColor = static_cast<int>(kFigureColour);
    r.ShadowColor = RGB(160, 160, 160);
    r.Channel1Number = 1;
    r.Channel2Number = 2;
    r.Channel1Description = r.Channel2Description = u"input";
    r.ScaleMax = 10;
    r.LineWidth = 2;
    r.Period = 5;
    r.AutoScaling = TRUE;
  });
}

}  // namespace reportscreen
