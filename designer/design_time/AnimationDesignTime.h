// The design-time operations the video, Flash and palette animations share
// (both shared classes are value animations): the connection chosen in the
// animation link dialog, then a channel for the channel kinds; made through
// the animation settings, whose acceptance alone keeps a new instrument;
// loaded with the template work on the channel; saved with every column.
// Each half names its table.
#pragma once

#include <type_traits>

#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "instruments/CAVIInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CValueAnimation.h"

namespace design {

template <class Shared, class Record>
class AnimationDesignTime : public Shared {
 public:
  using Shared::Shared;
  using Kind = CValueAnimation::InputKind;
  static constexpr UINT kSignalColorCommand = 6000;
  static constexpr UINT kBackgroundCommand = 6001;
  static constexpr UINT kSettingsCommand = 6002;
  static constexpr UINT kSetChannelsCommand = 6003;
  // The channels a plain value or an on/off value may come from.
  static constexpr int kValueChannels = 30;
  static constexpr int kBooleanChannels = 1;

  int LoadFromDatabase(int controlId) override {
    const int result = Shared::LoadFromDatabase(controlId);
    if (result != CInstrument::kLoaded) return result;
    RefreshScaleValue();
    // A loaded instrument has no value of its own until it runs.
    this->m_currentValue = 0.0f;
    if (!TakesChannel()) return result;
    return DesignTimeInput::ConvertForTemplate(*this, this->m_channel, this->m_channelDescription);
  }

  // A creation given up leaves none of the rows its dialogs wrote.
  int CreateAtDesignTime() override {
    const int created = CreateSteps();
    if (created == CInstrument::kCreateCancelled) DesignTimeInput::DiscardInputConnections(*this);
    return created;
  }

  bool ChooseInputs() override {
    if (ConversionMode == 0 && !EditConnection(true)) return false;
    if (TakesChannel() &&
        !DesignTimeInput::ChooseInto(*this,
                                     {this->m_channel, this->m_channelDescription, this->m_arrayItemMode,
                                      this->m_algorithm, this->m_arrayItem, this->m_effectiveAlgorithm,
                                      this->m_itemStride},
                                     ChannelKind()))
      return false;
    this->MarkModified();
    return true;
  }

  // The link dialog on the connection; after OK its kind, with the source
  // instrument of a counter or Boolean output. An on/off input leaves only
  // the threshold mode.
  bool EditConnection(bool enabled) {
    ScreenSettingsCanvas canvas(*this->m_screen);
    CAnimationLink dialog(this, &canvas);
    dialog.m_connectionKind = this->m_fromCounter;
    dialog.m_sourceId = this->m_channel;
    dialog.m_sourceName = this->m_channelDescription;
    dialog.m_radiosEnabled = enabled;
    if (dialog.DoModal() != IDOK) return false;
    this->m_fromCounter = static_cast<std::uint8_t>(dialog.m_connectionKind);
    if (ReadsInstrument()) {
      this->m_channel = dialog.m_sourceId & 0xFFFF;
      this->m_channelDescription = dialog.m_sourceName;
    }
    if (this->m_fromCounter >= Kind::kBooleanOutput) this->m_mode = CValueAnimation::kThresholdDependent;
    return true;
  }

  bool HasInputsConnected() override { return this->m_channel != 0; }
  bool IsIndependentOf(int controlId) override {
    if (ReadsInstrument() && this->m_channel == controlId) return false;
    return this->m_inhibitByChannel || this->m_inhibitId != controlId;
  }
  void OnSourceRenamed(int controlId, const CString& name) override {
    if (ReadsInstrument() && this->m_channel == controlId) this->m_channelDescription = name;
    if (!this->m_inhibitByChannel && this->m_inhibitId == controlId) this->m_inhibitBy = name;
  }
  void SetCaption(CString) override { this->UpdateCaption(); }
  int GetOutputCount() override { return 1; }
  // Accepted settings wait for the canvas's save, which writes the row and
  // the file as a component: a screen closed unsaved keeps neither.
  void StoreSettings() override {}

  // The designer writes every column, a new instrument into a new row, and
  // the file the instrument plays is one of the screen's components.
  bool SaveToDatabase() override {
    const bool saved = DesignTimeSave::Rows(*this, [this] {
      DesignTimeSave::Row<Record>(*this, [this](Record& row) { this->WriteRow(row); });
      if (!this->m_fileName.IsEmpty()) this->m_screen->RegisterComponent(this->m_fileName);
    });
    if (saved) this->m_rowStored = true;
    return saved;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && lParam == 0 && this->IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return Shared::WindowProc(message, wParam, lParam);
  }

