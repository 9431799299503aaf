/*
 * Draws one channel's samples over time, optionally filtered, together with their power spectrum
 * and the statistics before and after filtering. AddData drives it: each block is filtered, drawn
 * and stored, and whenever the buffers set by SetBufferSize are full, the statistics and the
 * spectrum are renewed. Most handlers only set flags or values which the next block picks up;
 * while the display is stopped, the slides act at once. A timer fits the time axis once after each
 * statistics reset, as soon as the window is shown. The graphs exist only between OnInitDialog and
 * OnDestroy, so blocks may only be added in that span.
 */
#include "CPlotChanDlg.h"

#include <algorithm>
#include <cmath>

#include "GlancerTemplates.h"
#include "mfc/CDataExchange.h"
#include "mfc/TCharHelpers.h"
#include "signal/Analysis.h"

using charts::AxisId;

int CPlotChanDlg::activationCounter = 0;

namespace {

// No samples or a failed analysis call give 0, so the callers need no error path.
double RmsOf(const double* x, int n) {
  double rms = 0.0;
  if (n <= 0 || RMS(x, n, &rms) < 0) return 0.0;
  return rms;
}

double P2POf(const std::vector<double>& x) {
  if (x.empty()) return 0.0;
  const auto [low, high] = std::minmax_element(x.begin(), x.end());
  return *high - *low;
}

double MeanOf(const std::vector<double>& x) {
  double mean = 0.0;
  if (x.empty() || Mean(x.data(), static_cast<ptrdiff_t>(x.size()), &mean) < 0) return 0.0;
  return mean;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPlotChanDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_WM_ACTIVATE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_BN_CLICKED(kTimeAutoX, &CPlotChanDlg::OnAutoScale)
  ON_BN_CLICKED(kTimeAutoY, &CPlotChanDlg::OnAutoScale)
  ON_BN_CLICKED(kSpecAutoX, &CPlotChanDlg::OnAutoScale)
  ON_BN_CLICKED(kSpecAutoY, &CPlotChanDlg::OnAutoScale)
  ON_BN_CLICKED(kTimeLock, &CPlotChanDlg::OnCursorChecks)
  ON_BN_CLICKED(kTimeShow, &CPlotChanDlg::OnCursorChecks)
  ON_BN_CLICKED(kSpecLock, &CPlotChanDlg::OnCursorChecks)
  ON_BN_CLICKED(kSpecShow, &CPlotChanDlg::OnCursorChecks)
  ON_BN_CLICKED(kStopData, &CPlotChanDlg::OnStopData)
  ON_BN_CLICKED(kStripChart, &CPlotChanDlg::OnStripChart)
  ON_BN_CLICKED(kAutoCenter, &CPlotChanDlg::OnAutoCenter)
  ON_EN_CHANGE(kYOffset, &CPlotChanDlg::OnYOffsetChange)
  ON_BN_CLICKED(kResetStatistics, &CPlotChanDlg::OnResetStatistics)
  ON_BN_CLICKED(kFilter, &CPlotChanDlg::OnFilterCheck)
  ON_CBN_SELCHANGE(kFilterModel, &CPlotChanDlg::OnFilterModel)
  ON_CBN_SELCHANGE(kFilterType, &CPlotChanDlg::OnFilterType)
  ON_EN_CHANGE(kFilterOrder, &CPlotChanDlg::OnFilterSettingsChanged)
  ON_EN_CHANGE(kFilterLower, &CPlotChanDlg::OnFilterSettingsChanged)
  ON_EN_CHANGE(kFilterHigher, &CPlotChanDlg::OnFilterSettingsChanged)
  ON_EN_CHANGE(kFilterRipple, &CPlotChanDlg::OnFilterSettingsChanged)
  ON_BN_CLICKED(kNotch, &CPlotChanDlg::OnNotchCheck)
  ON_EN_CHANGE(kNotchFreq, &CPlotChanDlg::OnNotchSettingsChanged)
  ON_EN_CHANGE(kNotchQ, &CPlotChanDlg::OnNotchSettingsChanged)
END_MESSAGE_MAP()

CPlotChanDlg::CPlotChanDlg() : CDialog(IDD, nullptr) { glancer::RegisterGlancerTemplates(); }

// The window goes while this is still a CPlotChanDlg, so OnDestroy runs and releases the graphs
// before the chart members are destroyed.
CPlotChanDlg::~CPlotChanDlg() {
  if (m_hWnd) DestroyWindow();
}

BOOL CPlotChanDlg::Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

void CPlotChanDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTimeGraph, timeChart_);
  DDX_Control(pDX, kSpectrum, spectrumChart_);
  DDX_Control(pDX, kTimeYHalf, timeYHalf_);
  DDX_Control(pDX, kTimeXWidth, timeXWidth_);
  DDX_Control(pDX, kSpecXWidth, specXWidth_);
  DDX_Control(pDX, kSpecXStart, specXStart_);
  DDX_Control(pDX, kSpecYHeight, specYHeight_);
  DDX_Control(pDX, kSpecYStart, specYStart_);
}

