// The design-time operations the scale and the growing shape share (the
// growing shape's shared class is a scale with a shape beside it): made
// with a channel in the canvas colours, set up through the single-graph
// settings, deleted with their rows. Each half names its table and maps
// its own settings.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/design_time/SingleGraphMapping.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "instruments/CGrowingShapeInstrument.h"
#include "instruments/CScaleInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

template <class Shared>
class ScaleDesignTime : public Shared {
 public:
  using Shared::Shared;
  static constexpr int kComputationKind = 30;
  static constexpr UINT kDesignSettings = 6002;
  static constexpr bool kIsShape = std::is_base_of_v<::CGrowingShapeInstrument, Shared>;

  // The span is rounded to whole steps of 0.0001 and its steps counted
  // after every load, also where the scale control could not be made;
  // then the template work on the channel.
  int LoadFromDatabase(int controlId) override {
    const int result = Shared::LoadFromDatabase(controlId);
    if (result != CInstrument::kLoaded) return result;
    this->UpdateScaleSteps();
    return DesignTimeInput::ConvertForTemplate(*this, this->m_channel, this->m_channelDescription);
  }

  int CreateAtDesignTime() override {
    const int input = DesignTimeInput::ChooseNewInput(*this, kComputationKind, [this] { return ChooseInputs(); },
                                                      this->m_channel, this->m_channelDescription);
    if (input != CInstrument::kLoaded) return input;
    if (!this->Create(Shared::kTemplateId, this->m_screen->ClientWindow())) return CInstrument::kLoadNoWindow;
    this->m_backgroundColor = this->m_screen->m_defaultInstrumentColor;
    if (this->m_color == this->m_backgroundColor) this->m_color = ContrastColor(this->m_backgroundColor);
    ApplyLook();
    return CInstrument::kLoaded;
  }

  bool ChooseInputs() override {
    InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, this->m_channel, this->m_arrayItemMode,
                                                              this->m_algorithm, this->m_arrayItem);
    if (!this->m_screen->ChooseInputChannel(*this, choice)) return false;
    this->m_channel = choice.channel;
    this->m_channelDescription = choice.description;
    this->m_arrayItemMode = choice.arrayItem;
    this->m_algorithm = choice.arrayItem ? choice.algorithm : 0;
    this->m_arrayItem = choice.arrayItem ? choice.item : -1;
    const DesignTimeInput::ArrayItems items =
        DesignTimeInput::ItemsOf(*this->m_screen, this->m_channel, this->m_algorithm);
    this->m_effectiveAlgorithm = items.effectiveAlgorithm;
    this->m_itemStride = items.count;
    return true;
  }

  bool HasInputsConnected() override {
    return this->m_channel != 0 && !(this->m_inhibit.byChannel && this->m_inhibit.id == 0);
  }
  // An inhibiting channel's number may equal a control id: only an
  // inhibiting instrument holds an instrument back or takes its new name.
  bool IsIndependentOf(int controlId) override { return this->m_inhibit.byChannel || this->m_inhibit.id != controlId; }
  void OnSourceRenamed(int controlId, const CString& name) override {
    if (!this->m_inhibit.byChannel && this->m_inhibit.id == controlId) this->m_inhibit.description = name;
  }
  void DeleteOwnRows(CADODatabase& screen) override {
    DesignTimeInput::DeleteRowsOf(screen, this->m_controlId, {kIsShape ? u"GrowingShape" : u"Scale"});
  }
  int GetOutputCount() override { return 1; }
  CString GetOutputName() override { return this->m_channelDescription; }
  // The whole row of the class's table.
  bool SaveToDatabase() override {
    using Record = std::conditional_t<kIsShape, CRecGrowingShape, CRecScale>;
    return DesignTimeSave::Rows(*this, [this] {
      DesignTimeSave::Row<Record>(*this, [this](Record& row) { this->WriteRow(row); });
    });
  }

  // Command 6002: the single-graph settings; true after OK.
  bool EditDesignSettings() {
    InstrumentBusy busy(*this);
    SingleGraphValues values;
    TakeValues(values);
    ScreenSettingsCanvas canvas(*this->m_screen);
    CSingleGraphSettings dialog(this->GetDialogOwner(), values, &canvas);
    dialog.m_confirmColor = [this](COLORREF chosen) {
      return DesignTimeCommands::ConfirmColor(*this, this->m_backgroundColor, chosen);
    };
    dialog.m_connectedTo = DesignTimeInput::ConnectedToText(this->m_channel, this->m_channelDescription);
    const bool thresholdBefore = this->m_thresholdOn;
    if (dialog.DoModal() != IDOK) return false;
    ApplyValues(values);
    // Sound that followed the threshold goes with it.
    if (thresholdBefore && !this->m_thresholdOn) this->ResetThresholdFeedback(this->m_controlId);
    ApplyLook();
    this->Invalidate();
    this->MarkModified();
    return true;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The settings are the class's own design-time operation; the shared
    // handlers leave the command alone.
    if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == kDesignSettings && this->IsDesignMode()) {
      EditDesignSettings();
      return 0;
    }
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return Shared::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.autoScaling = &this->m_autoScaling;
    offer.signalColor = &this->m_color;
    // The controls hold the colours; a new background lays them out again.
    offer.showColors = [this] {
      ApplyLook();
      this->Layout();
    };
    offer.computationKind = kComputationKind;
    offer.inputDescription = &this->m_channelDescription;
    return offer;
  }

  // The controls from the members, and the thresholds' thumbs: what the
  // shared load applies after the row.
  void ApplyLook() {
    if (!this->m_scale.GetControlSite()) return;
    this->ApplyLoadedSettings();
    this->m_scale.SetThumbEnabled(this->m_thresholdOn && this->m_thresholdType < CInstrument::kFollowing);
    this->m_scale.SetThumb2Enabled(this->m_dualThreshold);
  }

  void TakeValues(SingleGraphValues& values) {
    values.ownerType = kIsShape ? SingleGraphValues::kGrowingShape : SingleGraphValues::kScale;
    TakeThresholdValues(*this, values);
    values.yMinimum = this->m_minimum;
    values.yMaximum = this->m_maximum;
    values.showName = this->m_showTitle;
    values.horizontal = this->m_horizontal;
    values.feedbackColor = this->m_colorAbove;
    values.outputAbove = this->m_outputAbove;
    values.colorChange = this->m_colorChange;
    if constexpr (kIsShape) {
      values.showScale = this->m_showScale;
      values.shape = this->m_shape;
      values.direction = this->m_direction ? 1 : 0;
      values.borderWidth = this->m_borderWidth;
      values.borderColor = this->m_borderColor;
    }
  }

  void ApplyValues(const SingleGraphValues& values) {
    ApplyThresholdValues(*this, values);
    this->m_minimum = values.yMinimum;
    this->m_maximum = values.yMaximum;
    this->m_showTitle = values.showName;
    this->m_colorAbove = values.feedbackColor;
    this->m_outputAbove = values.outputAbove;
    this->m_colorChange = static_cast<std::uint8_t>(values.colorChange);
    if constexpr (kIsShape) {
      this->m_showScale = values.showScale;
      this->m_shape = static_cast<short>(values.shape);
      this->m_direction = values.direction == 1;
      this->m_borderWidth = static_cast<short>(values.borderWidth);
      this->m_borderColor = values.borderColor;
    } else {
      this->m_horizontal = values.horizontal;
    }
  }
};

}  // namespace design
