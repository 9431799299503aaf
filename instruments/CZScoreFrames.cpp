// The z-score table's frames, colours, review position and commands.
#include <cmath>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CScreen.h"
#include "instruments/CZScoreInstrument.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "mfc/CColorDialog.h"
#include "mfc/CMenu.h"

// Maps a place in the flat frame to its cell: 16 values per site, then 10 ratios per site, then 24
// values per pair. With 2 sites and 1 pair, index 17 is run 1, band 1 of site 0; index 43 becomes
// 11, ratio 1 of site 1; index 61 becomes 9, run 1, band 1 of the pair. The index must lie below
// 26 times the sites plus 24 times the pairs.
CZSControl& CZScoreInstrument::CellOfFrameValue(unsigned index) {
  const unsigned sites = static_cast<unsigned>(ChannelCount);
  const unsigned pairs = static_cast<unsigned>(PairCount());
  if (index < 16 * sites) {
    const unsigned run = index / (8 * sites);  // 0 absolute, 1 relative
    const unsigned i = index % (8 * sites);
    return Channels[i / 8].Bands[i % 8][1 + run];
  }
  index -= 16 * sites;
  if (index < 10 * sites) return Channels[index / 10].RatioValues[index % 10];
  index -= 10 * sites;
  const unsigned run = index / (8 * pairs);  // 0 asymmetry, 1 coherence, 2 phase
  const unsigned i = index % (8 * pairs);
  return Pairs[i / 8].Bands[i % 8][run];
}

bool CZScoreInstrument::ShowFrame(const float* values, unsigned count, bool atPosition) {
  const unsigned length = FrameLength();
  // Only whole frames are accepted; a block with a remainder is refused and the table stays as it
  // was.
  if (count < length || count % length != 0) return false;
  const unsigned frames = count / length;
  for (int frame = static_cast<int>(atPosition ? frames : frames - 1); frame >= 0; --frame) {
    const float* first = values + static_cast<size_t>(frame) * length;
    // The first value stands for the whole frame: if it is invalid, the search goes on to the
    // frame before. Other invalid values merely leave their own cells unchanged.
    if (!acq::IsValid(first[0])) continue;
    m_cellsChanged = 0;
    for (unsigned i = 0; i < length; ++i)
      if (acq::IsValid(first[i])) SetCellValue(CellOfFrameValue(i), first[i]);
    return true;
  }
  return false;
}

COLORREF CZScoreInstrument::ValueColor(float v) const {
  if (Option == 0) return m_threshold1 <= v && v <= m_threshold2 ? Color : FeedbackColor;
  const int n = NumberOfBands;
  if (v < BandTop[0]) return BandColor[0];
  if (v >= BandTop[n - 1]) return BandColor[n - 1];
  for (int i = 0; i < n - 1; ++i)
    if (BandTop[i] <= v && v < BandTop[i + 1]) return BandColor[i + 1];
  return BandColor[n - 1];
}

void CZScoreInstrument::SetCellValue(CZSControl& cell, float v) {
  CString text;
  text.Format(u"%.2f", static_cast<double>(v));
  if (!cell.m_hWnd) return;
  m_cellsChanged += cell.Show(text, ValueColor(v)) ? 1 : 0;
}

void CZScoreInstrument::OnFrame(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
  // The context has to be the instrument's own pointer, as it is cast back unchecked.
  auto* self = reinterpret_cast<CZScoreInstrument*>(context);
  // Live blocks are ignored in review, where RefreshValue fills the table.
  if (InReviewSession() || count <= 0) return;
  self->ShowFrame(samples, static_cast<unsigned>(count), false);
}

// Sends a frame of zeros through ShowFrame, so that the cells are coloured by the current
// settings. The values shown before are not kept.
void CZScoreInstrument::RefreshFromSettings() {
  const std::vector<float> zeros(FrameLength(), 0.0f);
  ShowFrame(zeros.data(), FrameLength(), false);
}

void CZScoreInstrument::RefreshValue() {
  double t = TheReviewState().reviewTime - 0.001;
  if (t == m_screen->GetCurrentSessionTime()) return;
  const double period = m_screen->GetSamplePeriod();
  // Rounds down to a whole sample. For a review time of 10 s and a period of 0.004 s, 9.999
  // becomes sample 2499, that is 9.996 s.
  t = std::trunc(t / period) * period;
  int count = 0;
  BlockHeader header{};
  float value = 0.0f;
  const float* buffer = m_screen->GetChannelBlock(Channel, t, 0.5, count, header, -1, value);
  // Without data the table keeps what it shows; data without a usable frame sets it to zeros
  // instead.
  if (!buffer || count == 0) return;
  if (!ShowFrame(buffer, static_cast<unsigned>(count), true)) RefreshFromSettings();
}

// Touches just the two threshold columns, so other settings changed in memory are not saved along
// with them.
bool CZScoreInstrument::WriteThresholdRange() {
  CRecZScore row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.ThresholdMinValue = m_threshold1;
  row.ThresholdMaxValue = m_threshold2;
  row.Update();
  row.Close();
  return true;
}