BOOL CPlotChanDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The base OnInitDialog has run DoDataExchange, so the chart and slide members are bound from
  // here on. On the time graph, plot 1 takes the samples and plot 2 the RMS.
  timeGraph_ = std::make_unique<charts::Graph>(*timeChart_.GetChart(), 2);
  spectrumGraph_ = std::make_unique<charts::Graph>(*spectrumChart_.GetChart(), 1);
  timeGraph_->Chart().EditStyle(1, 1).color = RGB(0, 0, 200);
  timeGraph_->Chart().EditStyle(1, 2).color = RGB(220, 120, 0);
  spectrumGraph_->Chart().EditStyle(1, 1).color = RGB(0, 140, 0);
  timeYHalf_.SetAxis(0.0, 10000.0);
  timeXWidth_.SetAxis(0.0, 10.0);
  specXWidth_.SetAxis(0.0, 1024.0);
  specXStart_.SetAxis(0.0, 1024.0);
  specYHeight_.SetAxis(0.0, 1.0e6);
  specYStart_.SetAxis(-1.0e6, 1.0e6);
  for (int id : {kTimeLock, kSpecLock, kTimeAutoY, kSpecAutoY, kSpecAutoX}) CheckDlgButton(id, BST_CHECKED);
  specXWidth_.SetValue(1024.0);
  timeXWidth_.SetValue(1.0);
  timeYHalf_.SetValue(100.0);
  timeGraph_->SetCursorSnap(charts::CursorSnap::NearestPoint);
  spectrumGraph_->SetCursorSnap(charts::CursorSnap::NearestPoint);
  timeGraph_->OnCursorMoved([this](const charts::GraphCursor&) { ShowCursorTexts(); });
  spectrumGraph_->OnCursorMoved([this](const charts::GraphCursor&) { ShowCursorTexts(); });
  timeGraph_->SetAutoScale(AxisId::X, true);
  timeGraph_->SetAutoScale(AxisId::Y, true);
  spectrumGraph_->SetAutoScale(AxisId::X, true);
  spectrumGraph_->SetAutoScale(AxisId::Y, true);
  // The time graph's x axis autoscales until the first one-shot rescale;
  // its check box stays unchecked and the range follows the width slide.
  timeGraph_->SetChartStyle(charts::ChartStyle::Scope);
  for (LPCTSTR model : {u"Butterworth", u"Chebyshev", u"Bessel"}) SendDlgItemMessage(kFilterModel, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model));
  for (LPCTSTR type : {u"Low Pass", u"High Pass", u"Band Pass", u"Band Stop"})
    SendDlgItemMessage(kFilterType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
  SendDlgItemMessage(kFilterModel, CB_SETCURSEL, 0, 0);
  SendDlgItemMessage(kFilterType, CB_SETCURSEL, 0, 0);
  SetDlgItemText(kFilterOrder, u"5");
  SetDlgItemText(kFilterLower, u"1.00");
  SetDlgItemText(kFilterHigher, u"512.00");
  SetDlgItemText(kFilterRipple, u"0.1");
  CString text;
  text.Format(u"%2.3f", 60.0);
  SetDlgItemText(kNotchFreq, text);
  text.Format(u"%2.0f", 10.0);
  SetDlgItemText(kNotchQ, text);
  SetDlgItemText(kYOffset, u"0.000");
  // Both filters start switched off, so their settings are locked until OnFilterCheck or
  // OnNotchCheck enables them.
  for (int id : {kFilterModel, kFilterType, kFilterOrder, kFilterLower, kFilterHigher, kFilterRipple, kNotchFreq, kNotchQ})
    GetDlgItem(id)->EnableWindow(FALSE);
  rate_ = 1.0f;
  running_ = true;
  // Stays true until the first WM_SHOWWINDOW, which keeps the timer from fitting an axis nobody
  // sees.
  hidden = true;
  offset_ = 0;
  ResetPlotStatistics();
  bandChanged_ = notchChanged_ = true;
  SetTimer(kRescaleTimer, 1000);
  return TRUE;
}