 private:
  bool TakesChannel() const {
    return this->m_fromCounter == Kind::kChannelInput || this->m_fromCounter == Kind::kBooleanChannel;
  }
  bool ReadsInstrument() const { return !TakesChannel(); }
  int ChannelKind() const {
    return this->m_fromCounter == Kind::kBooleanChannel ? kBooleanChannels : kValueChannels;
  }

  DesignOffer Offer() {
    DesignOffer offer;
    offer.autoScaling = &this->m_autoScaling;
    offer.signalColor = &this->m_color;
    offer.computationKind = ChannelKind();
    offer.inputDescription = &this->m_channelDescription;
    return offer;
  }

  bool ShowChannelComputations() {
    const bool values = this->m_fromCounter == Kind::kChannelInput;
    return this->m_screen->ShowComputations(ChannelKind(), this->m_controlId, 1, values, true, false, -1);
  }

  int CreateSteps() {
    if (ConversionMode == 1) {
      this->m_channel = 0;
      this->m_channelDescription.Empty();
      if (!EditConnection(true)) return CInstrument::kCreateCancelled;
      if (TakesChannel() && !ShowChannelComputations()) return CInstrument::kCreateCancelled;
    } else {
      if (!ChooseInputs()) return CInstrument::kCreateCancelled;
      if (this->m_channel == 0) {
        this->m_screen->MessageBox(PanelsmithText(160), g_strAppTitle, MB_OK | MB_ICONWARNING);
        return CInstrument::kCreateCancelled;
      }
    }
    this->m_name.Format(u"%d: %s", this->m_controlId, this->m_channelDescription.GetString());
    if (!this->Create(Shared::kTemplateId, this->m_screen->ClientWindow())) return CInstrument::kLoadNoWindow;
    // The settings' preview decides the rate of a new animation.
    if constexpr (std::is_base_of_v<::CAVIInstrument, Shared>) this->m_frameRateFree = false;
    this->m_backgroundColor = this->m_screen->m_defaultInstrumentColor;
    if (this->m_color == this->m_backgroundColor) this->m_color = ContrastColor(this->m_backgroundColor);
    if (!EditSettings()) return CInstrument::kCreateCancelled;
    this->ApplyColors();
    // A new instrument shows its signal in its own colour.
    this->m_colorOn = false;
    this->UpdateSignalColor();
    this->UpdateCaption();
    this->m_currentValue = 0.0f;
    return CInstrument::kLoaded;
  }

  bool EditSettings() {
    InstrumentBusy busy(*this);
    if (!Shared::EditSettings()) return false;
    RefreshScaleValue();
    return true;
  }

  // The canvas has no input to show: the scale stands at the middle of its
  // range, and with colour feedback on the threshold the signal takes the
  // colour a value there would give it.
  void RefreshScaleValue() {
    const auto middle = static_cast<float>((this->m_minimum + this->m_maximum) / 2);
    this->m_currentValue = middle;
    if (this->m_scale.GetControlSite()) this->m_scale.SetValue(middle);
    this->m_colorOn = this->m_colorChange == 2 && this->IsOutputOn(middle);
    this->UpdateSignalColor();
  }

  bool OnDesignCommand(UINT command) {
    switch (command) {
      case kSignalColorCommand:
        if (DesignTimeCommands::EditColor(*this, this->m_color, &this->m_backgroundColor)) RefreshScaleValue();
        return true;
      case kBackgroundCommand:
        if (DesignTimeCommands::EditColor(*this, this->m_backgroundColor, &this->m_color)) {
          this->ApplyColors();
          this->UpdateCaption();
        }
        return true;
      case kSettingsCommand:
        if (EditSettings()) this->MarkModified();
        return true;
      case kSetChannelsCommand:
        OnSetChannels();
        return true;
      default:
        return false;
    }
  }

  void OnSetChannels() {
    if (!DesignTimeMenu::InTemplateEditing(*this)) {
      DesignTimeCommands::SetChannels(*this, Offer());
      return;
    }
    if (!EditConnection(true)) return;
    if (TakesChannel() && !ShowChannelComputations()) return;
    this->MarkModified();
  }
};

}  // namespace design
