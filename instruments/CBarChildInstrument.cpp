/*
 * Draws a bar whose value, scale, thresholds and colour state are copied from another instrument
 * on the same screen. Loading finds the parent, reads its state and sets up the chart from it.
 * After that the instrument asks for channel 0 purely as a clock: OnTick ignores the samples and
 * has RefreshFromParent pull the parent's state again. ReadParentState is the single point where
 * that state enters the members, and the drawing methods work from those members. The parent must
 * therefore be loaded before the child.
 */
#include "instruments/CBarChildInstrument.h"

#include <cstring>

#include "acquisition/AcquisitionConstants.h"
#include "db/ScreenRecords.h"
#include "instruments/BarChart.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

CBarChildInstrument::CBarChildInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The static's initialiser registers the shared bar template once, before the first Create needs
  // it.
  static const bool registered = (bar_chart::RegisterTemplate(kTemplateId, false), true);
  (void)registered;
  m_sizeClass = 0;
}

BOOL CBarChildInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(kChartId, this);
  if (charts::Chart2D* chart = Chart()) {
    bar_chart::SetUp(*chart);
    // Keys pressed on the bar reach the screen's shortcuts; a review has
    // none to give.
    if (TheReviewState().sessionMode != kSessionReview) chart->SetWantsKeys(true);
  }
  // WindowProc fits the chart to the window only after this is set, so a WM_SIZE sent during
  // creation does not reach a chart that is not yet set up.
  m_initialised = true;
  return TRUE;
}

// Returns kLoaded only when the row and its parent are both there. In check mode it stops at that
// point, with no window created and m_parent still null; otherwise the window, look and first
// picture follow.
int CBarChildInstrument::LoadFromDatabase(int controlId) {
  CRecBarChild row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_parentId = row.InstrumentID;
  // The parent is loaded first: a child listed before it does not load.
  CInstrument* parent = m_screen->FindInstrument(-1, m_parentId, true);
  if (!parent) return kLoadMissingRow;
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_color = static_cast<COLORREF>(row.Color);
  m_colorAbove = static_cast<COLORREF>(row.ColorAbove);
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_showScale = row.ShowScale != 0;
  m_parent = parent;
  // Must come before ApplyLook, which uses the scale, inversion and zone colour taken from the
  // parent here. The result is ignored because a missing value does not matter for the look.
  ReadParentState();
  m_vertical = !row.Horizontal;
  m_largeFont = row.LargeFont != 0;
  charts::Chart2D* chart = Chart();
  if (!chart) return kLoadNoWindow;
  ApplyLook();
  if (IsDesignMode()) {
    ShowDesignValue();
    return kLoaded;
  }
  RefreshFromSettings();
  if (TheReviewState().sessionMode != kSessionReview) DrawThresholds();
  return kLoaded;
}

// The parent's id is narrowed to a short, and the orientation is stored the other way round from
// the member: m_vertical true is written as Horizontal false. LoadFromDatabase turns it back.
void CBarChildInstrument::WriteRow(CRecBarChild& row) const {
  row.InstrumentID = static_cast<short>(m_parentId);
  row.Color = static_cast<int>(m_color);
  row.ColorAbove = static_cast<int>(m_colorAbove);
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ShowScale = m_showScale;
  row.Horizontal = !m_vertical;
  row.LargeFont = m_largeFont;
}

void CBarChildInstrument::StopDisplay() {
  // Does nothing when already stopped, so a repeated stop does not reset the bar again.
  if (!m_running) return;
  RefreshFromSettings();
  CInstrument::StopDisplay();
}

// Puts the bar at 0 until the next tick brings the parent's value. Scale, colours and thresholds
// stay as they are.
void CBarChildInstrument::RefreshFromSettings() {
  m_restart = true;
  if (charts::Chart2D* chart = Chart()) bar_chart::SetValue(*chart, 0.0);
}

bool CBarChildInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index != 0) return false;
  // Channel 0 serves for its timing alone; the value shown comes from the parent and not from this
  // channel.
  input.channel = 0;
  input.callback = &CBarChildInstrument::OnTick;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CBarChildInstrument::OnTick(float*, ConsumerBlockInfo*, int, intptr_t context) {
  // The context is the pointer GetDataInput passed as an integer, so the instrument must outlive
  // its registration as a consumer.
  auto* self = reinterpret_cast<CBarChildInstrument*>(context);
  if (self->m_running && !self->m_paused) self->RefreshFromParent();
}

void CBarChildInstrument::ApplyLook() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  bar_chart::ApplyColours(*chart, m_backgroundColor);
  bar_chart::Layout(*chart, !m_vertical, m_largeFont);
  bar_chart::ShowValueAxis(*chart, m_showScale, m_invert);
  bar_chart::SetScale(*chart, m_scaleMinimum, m_scaleMaximum);
  UpdateBarColour();
}