// The graphs let go of their charts while the chart windows still exist.
void CPlotChanDlg::OnDestroy() {
  KillTimer(kRescaleTimer);
  timeGraph_.reset();
  spectrumGraph_.reset();
  CDialog::OnDestroy();
}

// The sample count restarts with the graph, since ShowLastError turns it into the time at which a
// marker is placed.
void CPlotChanDlg::ClearTimeGraph() {
  if (timeGraph_) timeGraph_->ClearData();
  received_ = 0;
}

// Both buffers get the same length, because one position serves them both. A negative size counts
// as 0, and a partly filled buffer is discarded.
void CPlotChanDlg::SetBufferSize(int samples) {
  const size_t size = static_cast<size_t>(std::max(samples, 0));
  before_.assign(size, 0.0);
  after_.assign(size, 0.0);
  position_ = 0;
}

void CPlotChanDlg::SetNumber(int id, double value) {
  CString text;
  text.Format(u"%2.4f", value);
  SetDlgItemText(id, text);
}

// Text that does not start with a number gives 0.
double CPlotChanDlg::NumberOf(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return _tstof(text);
}

// Clears the shown values and the maxima but not the sample buffers, so a buffer being filled goes
// on filling. It also asks for new filter designs and for one more fit of the time axis. The unit
// text is emptied as well; the main dialog sets it again before each block it reads.
void CPlotChanDlg::ResetPlotStatistics() {
  for (int id : {kBeforeMean, kBeforeRms, kBeforeP2P, kBeforeMaxRms, kBeforeMaxP2P, kAfterMean, kAfterRms, kAfterP2P,
                 kAfterMaxRms, kAfterMaxP2P})
    SetDlgItemText(id, u"0000.0");
  SetDlgItemText(kFreqPeak, u"");
  maxRmsBefore_ = maxP2PBefore_ = maxRmsAfter_ = maxP2PAfter_ = 0;
  bandChanged_ = notchChanged_ = true;
  unitText_.Empty();
  rescalePending_ = true;
}

// The time is the number of samples received divided by the rate: 2048 samples at 1024 per second
// put the marker at 2.0 s. Before a rate is known it is 0. Each call adds a further marker, and a
// code other than the three below, such as the 0 from AddData, gets the general text.
void CPlotChanDlg::ShowLastError(UINT code) {
  const double seconds = rate_ != 0.0f ? received_ / static_cast<double>(rate_) : 0.0;
  timeGraph_->SetValueMarkersShown(true);
  const int marker = timeGraph_->AddValueMarker(0.0);
  timeGraph_->SetValueMarker(marker, seconds);
  LPCTSTR format = u"Last Error: internal error, missing/excess bytes (time: %2.2f s)";
  if (code == 32873) format = u"Last Error: Data overflow (time: %2.2f s)";
  if (code == 32874) format = u"Last Error: Data Error (time: %2.2fs)";
  if (code == 32875) format = u"Last Error: Data Timeout (time: %2.2f s)";
  CString text;
  text.Format(format, seconds);
  SetDlgItemText(kLastError, text);
}