bool CZScoreInstrument::SaveToDatabase() { return WriteThresholdRange(); }

bool CZScoreInstrument::SaveAllSettings() {
  CRecZScore row(&m_screen->ScreenDatabase());
  if (!EditOrAddOwnRow(row, *this, m_rowStored)) return false;
  row.ChannelNumber = static_cast<short>(Channel);
  row.ChannelDescription = ChannelDescription;
  row.Name = m_name;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.Color = static_cast<int>(Color);
  row.FeedbackColor = static_cast<int>(FeedbackColor);
  row.ThresholdMinValue = m_threshold1;
  row.ThresholdMaxValue = m_threshold2;
  LOGFONT font{};
  CellFont.GetLogFont(&font);
  SetRowFont(row, font);
  row.Option = Option;
  row.NumberOfBands = NumberOfBands;
  // The pointers let the loops below treat the numbered columns as arrays. All bands are stored,
  // even those beyond NumberOfBands, so raising the number later brings their colours back.
  int* colors[kBandCount] = {&row.BandColor1, &row.BandColor2,  &row.BandColor3,  &row.BandColor4,
                             &row.BandColor5, &row.BandColor6,  &row.BandColor7,  &row.BandColor8,
                             &row.BandColor9, &row.BandColor10, &row.BandColor11, &row.BandColor12};
  double* tops[kBandCount - 1] = {&row.BandTop1, &row.BandTop2, &row.BandTop3, &row.BandTop4,
                                  &row.BandTop5, &row.BandTop6, &row.BandTop7, &row.BandTop8,
                                  &row.BandTop9, &row.BandTop10, &row.BandTop11};
  for (int i = 0; i < kBandCount; ++i) *colors[i] = static_cast<int>(BandColor[i]);
  for (int i = 0; i < kBandCount - 1; ++i) *tops[i] = BandTop[i];
  const bool updated = row.Update();
  row.Close();
  // The added row is the instrument's from now on: a second save edits it.
  if (updated) m_rowStored = true;
  return updated;
}

void CZScoreInstrument::OnThresholdRange() {
  CDampingSettings dialog(this);
  if (dialog.DoModal() != IDOK) return;
  // The table is redrawn only after the range was stored. RefreshValue reads the review position,
  // which fits the menu offering this command in review alone.
  if (WriteThresholdRange()) RefreshValue();
}

HMENU CZScoreInstrument::BuildContextMenu(CMenu& loaded) {
  const ReviewState& state = TheReviewState();
  const bool review = InReviewSession();
  // During a live session the entries are greyed while it runs, and also when it is paused but
  // frozen. An ordinary pause enables them, and review does not lock them.
  const bool locked = !review && state.running && (!state.paused || state.frozen);
  if (!loaded.CreatePopupMenu()) return nullptr;
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  loaded.AppendMenu(MF_STRING | Greyed(locked), kEditVirtualSettings, LoadLangString(1054));
  if (review) loaded.AppendMenu(MF_STRING, kThresholdRange, LoadLangString(1078));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  loaded.AppendMenu(MF_STRING | Greyed(locked), kHide, LoadLangString(2307));
  return loaded.m_hMenu;
}

void CZScoreInstrument::OnContextMenu(LPARAM position) {
  CMenu loaded;
  const HMENU popup = BuildContextMenu(loaded);
  if (!popup) return;
  // TrackPopupMenu returns only when the menu has closed, so the flag is set for exactly that
  // time. The chosen command arrives as a message to this window.
  m_bMenuShown = true;
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, GET_X_LPARAM(position), GET_Y_LPARAM(position), 0, m_hWnd, nullptr);
  m_bMenuShown = false;
}

bool CZScoreInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnections:
      ShowConnectedChannels(ChannelConnectionText(Channel, ChannelDescription, 0, -1), 0);
      return true;
    case kEditVirtualSettings:
      m_screen->EditVirtChannelSettings(-1);
      return true;
    case kHide:
      HideFromScreen();
      return true;
    case kThresholdRange:
      OnThresholdRange();
      return true;
    case kDesignColour: {
      CColorDialog dialog(m_backgroundColor, CC_FULLOPEN, this);
      dialog.m_cc.lpCustColors = g_CustomColors;
      // Cancelling or choosing the same colour ends here, so the screen is not marked as modified
      // without a change.
      if (dialog.DoModal() != IDOK || dialog.GetColor() == m_backgroundColor) return true;
      m_backgroundColor = dialog.GetColor();
      // The old brush must be released first, because the object can hold only one handle.
      BackgroundBrush.DeleteObject();
      BackgroundBrush.CreateSolidBrush(m_backgroundColor);
      SetBackground(m_backgroundColor);
      MarkModified();
      return true;
    }
    // These ids are reported as handled although nothing is done for them, unlike unknown ids,
    // which return false.
    case 6002:
    case 6003:
    case 6007:
    case 6008:
      return true;
    default:
      return false;
  }
}
