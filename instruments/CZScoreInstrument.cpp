/*
 * Builds a dialog window filled with small CZSControl cells and keeps their text, colours, font
 * and places in step with the instrument's settings. A database load reads the row into members
 * first and creates the window second, because OnInitDialog takes the channel, background colour
 * and font from those members. OnInitDialog then makes the cells, and WM_SIZE messages after that
 * place them on a grid. ChannelCount, fixed in the constructor, decides how many site and pair
 * blocks are used; cells of the other blocks get no window.
 */
#include "instruments/CZScoreInstrument.h"

#include <algorithm>

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/DefaultInstrumentFont.h"
#include "instruments/InstrumentRows.h"
#include "instruments/PlainColours.h"
#include "mfc/CDC.h"
#include "win32/DialogTemplate.h"

namespace {

// COLORREF holds blue, green, red from the high byte down, so this is red C8, green C8, blue FF.
constexpr COLORREF kLightBlue = 0x00FFC8C8;
constexpr COLORREF kLightGreen = 0x00C8FF6E;
constexpr int kZScoreChannelKind = 8;
// The pairs of sites in the order of their blocks and of a frame's runs.
constexpr int kPairSites[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};

// The template holds no controls of its own: CreateCells adds every cell at run time.
void RegisterZScoreTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 166;
  dialog.cy = 124;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CZScoreInstrument::kTemplateId), std::move(dialog));
}

// The band names of the eight rows: Delta to Beta A, then Beta 1 to 3.
CString BandName(int band) {
  // Bands 0 to 4 have consecutive texts. The rest reuse the text of band 3 with a number, so band
  // 6 gives that text followed by 2.
  if (band < 5) return LoadLangString(6166 + band);
  CString name;
  name.Format(u"%s %d", LoadLangString(6169).GetString(), band - 4);
  return name;
}

}  // namespace

CZScoreInstrument::CZScoreInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The static's initialiser runs once per program, at the first instrument made, so later ones
  // find the template registered. It has to run before MakeWindow creates a window from that
  // template.
  static const bool registered = (RegisterZScoreTemplate(), true);
  (void)registered;
  const LOGFONT font = DefaultInstrumentFont();
  CellFont.CreateFontIndirect(&font);
  // The mode is read once here. The blocks, the layout and the frame length all follow
  // ChannelCount, so a later change of mode does not alter this instrument's shape.
  ChannelCount = ZScoreTwoSiteMode ? 2 : 4;
  m_name = u"ZScore";
  m_backgroundColor = 0;
  m_pictureColor = host->m_defaultInstrumentColor;
  m_threshold1 = -10.0;
  m_threshold2 = 10.0;
}

bool CZScoreInstrument::IsEditable() { return m_screen->m_designMode; }

int CZScoreInstrument::LoadFromDatabase(int controlId) {
  const int read = ReadRow(controlId);
  // A failed read returns its own code and no window is created.
  return read == kLoaded ? MakeWindow() : read;
}

int CZScoreInstrument::MakeWindow() { return Create(kTemplateId, m_screen->ClientWindow()) ? kLoaded : kLoadNoWindow; }

int CZScoreInstrument::ReadRow(int controlId) {
  CRecZScore row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  Channel = row.ChannelNumber;
  ChannelDescription = row.ChannelDescription;
  // A missing channel ends the load before any setting below is taken, so the thresholds, colours
  // and font keep their earlier values.
  if (m_screen->CheckInstrumentChannel(Channel, kZScoreChannelKind, ChannelDescription) == CScreen::kChannelMissing) {
    Channel = 0;
    return kLoadMissingRow;
  }
  m_threshold1 = static_cast<float>(row.ThresholdMinValue);
  m_threshold2 = static_cast<float>(row.ThresholdMaxValue);
  Color = static_cast<COLORREF>(row.Color);
  FeedbackColor = static_cast<COLORREF>(row.FeedbackColor);
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_name = row.Name;
  const LOGFONT font = RowFont(row);
  // The constructor already made a default font in CellFont, so that one is released before the
  // row's font takes its place.
  CellFont.DeleteObject();
  CellFont.CreateFontIndirect(&font);
  Option = row.Option;
  // The bands index a table of twelve: a stored count outside 1 to 12
  // would read past it.
  NumberOfBands = static_cast<std::uint8_t>(std::clamp<int>(row.NumberOfBands, 1, kBandCount));
  const int colors[kBandCount] = {row.BandColor1, row.BandColor2,  row.BandColor3,  row.BandColor4,
                                  row.BandColor5, row.BandColor6,  row.BandColor7,  row.BandColor8,
                                  row.BandColor9, row.BandColor10, row.BandColor11, row.BandColor12};
  // Twelve bands need only eleven stored tops; the twelfth entry is filled with a copy of the
  // eleventh so that the array holds no stale value.
  const double tops[kBandCount - 1] = {row.BandTop1, row.BandTop2, row.BandTop3, row.BandTop4,
                                       row.BandTop5, row.BandTop6, row.BandTop7, row.BandTop8,
                                       row.BandTop9, row.BandTop10, row.BandTop11};
  for (int i = 0; i < kBandCount; ++i) BandColor[i] = static_cast<COLORREF>(colors[i]);
  std::copy(std::begin(tops), std::end(tops), BandTop.begin());
  BandTop[kBandCount - 1] = BandTop[kBandCount - 2];
  row.Close();
  m_rowStored = true;
  return kLoaded;
}