// Steps 2 to 4 of a block, also run by a slide moved while stopped.
void CPlotChanDlg::ApplyRanges() {
  // For each axis either the graph or the slides lead. With its box checked the time axis leads
  // and its width slide follows; unchecked, the axis keeps its start and takes the slide's width,
  // so a start of 3 and a width of 1 show 3 to 4.
  const charts::ChartAxis x = timeGraph_->Range(AxisId::X);
  if (Checked(kTimeAutoX)) timeXWidth_.SetValue(x.maximum - x.minimum);
  else timeGraph_->SetRange(AxisId::X, x.minimum, x.minimum + timeXWidth_.GetValue());
  // The slide holds half the height around the offset: offset 5 and half height 100 show -95 to
  // 105.
  if (!Checked(kTimeAutoY)) timeGraph_->SetRange(AxisId::Y, offset_ - timeYHalf_.GetValue(), offset_ + timeYHalf_.GetValue());
  if (!Checked(kSpecAutoX))
    spectrumGraph_->SetRange(AxisId::X, specXStart_.GetValue(), specXStart_.GetValue() + specXWidth_.GetValue());
  if (!Checked(kSpecAutoY))
    spectrumGraph_->SetRange(AxisId::Y, specYStart_.GetValue(), specYStart_.GetValue() + specYHeight_.GetValue());
}

// A hidden cursor is skipped, so its fields keep the last text they showed.
void CPlotChanDlg::ShowCursorTexts() {
  struct Cursor {
    charts::Graph* graph;
    int show, xId, yId;
  };
  for (const Cursor& c : {Cursor{timeGraph_.get(), kTimeShow, kTimeCursorX, kTimeCursorY},
                          Cursor{spectrumGraph_.get(), kSpecShow, kSpecCursorX, kSpecCursorY}}) {
    if (!c.graph->Cursor().visible) continue;
    CString text;
    text.Format(u"%2.3f", c.graph->Cursor().x);
    SetDlgItemText(c.xId, text);
    text.Format(u"%2.4f", c.graph->Cursor().y);
    SetDlgItemText(c.yId, text);
  }
}

void CPlotChanDlg::UpdateBandFilter() {
  glancer::BandSettings settings;
  // The list index is used directly as the enum value, so the order in which OnInitDialog adds the
  // names matters. No selection (-1) becomes the first entry.
  settings.model = static_cast<glancer::BandModel>(std::max<LRESULT>(0, SendDlgItemMessage(kFilterModel, CB_GETCURSEL)));
  settings.type = static_cast<int>(std::max<LRESULT>(0, SendDlgItemMessage(kFilterType, CB_GETCURSEL)));
  settings.lower = NumberOf(kFilterLower);
  settings.higher = NumberOf(kFilterHigher);
  settings.order = static_cast<int>(NumberOf(kFilterOrder));
  settings.ripple = NumberOf(kFilterRipple);
  // Settings the design refuses (an order out of its range, no ripple for
  // Chebyshev) count as invalid too, and the block passes unfiltered.
  bandValid_ = band_.Design(settings, rate_);
  SetDlgItemText(kFilter, bandValid_ ? u"Filter" : u"Filter - Invalid settings");
  // Cleared for refused settings too, so they are not designed again with every block; the next
  // change to a setting raises it.
  bandChanged_ = false;
}

