// The line graph on the canvas, single and multi-line: the shared class with
// the designer's menu and shared handlers in front of it, and its
// design-time operations: made with its channels (one channel dialog per
// axis), its inputs turned into a template's connections and back while it
// loads, its channels set again, the multi-line settings with the guide
// lines, deleted with its row. It loads through the shared loader, whose
// channel check answers every channel present on the canvas.
#pragma once

#include <vector>

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CLinegraphInstrument.h"

struct InputChannelChoice;
struct LinegraphValues;
struct SingleGraphValues;

namespace design {

class CLinegraphInstrument : public ::CLinegraphInstrument {
 public:
  using ::CLinegraphInstrument::CLinegraphInstrument;
  // The computations a line graph shows: plain values.
  static constexpr int kComputationKind = 30;
  static constexpr UINT kDesignSettings = 6002;
  static constexpr UINT kDesignSetChannels = 6003;
  static constexpr UINT kDesignGraphColor = 6000;
  static constexpr UINT kDesignScaleToGuides = 6005;

  // The shared load, then the template work on the inputs.
  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  // Every column the designer edits, in a new row or the loaded one.
  bool SaveToDatabase() override;
  // One channel dialog for the single line, one per axis (Y1, then Y2)
  // for the multi-line graph; true when the first was accepted.
  bool ChooseInputs() override;
  bool HasInputsConnected() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // Command 6003: the inputs chosen again; the Y2 axis follows its traces.
  void OnSetChannels();
  // Command 6000 of the multi-line graph: each shown trace's colour, line
  // width and high-frequency flag (in template editing one entry per axis
  // with connections).
  void OnTraceColors();
  // Command 6005 of the multi-line graph: its scales follow its guide
  // lines, or no longer.
  void OnScaleToGuideLines();
  // Command 6002: the single-graph settings of the single line, the
  // multi-line settings of the other; true after OK.
  bool EditDesignSettings();
  // The multi-line settings as its dialog shows them, and after OK taken
  // with the chart drawn again from them.
  void TakeValues(LinegraphValues& values);
  void ApplySettings(const LinegraphValues& values);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  int CreateSingleLine();
  int CreateMultiLine();
  // Template editing of a new multi-line graph: the computations of each
  // axis; kLoaded, or kCreateCancelled when the Y1 choice was declined.
  int ChooseNewComputations();
  bool ChooseGroup(int group);
  void TakeGroupChoice(int group, const InputChannelChoice& choice);
  void ShowSingleLineSeries();
  int ConvertMultiLineForTemplate();
  int ConvertMultiLineToConnections();
  // Whether the instrument's group has input connections; false with
  // `failed` set when they cannot be read.
  bool HasConnections(int group, bool& failed);
  // False when the working file cannot tell the axes' connections: the
  // command ends there, leaving the graph's guides and chart as they were.
  bool SetChannelsInTemplateEditing();
  // The slots the trace colours dialog shows, in its order; the counts
  // follow them.
  std::vector<int> ColouredSlots();
  CString TraceLabel(int entry, int slot) const;
  bool EditMultiLineSettings();
  void ApplyValues(const LinegraphValues& values);
  // Scales, traces, time axis, grid and lines after the settings changed.
  void RedrawFromSettings(double y1MinBefore, double y1MaxBefore);
  bool EditSingleLineSettings();
  void TakeSingleValues(SingleGraphValues& values);
  void ApplySingleValues(const SingleGraphValues& values);
  // The chart after the single line's settings: its series by the new
  // switches, the template laid again or taken away.
  void ShowSettingsOnChart();
};

}  // namespace design