BOOL CZScoreInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  // WindowProc leaves sizing and cell colouring to the base class until this is set, as those
  // messages can arrive while the window is still being created.
  m_initialised = true;
  BackgroundBrush.DeleteObject();
  BackgroundBrush.CreateSolidBrush(m_backgroundColor);
  // The input names must be read before CreateCells, since SiteLabel puts them in the block
  // labels. Results 2 and 3 only warn the user; the cells are made either way.
  const int read = GetVirtChannelInputNames(m_hWnd, m_screen->GetChannelSetName(), Channel, false, InputDescriptions);
  if (read == 2)
    ::MessageBox(m_hWnd, LoadLangString(1044) + m_screen->GetChannelSetName(), g_strAppTitle, MB_OK | MB_ICONWARNING);
  else if (read == 3)
    ::MessageBox(m_hWnd, LoadLangString(1103), g_strAppTitle, MB_OK | MB_ICONWARNING);
  CreateCells();
  // Colours and font are applied by walking the cells, so both calls have to follow CreateCells.
  SetBackground(m_backgroundColor);
  SetFonts();
  return TRUE;
}

CString CZScoreInstrument::SiteLabel(int site) const {
  CString label;
  // Sites count from 1 and the arrays from 0. Site 2 with the description X reads "2: name (X)",
  // and without one "2: name".
  const CString& description = InputDescriptions[site - 1];
  if (description.IsEmpty())
    label.Format(u"%d: %s", site, ZScoreSiteNames[site - 1].GetString());
  else
    label.Format(u"%d: %s (%s)", site, ZScoreSiteNames[site - 1].GetString(), description.GetString());
  return label;
}

void CZScoreInstrument::CreateCells() {
  // A second call does nothing, so no cell's window is made twice.
  if (m_cellsMade) return;
  m_cellsMade = true;
  const CString zero = u"0.00";
  for (int s = 0; s < ChannelCount; ++s) {
    ZChannelBlock& block = Channels[s];
    block.Label.Make(this, SiteLabel(s + 1), CZSControl::kCentred, kWhite);
    for (int r = 0; r < 4; ++r)
      block.RatioHeaders[r].Make(this, u"/" + LoadLangString(6167 + r), CZSControl::kCentred, kLightBlue);
    block.AbsHeader.Make(this, LoadLangString(6177), CZSControl::kCentred, kLightBlue);
    block.RelHeader.Make(this, LoadLangString(6178), CZSControl::kCentred, kLightBlue);
    for (int k = 0; k < 8; ++k) {
      block.Bands[k][0].Make(this, BandName(k), CZSControl::kCentred, kLightBlue);
      block.Bands[k][1].Make(this, zero, CZSControl::kRight, kLightGreen);
      block.Bands[k][2].Make(this, zero, CZSControl::kRight, kLightGreen);
    }
    for (CZSControl& ratio : block.RatioValues) ratio.Make(this, zero, CZSControl::kRight, kLightGreen);
  }
  // With two sites PairCount is 1, and the first entry of kPairSites is the pair 1-2 that this
  // needs.
  for (int p = 0; p < PairCount(); ++p) {
    ZPairBlock& block = Pairs[p];
    CString label;
    label.Format(u"%d-%d", kPairSites[p][0], kPairSites[p][1]);
    block.Label.Make(this, label, CZSControl::kCentred, kWhite);
    for (int c = 0; c < 3; ++c) block.Headers[c].Make(this, LoadLangString(6174 + c), CZSControl::kCentred, kLightBlue);
    for (auto& row : block.Bands)
      for (CZSControl& cell : row) cell.Make(this, zero, CZSControl::kRight, kLightGreen);
  }
}