// The order matters: the rate is stored before a filter is designed with it, and the unfiltered
// samples are copied before the filters change the block in place. The notch works on what the
// band filter leaves.
void CPlotChanDlg::AddData(const float* samples, float rate, int count) {
  if (count <= 0) return;
  block_.assign(samples, samples + count);
  raw_ = block_;
  rate_ = rate;
  // The statistics shown later use this RMS of the latest block, not one of the whole buffer.
  rawRms_ = RmsOf(block_.data(), count);
  SetDlgItemText(kUnit, unitText_);
  ApplyRanges();
  ShowCursorTexts();
  if (bandEnabled_) {
    if (bandChanged_) UpdateBandFilter();
    if (bandValid_) band_.Apply(block_.data(), count);
  }
  if (notchEnabled_) {
    // The notch is designed for a fraction of the sample rate: 60 Hz at 1024 samples per second is
    // about 0.0586. The flag only falls after a successful design, so a refused one is tried again
    // with the next block.
    if (notchChanged_ && rate_ != 0.0f && notch_.DesignNotch(NumberOf(kNotchFreq) / rate_, NumberOf(kNotchQ))) notchChanged_ = false;
    notch_.ApplyNotch(block_.data(), count);
  }
  // Stopping holds the drawing and the processed RMS. The filters and the buffers below still take
  // every block.
  if (running_) {
    processedRms_ = RmsOf(block_.data(), count);
    timeGraph_->ChartY(1, block_.data(), count, 1.0 / rate_);
    // One point per block, with the block's duration as its step, keeps this plot level with plot
    // 1: 256 samples at 1024 per second advance both by 0.25 s. The value drawn is that of the
    // block before, since previousRms_ is updated afterwards.
    timeGraph_->ChartY(2, &previousRms_, 1, count / static_cast<double>(rate_));
    previousRms_ = processedRms_;
    maxRmsAfter_ = std::max(maxRmsAfter_, processedRms_);
  }
  received_ += count;
  // A block that does not fit is cut. With 1024 places, 900 of them used, a block of 200 stores
  // 124 samples, drops 76 and reports the internal error; the buffer is then full and starts again
  // at 0.
  const int room = static_cast<int>(after_.size()) - position_;
  int stored = count;
  if (count > room) {
    stored = room;
    ShowLastError(0);
  }
  std::copy_n(block_.begin(), stored, after_.begin() + position_);
  std::copy_n(raw_.begin(), stored, before_.begin() + position_);
  position_ += stored;
  // Without the test for empty, a buffer of size 0 would count as full with every block, as 0 >=
  // 0.
  if (!after_.empty() && position_ >= static_cast<int>(after_.size())) {
    position_ = 0;
    ShowStatistics();
    ShowSpectrum();
  }
}

// Mean and P2P cover the whole buffer, while the RMS values are those of the latest block. AddData
// calls this only when the buffers are full, so no stale part is mixed in.
void CPlotChanDlg::ShowStatistics() {
  SetNumber(kAfterMean, MeanOf(after_));
  SetNumber(kAfterRms, processedRms_);
  SetNumber(kAfterMaxRms, maxRmsAfter_);
  const double p2pAfter = P2POf(after_);
  SetNumber(kAfterP2P, p2pAfter);
  maxP2PAfter_ = std::max(maxP2PAfter_, p2pAfter);
  SetNumber(kAfterMaxP2P, maxP2PAfter_);
  SetNumber(kBeforeMean, MeanOf(before_));
  SetNumber(kBeforeRms, rawRms_);
  maxRmsBefore_ = std::max(maxRmsBefore_, rawRms_);
  SetNumber(kBeforeMaxRms, maxRmsBefore_);
  const double p2pBefore = P2POf(before_);
  SetNumber(kBeforeP2P, p2pBefore);
  maxP2PBefore_ = std::max(maxP2PBefore_, p2pBefore);
  SetNumber(kBeforeMaxP2P, maxP2PBefore_);
}

void CPlotChanDlg::ShowSpectrum() {
  const ptrdiff_t n = static_cast<ptrdiff_t>(after_.size());
  // 1024 samples give 512 bins. A buffer of one sample would give none, but the code below needs
  // at least bin 0 to exist.
  spectrum_.resize(static_cast<size_t>(std::max<ptrdiff_t>(n / 2, 1)));
  double df = 0.0;
  if (AutoPowerSpectrum(after_.data(), n, 1.0 / rate_, spectrum_.data(), &df) < 0 || !running_) return;
  // Drawn before bin 0 is zeroed, so the graph still shows the offset.
  spectrumGraph_->PlotY(1, spectrum_.data(), static_cast<int>(spectrum_.size()), 0.0, df);
  // Bin 0 (the offset) is never the peak, also when all others are 0.
  spectrum_[0] = 0.0;
  const auto peak = spectrum_.size() > 1 ? std::max_element(spectrum_.begin() + 1, spectrum_.end()) : spectrum_.begin();
  // The bin number times the bin width: bin 120 at 0.5 Hz is 60 Hz. Among equal bins the first
  // wins, so a spectrum of zeros reports bin 1.
  peakFrequency_ = static_cast<double>(peak - spectrum_.begin()) * df;
  CString text;
  text.Format(u"%2.4f", peakFrequency_);
  SetDlgItemText(kFreqPeak, text);
}

