// The z-score table (type 40): one frame of an EEG z-score channel as
// coloured numbers. Each of two or four sites has a block of absolute and
// relative power and ten band ratios in eight bands; each pair of sites a
// block of asymmetry, coherence and phase difference. Numbers are coloured
// inside or outside a threshold range, or by a table of colour bands.
#pragma once

#include <array>
#include <cstdint>

#include "instruments/CInstrument.h"
#include "instruments/CZSControl.h"
#include "mfc/CBrush.h"
#include "mfc/CFont.h"

class CMenu;

struct ZChannelBlock {
  CZSControl Label;
  CZSControl AbsHeader;
  CZSControl RelHeader;
  std::array<CZSControl, 4> RatioHeaders;             // Theta, Alfa, Beta, Beta A
  std::array<std::array<CZSControl, 3>, 8> Bands;     // name, absolute, relative
  std::array<CZSControl, 10> RatioValues;             // in the frame's order
};

struct ZPairBlock {
  CZSControl Label;
  std::array<CZSControl, 3> Headers;                  // AA, Coh, DF
  std::array<std::array<CZSControl, 3>, 8> Bands;     // asymmetry, coherence, phase
};

class CZScoreInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7067;
  static constexpr int kType = 40;
  static constexpr int kBandCount = 12;
  static constexpr unsigned kTwoSiteFrame = 76;
  static constexpr unsigned kFourSiteFrame = 248;
  enum Command : int { kShowConnections = 8055, kEditVirtualSettings = 8056, kHide = 8066, kThresholdRange = 8081,
                       kDesignColour = 6001 };

  explicit CZScoreInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  bool IsEditable() override;
  int LoadFromDatabase(int controlId) override;
  void RefreshFromSettings() override;
  void RefreshValue() override;
  bool SaveToDatabase() override;
  // Every column of the instrument's row from its members: the row it was
  // loaded from (or saved to), or a new row of its control id.
  bool SaveAllSettings();
  // Empties the text of every value cell of the used blocks.
  void ClearValues();
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  int GetChannelNumber() override { return Channel; }

  // The frame of `values` (count floats) shown: the newest complete one
  // whose first value is present, or with atPosition the one at position
  // `count` and back. Present values go to their cells; false when none
  // was shown.
  bool ShowFrame(const float* values, unsigned count, bool atPosition);
  // The cell shows v with two decimals, coloured by the range or bands.
  void SetCellValue(CZSControl& cell, float v);
  COLORREF ValueColor(float v) const;
  void UpdateChannelLabels();
  void SetBackground(COLORREF color);
  void SetFonts();
  HMENU BuildContextMenu(CMenu& loaded);
  void OnThresholdRange();

  unsigned FrameLength() const { return ChannelCount == 2 ? kTwoSiteFrame : kFourSiteFrame; }
  int PairCount() const { return ChannelCount == 2 ? 1 : 6; }
  // The cell of a frame's value by its index in the frame.
  CZSControl& CellOfFrameValue(unsigned index);
  // Cells whose text or colour the last frame changed, for the benchmark.
  int m_cellsChanged = 0;

  CFont CellFont;
  int ChannelCount = 4;
  CBrush BackgroundBrush;
  std::array<ZChannelBlock, 4> Channels;
  std::array<ZPairBlock, 6> Pairs;
  int Channel = 0;
  CString ChannelDescription;
  std::array<CString, 4> InputDescriptions;
  // The threshold range is the base's two thresholds: ThresholdMin is
  // m_threshold1 and ThresholdMax m_threshold2.
  COLORREF Color = 0x00C8FF6E;
  COLORREF FeedbackColor = 0x000000FF;
  std::uint8_t Option = 0;
  std::uint8_t NumberOfBands = 2;
  std::array<double, kBandCount> BandTop{};
  std::array<COLORREF, kBandCount> BandColor{};

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The load in two halves, so that the designer can settle the channel
  // before the window reads its sites: the row into the members (loaded,
  // or the load's failure), then the window (loaded, or no window).
  int ReadRow(int controlId);
  int MakeWindow();

 private:
  static void OnFrame(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void CreateCells();
  CString SiteLabel(int site) const;
  void LayOut(int cx, int cy);
  void PlaceSiteBlock(ZChannelBlock& block, int x, int y, int w, int h);
  void PlacePairBlock(ZPairBlock& block, int x, int y, int w, int h);
  template <class Op>
  void ForEachUsedCell(Op op);
  bool WriteThresholdRange();
  bool OnCommand(int command);
  void OnContextMenu(LPARAM position);
  bool m_cellsMade = false;
  // What shows between the cells: the screen's default instrument colour
  // until the instrument's own background is set.
  COLORREF m_pictureColor = 0;
  bool m_rowStored = false;  // loaded from the file, or saved whole since
};