// Visits the used blocks only and tells op whether a cell is a fixed caption or a value. A site
// has 16 band values and 10 ratios, a pair 24 values: two sites give 2 * 26 + 24 = 76, the length
// of a two-site frame, and four give 4 * 26 + 6 * 24 = 248.
template <class Op>
void CZScoreInstrument::ForEachUsedCell(Op op) {
  // op(cell, isLabel)
  for (int s = 0; s < ChannelCount; ++s) {
    ZChannelBlock& block = Channels[s];
    op(block.Label, true);
    op(block.AbsHeader, true);
    op(block.RelHeader, true);
    for (CZSControl& head : block.RatioHeaders) op(head, true);
    for (auto& row : block.Bands) {
      op(row[0], true);
      op(row[1], false);
      op(row[2], false);
    }
    for (CZSControl& ratio : block.RatioValues) op(ratio, false);
  }
  for (int p = 0; p < PairCount(); ++p) {
    ZPairBlock& block = Pairs[p];
    op(block.Label, true);
    for (CZSControl& head : block.Headers) op(head, true);
    for (auto& row : block.Bands)
      for (CZSControl& cell : row) op(cell, false);
  }
}

void CZScoreInstrument::ClearValues() {
  ForEachUsedCell([](CZSControl& cell, bool label) {
    if (!label && cell.m_hWnd) cell.SetWindowText(u"");
  });
}

void CZScoreInstrument::UpdateChannelLabels() {
  const int sites = ZScoreTwoSiteMode ? 2 : 4;
  // The mode is read afresh here, so it can differ from ChannelCount. The smaller number wins,
  // which keeps the loop to sites that have cells.
  for (int s = 1; s <= std::min(sites, ChannelCount); ++s)
    if (Channels[s - 1].Label.m_hWnd) Channels[s - 1].Label.SetWindowText(SiteLabel(s));
}

void CZScoreInstrument::SetBackground(COLORREF color) {
  // Only the picture colour changes here; m_backgroundColor and BackgroundBrush keep their values.
  m_pictureColor = color;
  const COLORREF contrast = ContrastColor(color);
  ForEachUsedCell([&](CZSControl& cell, bool label) {
    cell.SetBkColor(color);
    // Value cells keep their text colour because it shows where the number lies in the range or
    // bands. Captions take the contrast colour to stay readable on the new background.
    if (label) cell.SetTextColor(contrast);
  });
  Invalidate(TRUE);
}

void CZScoreInstrument::SetFonts() {
  ForEachUsedCell([&](CZSControl& cell, bool) {
    // WM_SETFONT does not hand the font over: the cells go on using CellFont's handle, so it must
    // outlive them or be set again after a change.
    if (cell.m_hWnd) cell.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(CellFont)), TRUE);
  });
}

void CZScoreInstrument::LayOut(int cx, int cy) {
  const bool two = ChannelCount == 2;
  // Two sites fill 12 columns (a site block of 8, a gap, a pair block of 3) and 20 rows; four
  // sites fill 20 columns and 40 rows. At 1200 by 800 with four sites a cell is 60 by 20. Below 15
  // by 10 cells stop shrinking and the table runs past the window's edge.
  const int w = std::max(two ? cx / 12 : cx / 20, 15);
  const int h = std::max(two ? cy / 20 : cy / 40, 10);
  for (int s = 0; s < ChannelCount; ++s) PlaceSiteBlock(Channels[s], 0, 10 * h * s, w, h);
  // The pairs form a triangle: the column follows the second site and the row the first. Pair 2-4
  // is therefore at 17w, 10h, beneath 1-4 and beside 2-3.
  const CPoint pairAt[6] = {{9 * w, 0}, {13 * w, 0}, {17 * w, 0}, {13 * w, 10 * h}, {17 * w, 10 * h}, {17 * w, 20 * h}};
  for (int p = 0; p < PairCount(); ++p) PlacePairBlock(Pairs[p], pairAt[p].x, pairAt[p].y, w, h);
}