void CPlotChanDlg::OnTimer(UINT_PTR nIDEvent) {
  // While the window is hidden the request stays pending, and the first tick after it is shown
  // carries it out.
  if (nIDEvent != kRescaleTimer || !rescalePending_ || hidden) return;
  timeGraph_->Rescale(AxisId::X);
  const charts::ChartAxis x = timeGraph_->Range(AxisId::X);
  timeGraph_->SetAutoScale(AxisId::X, false);
  // The slide takes the fitted width; otherwise the next ApplyRanges would set the axis back to
  // the slide's old one.
  timeXWidth_.SetValue(x.maximum - x.minimum);
  rescalePending_ = false;
}

void CPlotChanDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  hidden = !bShow;
  showStatus = nStatus;
}

void CPlotChanDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  sizeType = nType;
}

void CPlotChanDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  // The counter is shared by all plot windows, so the one with the highest stamp was activated
  // last.
  if (nState != WA_INACTIVE) activationStamp = ++activationCounter;
}

void CPlotChanDlg::OnHScroll(UINT, UINT, CScrollBar*) {
  // While running, the next block applies the slides anyway; only a stopped display has to do it
  // here.
  if (!running_) ApplyRanges();
}

void CPlotChanDlg::OnVScroll(UINT, UINT, CScrollBar*) {
  if (!running_) ApplyRanges();
}

// One handler serves all four boxes and finds the changed one by comparing each box with its axis.
// Until the timer's first fit the time axis scales itself although its box is unchecked, so a
// click on another box settles that axis too.
void CPlotChanDlg::OnAutoScale() {
  struct Box {
    int id;
    charts::Graph* graph;
    AxisId axis;
  };
  for (const Box& b : {Box{kTimeAutoX, timeGraph_.get(), AxisId::X}, Box{kTimeAutoY, timeGraph_.get(), AxisId::Y},
                       Box{kSpecAutoX, spectrumGraph_.get(), AxisId::X},
                       Box{kSpecAutoY, spectrumGraph_.get(), AxisId::Y}}) {
    const bool on = Checked(b.id);
    if (on == b.graph->AutoScale(b.axis)) continue;
    b.graph->SetAutoScale(b.axis, on);
    if (on) continue;
    // Turned off: the axis keeps what it showed, or takes its slides.
    const charts::ChartAxis shown = b.graph->Range(b.axis);
    if (b.id == kTimeAutoX) {
      b.graph->SetRange(b.axis, shown.minimum, shown.maximum);
      // The slide gets the width just frozen, so the next ApplyRanges leaves the axis as it is.
      timeXWidth_.SetValue(shown.maximum - shown.minimum);
    } else if (b.id == kTimeAutoY) {
      // When stopped, no block will bring the slide's range, so it is set now. While running, the
      // shown range only lasts until the next block.
      if (!running_) b.graph->SetRange(b.axis, offset_ - timeYHalf_.GetValue(), offset_ + timeYHalf_.GetValue());
      else b.graph->SetRange(b.axis, shown.minimum, shown.maximum);
    } else if (b.id == kSpecAutoX) {
      b.graph->SetRange(b.axis, specXStart_.GetValue(), specXStart_.GetValue() + specXWidth_.GetValue());
    } else {
      b.graph->SetRange(b.axis, specYStart_.GetValue(), specYStart_.GetValue() + specYHeight_.GetValue());
    }
  }
}

// Shared by the show and lock boxes, so it sets all four states again. The texts are renewed at
// once, without waiting for a block or a cursor move.
void CPlotChanDlg::OnCursorChecks() {
  timeGraph_->SetCursorVisible(Checked(kTimeShow));
  spectrumGraph_->SetCursorVisible(Checked(kSpecShow));
  timeGraph_->SetCursorSnap(Checked(kTimeLock) ? charts::CursorSnap::NearestPoint : charts::CursorSnap::Floating);
  spectrumGraph_->SetCursorSnap(Checked(kSpecLock) ? charts::CursorSnap::NearestPoint : charts::CursorSnap::Floating);
  ShowCursorTexts();
}

