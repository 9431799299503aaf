// An instrument for the session window's tests: any type, a list of input
// channels (-1: an input left unset), what its inputs received, and a scale
// block the window may edit.
#pragma once

#include <vector>

#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "win32/UserCursor.h"

class CProbeInstrument : public CInstrument {
 public:
  CProbeInstrument(CScreen* screen, int type, std::vector<int> channels)
      : CInstrument(1, screen), m_type(type), m_channels(std::move(channels)) {}
  // A window of its own in the screen's client window: the screen then
  // deletes the probe with its window, as it does its instruments.
  void CreateProbeWindow(CWnd* parent) {
    CWnd::CreateEx(0, u"Static", u"", WS_CHILD, CRect(0, 0, 10, 10), parent, 1);
  }
  int GetInstrumentType() override { return m_type; }
  bool GetDataInput(int index, InputDescriptor& input) override {
    if (index >= static_cast<int>(m_channels.size()) || m_channels[index] < 0) return false;
    input.channel = m_channels[index];
    input.callback = &CProbeInstrument::Receive;
    input.context = reinterpret_cast<intptr_t>(this);
    return true;
  }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override {
    info = m_scale;
    return info;
  }
  bool SetScaleInfo(ScaleInfo info) override {
    m_scale = info;
    return true;
  }

  // The event marks broadcast to the screen: their types, and the cursor
  // the user saw while each was drawn.
  void AddEventMarker() override {
    markerTypes.push_back(TheReviewState().markerType);
    markerCursors.push_back(win32::ShownCursorShape());
  }
  void ResetHistory() override {
    ++historyResets;
    CInstrument::ResetHistory();
  }
  void ResetDisplay() override {
    ++displayResets;
    CInstrument::ResetDisplay();
  }
  // The commands sent to it, such as the screen's request to show its
  // connections again.
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }

  // The stimulation asked of it (an evoked-potential probe): true runs.
  void RunStimulation(bool run) override { stimulation.push_back(run); }
  bool StimulationEnabled() override { return true; }

  std::vector<float> samples;
  std::vector<bool> stimulation;
  std::vector<int> markerTypes;
  std::vector<UINT_PTR> markerCursors;
  int historyResets = 0;
  int displayResets = 0;
  std::vector<int> commands;
  std::vector<double> ticks;  // times of the clock input's deliveries
  ScaleInfo m_scale;

 private:
  static void Receive(float* data, ConsumerBlockInfo* info, int count, intptr_t context) {
    auto* self = reinterpret_cast<CProbeInstrument*>(context);
    if (count == 0) self->ticks.push_back(info->time);
    self->samples.insert(self->samples.end(), data, data + count);
  }
  int m_type;
  std::vector<int> m_channels;
};
