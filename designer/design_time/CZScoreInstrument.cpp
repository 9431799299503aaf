/*
 * Puts the z-score table on the design canvas: it chooses the channel, edits thresholds, bands and
 * font, and paints a made-up frame so that new settings can be judged without data. WindowProc
 * sends the designer's commands to these operations and passes the rest on. Settings travel
 * through a ZScoreValues copy, filled by TakeValues and written back by ApplyValues only after OK.
 * The order of channel and window matters in loading, because the window reads the channel's
 * sites.
 */
#include "designer/design_time/CZScoreInstrument.h"

#include <vector>

#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/settings/CZScoreSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"
#include "mfc/CFontDialog.h"

namespace design {

namespace {

// Position and value of the one sample that breaks the even ramp in ShowSampleFrame.
constexpr int kSampleOutlierIndex = 10;
constexpr float kSampleOutlier = -23.99f;
constexpr float kSampleStep = 0.01f;

}  // namespace

// The background colour command goes straight to the base class, past the shared designer
// handlers; unlisted commands try those handlers first.
LRESULT CZScoreInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    switch (LOWORD(wParam)) {
      // The background colour is the shared class's own handler.
      case kDesignColour: return ::CZScoreInstrument::WindowProc(message, wParam, lParam);
      case kDesignSettings: EditDesignSettings(); return 0;
      case kDesignFont: EditFont(); return 0;
      case DesignTimeMenu::kSetChannels:
        // ChooseInputs is passed along as the ordinary channel choice, to be used where no
        // template computation is being set.
        DesignTimeInput::SetComputation(*this, kComputationKind, [this] { return ChooseInputs(); });
        return 0;
      default: break;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CZScoreInstrument::WindowProc(message, wParam, lParam);
}

DesignOffer CZScoreInstrument::Offer() {
  DesignOffer offer;
  offer.menu = DesignOffer::kTableMenu;
  offer.computationKind = kComputationKind;
  return offer;
}

// The instrument stays whatever its channel, as the spectrogram does. An
// applied template's channel is resolved before the window reads the
// channel's sites; a screen becoming a template empties the channel only
// once the window is made, as no window can name the sites of channel 0
// without warning that the channel is missing.
int CZScoreInstrument::LoadFromDatabase(int controlId) {
  // A row that cannot be read ends the load before any channel is converted or window made.
  const int read = ReadRow(controlId);
  if (read != kLoaded) return read;
  const bool applied = m_screen->GetTemplateState() == CScreen::kTemplateBeingApplied;
  if (applied) DesignTimeInput::ConvertComputationForTemplate(*this, Channel, ChannelDescription);
  const int made = MakeWindow();
  if (made == kLoaded && !applied) DesignTimeInput::ConvertComputationForTemplate(*this, Channel, ChannelDescription);
  return made;
}

bool CZScoreInstrument::ChooseInputs() {
  return DesignTimeInput::ChooseChannelOfKind(*this, kComputationKind, Channel, ChannelDescription);
}

// The channel or computation is settled before Create, so a cancel leaves no window to take down.
// In ConversionMode 1 the channel is emptied first and the computations are shown instead of the
// channel choice.
int CZScoreInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    Channel = 0;
    ChannelDescription.Empty();
    if (!m_screen->ShowComputations(kComputationKind, m_controlId, 1, false, true, false, -1)) return kCreateCancelled;
  } else if (!ChooseInputs()) {
    return kCreateCancelled;
  }
  return Create(kTemplateId, m_screen->ClientWindow()) ? kLoaded : kLoadNoWindow;
}

void CZScoreInstrument::DeleteOwnRows(CADODatabase& screen) { DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"ZScore"}); }

bool CZScoreInstrument::EditFont() {
  InstrumentBusy busy(*this);
  LOGFONT start{};
  CellFont.GetLogFont(&start);
  CFontDialog dialog(&start, CF_SCREENFONTS, nullptr, this);
  if (dialog.DoModal() != IDOK) return false;
  LOGFONT chosen{};
  dialog.GetCurrentFont(&chosen);
  // The old font has to be released first, as an MFC font object can hold only one handle at a
  // time. SetFonts then passes the new font on to the table.
  CellFont.DeleteObject();
  CellFont.CreateFontIndirect(&chosen);
  SetFonts();
  MarkModified();
  return true;
}

// Has to list the same fields as ApplyValues: one left out here would be overwritten after OK with
// whatever the values object started with.
void CZScoreInstrument::TakeValues(ZScoreValues& v) const {
  v.name = m_name;
  v.option = Option;
  v.lowThreshold = m_threshold1;
  v.highThreshold = m_threshold2;
  v.feedbackColor = FeedbackColor;
  v.color = Color;
  v.bands = NumberOfBands;
  v.bandValue = BandTop;
  v.bandColor = BandColor;
}

void CZScoreInstrument::ApplyValues(const ZScoreValues& v) {
  m_name = v.name;
  // Option and the band count are stored in 8 bits, so they must lie within 0 to 255.
  Option = static_cast<std::uint8_t>(v.option);
  m_threshold1 = v.lowThreshold;
  m_threshold2 = v.highThreshold;
  FeedbackColor = v.feedbackColor;
  Color = v.color;
  NumberOfBands = static_cast<std::uint8_t>(v.bands);
  BandTop = v.bandValue;
  BandColor = v.bandColor;
}

bool CZScoreInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  ZScoreValues values;
  TakeValues(values);
  // The dialog is given the local values, so Cancel leaves the instrument as it was.
  CZScoreSettings dialog(this, values);
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  ShowSampleFrame();
  MarkModified();
  return true;
}

// Called after the settings are applied, so the sample is drawn with the new thresholds, bands and
// colours.
void CZScoreInstrument::ShowSampleFrame() {
  if (!m_hWnd) return;
  std::vector<float> frame(FrameLength());
  // Builds a ramp from zero: index 5 holds 0.05 and index 20 holds 0.20.
  for (size_t k = 0; k < frame.size(); ++k) frame[k] = static_cast<float>(k) * kSampleStep;
  // Replaces the 0.10 at index 10 with a far negative value; the frame therefore needs at least 11
  // entries.
  frame[kSampleOutlierIndex] = kSampleOutlier;
  ShowFrame(frame.data(), static_cast<unsigned>(frame.size()), false);
}

}  // namespace design