void CPlotChanDlg::OnStopData() { running_ = !Checked(kStopData); }

void CPlotChanDlg::OnStripChart() {
  timeGraph_->SetChartStyle(Checked(kStripChart) ? charts::ChartStyle::Strip : charts::ChartStyle::Scope);
}

// Works from the numbers as shown, not from the buffers. A mean of 2.5 before filtering and a
// largest P2P of 40 after it give a half height of 20 and a range of -17.5 to 22.5.
void CPlotChanDlg::OnAutoCenter() {
  offset_ = NumberOf(kBeforeMean);
  CString text;
  text.Format(u"%2.3f", offset_);
  // Writing the edit raises its change notification, so OnYOffsetChange reads the offset back with
  // three decimals: 1.2346 becomes 1.235.
  SetDlgItemText(kYOffset, text);
  timeYHalf_.SetValue(NumberOf(kAfterMaxP2P) / 2.0);
  if (!Checked(kTimeAutoY)) timeGraph_->SetRange(AxisId::Y, offset_ - timeYHalf_.GetValue(), offset_ + timeYHalf_.GetValue());
}

void CPlotChanDlg::OnYOffsetChange() {
  offset_ = NumberOf(kYOffset);
  // Before OnInitDialog has made the graph, or after OnDestroy has released it, a change only
  // stores the offset.
  if (timeGraph_ && !Checked(kTimeAutoY))
    timeGraph_->SetRange(AxisId::Y, offset_ - timeYHalf_.GetValue(), offset_ + timeYHalf_.GetValue());
}

// The main dialog's reset calls ResetPlotStatistics alone; the last error text and the error
// markers are removed only by this button.
void CPlotChanDlg::OnResetStatistics() {
  ResetPlotStatistics();
  SetDlgItemText(kLastError, u"");
  bandChanged_ = notchChanged_ = false;
  timeGraph_->ClearValueMarkers();
}

// A low pass takes only the lower frequency, a high pass only the higher one, and the band types
// take both. Ripple belongs to entry 1 of the model list, Chebyshev.
void CPlotChanDlg::ApplyFilterTypeRules() {
  const LRESULT type = SendDlgItemMessage(kFilterType, CB_GETCURSEL);
  GetDlgItem(kFilterLower)->EnableWindow(type != HIGHPASS);
  GetDlgItem(kFilterHigher)->EnableWindow(type != LOWPASS);
  GetDlgItem(kFilterRipple)->EnableWindow(SendDlgItemMessage(kFilterModel, CB_GETCURSEL) == 1);
}

void CPlotChanDlg::OnFilterCheck() {
  bandEnabled_ = Checked(kFilter);
  for (int id : {kFilterModel, kFilterType, kFilterOrder, kFilterLower, kFilterHigher, kFilterRipple})
    GetDlgItem(id)->EnableWindow(bandEnabled_);
  // Has to follow the loop, which enables every setting, including those the chosen type and model
  // do not use.
  if (bandEnabled_) ApplyFilterTypeRules();
}

void CPlotChanDlg::OnFilterModel() {
  bandChanged_ = true;
  GetDlgItem(kFilterRipple)->EnableWindow(SendDlgItemMessage(kFilterModel, CB_GETCURSEL) == 1);
}

void CPlotChanDlg::OnFilterType() {
  bandChanged_ = true;
  ApplyFilterTypeRules();
}

// Typing only raises the flag; the design waits for the next block, so several keystrokes between
// two blocks cost one design.
void CPlotChanDlg::OnFilterSettingsChanged() { bandChanged_ = true; }

void CPlotChanDlg::OnNotchCheck() {
  notchEnabled_ = Checked(kNotch);
  GetDlgItem(kNotchFreq)->EnableWindow(notchEnabled_);
  GetDlgItem(kNotchQ)->EnableWindow(notchEnabled_);
  // The rate may have changed while the notch was off, so switching it on asks for a design with
  // the current one.
  if (notchEnabled_) notchChanged_ = true;
}

void CPlotChanDlg::OnNotchSettingsChanged() { notchChanged_ = true; }
