// The multi-band instrument (type 37): the newest valid value of each of up
// to 32 bands that a multi-band channel computes, drawn as one point per
// band in coloured subsets of bands; a second channel is mirrored below
// the band axis.
#pragma once

#include <array>

#include "instruments/CSpectralInstrument.h"

class CMultiBandInstrument : public CSpectralInstrument {
 public:
  static constexpr UINT kTemplateId = 7037;
  static constexpr int kChartId = 8347;
  static constexpr int kType = 37;
  static constexpr int kBandKind = 23;
  static constexpr int kSlots = 32;

  explicit CMultiBandInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  void OnChannelSetChanged(int, int) override;
  // Both inputs are offered whatever the channel set's records say: a
  // multi-band channel always has its settings.
  bool TakeVirtualChannels(const VirtualChannelLookup&) override;

  void ProcessBandBlock(int input, const float* samples, int count, const BlockHeader& header);
  void ProcessFrameBlock(int input, const float* samples, int count, const BlockHeader& header) override {
    ProcessBandBlock(input, samples, count, header);
  }
  // The bands of subset s (1-based).
  int CountSubsetBands(int subset) const;
  void ApplyAxisRanges();
  void ApplySubsetColours();
  void ApplyFontSize();

  int m_bands = 1;
  int m_subsets = 1;
  std::array<int, kSlots> m_subsetTop{};
  std::array<COLORREF, kSlots> m_subsetColor{};
  int m_xMaxVisible = 1;
  int m_xMinVisible = 1;
  bool m_hideBandNumbers = false;
  // The last valid value of each band slot, per input.
  std::array<std::array<float, kSlots>, 2> m_lastValid;
  std::array<int, kSlots> m_subsetBands{};

 protected:
  // What the screen designer's half of the class reuses.
  // Opens the subsets' table: kLoaded or kLoadNoTable.
  static int OpenSubsetTable(class CRecMultiBandSubsets& subsets);
  // The top band and colour of each stored subset of the instrument.
  void ReadSubsets(class CRecMultiBandSubsets& subsets, int controlId);
  // The whole instrument row, from the members: what the load reads.
  void WriteRow(class CRecMultiBand& row) const;
  // One series per subset and drawn input.
  void ApplySeriesCount();
  int VisibleRangeText() const override { return 1274; }
  void AddOwnItem(CMenu& menu) override;
  const char16_t* FirstChannelSeparator() const override { return u":\t"; }
  bool LockGreysWholeEntry() const override { return true; }
  // The submenu names the inputs, not their channels.
  CString EntryCaption(int input) const override;
  void EditVisibleRange() override;
  void OnOwnOption() override;

 private:
  void ApplyBandAnnotation();
};