void CZScoreInstrument::PlaceSiteBlock(ZChannelBlock& block, int x, int y, int w, int h) {
  const auto place = [h](CZSControl& cell, int left, int top, int width) {
    if (cell.m_hWnd) cell.MoveWindow(left, top, width, h, TRUE);
  };
  place(block.Label, x, y, 4 * w);
  // The ratio heads run Beta A, Beta, Alfa, Theta from the left.
  for (int r = 0; r < 4; ++r) place(block.RatioHeaders[r], x + (3 - r) * w, y + h, w);
  place(block.AbsHeader, x + 6 * w, y + h, w);
  place(block.RelHeader, x + 7 * w, y + h, w);
  for (int k = 0; k < 8; ++k) {
    // Rows 0 and 1 of the block hold the label and the heads, so band 0 starts at row 2 and the
    // block is ten rows high.
    const int top = y + (k + 2) * h;
    place(block.Bands[k][0], x + 4 * w, top, 2 * w);
    place(block.Bands[k][1], x + 6 * w, top, w);
    place(block.Bands[k][2], x + 7 * w, top, w);
  }
  // Ratio r sits in the row of its numerator band under the head of its
  // denominator band.
  constexpr int kRow[10] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 3};
  // Columns count from the left, the reverse of the heads' index. Ratio 4 has row 1 and column 2,
  // where head 1 stands, so it is Theta over Alfa.
  constexpr int kColumn[10] = {3, 2, 1, 0, 2, 1, 0, 1, 0, 0};
  for (int r = 0; r < 10; ++r) place(block.RatioValues[r], x + kColumn[r] * w, y + (kRow[r] + 2) * h, w);
}

void CZScoreInstrument::PlacePairBlock(ZPairBlock& block, int x, int y, int w, int h) {
  const auto place = [h](CZSControl& cell, int left, int top, int width) {
    if (cell.m_hWnd) cell.MoveWindow(left, top, width, h, TRUE);
  };
  place(block.Label, x + 2 * w / 3, y, 2 * w);
  for (int c = 0; c < 3; ++c) place(block.Headers[c], x + c * w, y + h, w);
  for (int k = 0; k < 8; ++k)
    for (int c = 0; c < 3; ++c) place(block.Bands[k][c], x + c * w, y + (k + 2) * h, w);
}

bool CZScoreInstrument::GetDataInput(int index, InputDescriptor& input) {
  // The instrument has a single input, so any index but 0 ends the caller's enquiry.
  if (index != 0) return false;
  input.channel = Channel;
  input.callback = &CZScoreInstrument::OnFrame;
  // The callback is static and finds its instrument through this pointer, so the object must live
  // as long as the input is in use.
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

ScaleInfo CZScoreInstrument::GetScaleInfo(ScaleInfo& info) {
  info = ScaleInfo{};
  info.inputs = 1;
  // The two thresholds count only with Option 0; otherwise they are reported as not present.
  if (Option == 0) {
    info.thresholdPresent[0][0] = info.thresholdPresent[0][1] = true;
    info.thresholds[0][0] = static_cast<float>(m_threshold1);
    info.thresholds[0][1] = static_cast<float>(m_threshold2);
  }
  return info;
}

bool CZScoreInstrument::SetScaleInfo(ScaleInfo info) {
  // Without a threshold range there is nothing to set: the call succeeds and the instrument is not
  // marked modified.
  if (Option != 0) return true;
  m_threshold1 = info.thresholds[0][0];
  m_threshold2 = info.thresholds[0][1];
  MarkModified();
  return true;
}

LRESULT CZScoreInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (m_initialised) LayOut(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_CTLCOLORSTATIC: {
      if (!m_initialised) break;
      // A handle that belongs to no permanent CZSControl yields null and gets the plain background
      // brush below.
      auto* cell = dynamic_cast<CZSControl*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
      if (cell) return reinterpret_cast<LRESULT>(cell->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam))));
      return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(BackgroundBrush.m_hObject));
    }
    case WM_ERASEBKGND: {
      // Between the cells shows the picture behind them.
      CRect client;
      GetClientRect(&client);
      CBrush picture;
      picture.CreateSolidBrush(m_pictureColor);
      ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(picture.m_hObject));
      // Returning TRUE tells Windows the background is done, so the base class does not erase over
      // it.
      return TRUE;
    }
    case WM_CONTEXTMENU:
      OnContextMenu(lParam);
      return 0;
    // Right button messages end here and do not reach the base class.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return 0;
    case WM_COMMAND:
      // A high word of 0 marks a menu command. One that OnCommand does not take goes on to the
      // base class.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}