void CBarChildInstrument::ShowDesignValue() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  double maximum = m_scaleMaximum;
  // A scale symmetric about zero would put the midpoint at 0, so the maximum is doubled for the
  // picture only: -50 to 50 gives (-50 + 100) / 2 = 25. A scale of 0 to 100 shows 50.
  if (maximum == -m_scaleMinimum) maximum *= 2;
  bar_chart::SetValue(*chart, (m_scaleMinimum + maximum) / 2);
  DrawThresholds();
}

bool CBarChildInstrument::ReadParentState() {
  if (!m_parent) return true;
  ThresholdInfo block;
  m_parent->GetThresholdBlock(block);
  m_parentHasThreshold = m_parent->HasThreshold();
  m_parentHasSecondThreshold = m_parent->HasSecondThreshold();
  // The second threshold is taken only when the first exists too. Without them the members keep
  // their earlier numbers, and the two flags tell DrawThresholds what applies.
  if (m_parentHasThreshold) {
    m_threshold1 = block.threshold1;
    if (m_parentHasSecondThreshold) m_threshold2 = block.threshold2;
  }
  m_scaleMaximum = block.scaleMaximum;
  m_scaleMinimum = block.scaleMinimum;
  // The state bytes follow the order that the bar graph's GetThresholdBlock writes: 0 inverted, 1
  // colour state, 2 three zones.
  m_colorStateChanged = block.state[1] != m_colorState;
  m_colorState = block.state[1];
  m_invert = block.state[0] != 0;
  m_threeZones = block.state[2] != 0;
  if (m_threeZones) m_parentBarColor = static_cast<COLORREF>(block.barColor);
  float value;
  // The block carries the float as raw bits in a word, so it is copied byte by byte; a cast would
  // convert the number instead.
  std::memcpy(&value, &block.valueWord, sizeof value);
  if (value > acq::kNoDataThreshold) return false;
  m_displayedValue = value;
  return true;
}

void CBarChildInstrument::RefreshFromParent() {
  if (!ReadParentState()) return;
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // The scale goes first and is set at each refresh, because the parent may have been rescaled
  // since the last tick.
  bar_chart::SetScale(*chart, m_scaleMinimum, m_scaleMaximum);
  bar_chart::SetValue(*chart, m_displayedValue);
  if (TheReviewState().sessionMode == kSessionReview) return;
  if (m_parentHasThreshold) {
    m_restart = false;
    DrawThresholds();
  }
  // With three zones the parent's colour can change while its colour state stays the same, so the
  // state flag alone is not enough to decide.
  if (m_colorStateChanged || m_threeZones) UpdateBarColour();
}

void CBarChildInstrument::UpdateBarColour() {
  // Three zones take precedence and use the parent's own bar colour. Otherwise the child's two
  // colours apply, chosen by the parent's colour state.
  const COLORREF color = m_threeZones ? m_parentBarColor : m_colorState ? m_colorAbove : m_color;
  if (charts::Chart2D* chart = Chart()) bar_chart::SetColour(*chart, color);
}

void CBarChildInstrument::DrawThresholds() {
  if (charts::Chart2D* chart = Chart())
    bar_chart::DrawThresholds(*chart, m_parentHasThreshold, m_parentHasSecondThreshold, charts::SymbolShape::None,
                              m_scaleMinimum, m_scaleMaximum, m_threshold1, m_threshold2);
}

bool CBarChildInstrument::OnChildCommand(int command) {
  constexpr int kShowConnection = 8055, kDesignShowConnection = 6004, kHide = 8066;
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection:
      ShowConnectedChannels(InstrumentConnectionText(m_parent ? m_parent->m_name : CString()), 0);
      return true;
    case kHide:
      HideFromScreen();
      return true;
    default:
      return false;
  }
}

HMENU CBarChildInstrument::BuildContextMenu(CMenu& loaded) {
  RegisterValueInstrumentMenu();
  if (!loaded.LoadMenu(8057)) return nullptr;
  // The popup belongs to the loaded menu, so the returned handle is good only as long as the
  // caller keeps that menu. Its entries are cleared and replaced by the child's own.
  CMenu& menu = *loaded.GetSubMenu(0);
  while (menu.GetMenuItemCount() > 0) menu.DeleteMenu(0, MF_BYPOSITION);
  menu.AppendMenu(MF_STRING, 8055, LoadLangString(1053));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 8066, LoadLangString(2307));
  return menu.m_hMenu;
}

LRESULT CBarChildInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The child's own commands are consumed here and never reach the base class; a command
  // OnChildCommand does not know falls through to it.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnChildCommand(LOWORD(wParam))) return 0;
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  if (message == WM_CONTEXTMENU) {
    OpenContextMenu(*this, m_chart, m_contextMenuPoint);
    return 0;
  }
  if (message == WM_SIZE && m_initialised && m_chart.m_hWnd) {
    instrument_chart::FitToClient(*this, m_chart, Chart());
  }
  return result;
}
