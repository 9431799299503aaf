// The palette instrument (type 7): a picture of the "Palette" content
// folder whose colour table turns in the palette control. The input starts
// and stops the turning, sets its speed and direction, or picks the step
// of the table shown, by the instrument's mode.
#pragma once

#include "dialogs/CQZPalettix.h"
#include "instruments/CValueAnimation.h"

class CRecPaletteAnimation;

class CPaletteInstrument : public CValueAnimation {
 public:
  static constexpr UINT kTemplateId = 7009;
  static constexpr int kPaletteId = 8010;
  static constexpr int kScaleId = 8011;
  static constexpr int kType = 7;
  // Mode 3 turns a value into one of 256 steps, whatever the picture's
  // table holds; the speed of mode 1 goes up to 30 steps per second.
  static constexpr int kScaleSteps = 256;
  static constexpr int kTopRate = 30;

  explicit CPaletteInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  bool SaveToDatabase() override;
  void ResetDisplay() override;
  int GetInstrumentType() override { return kType; }

  // The picture, the turning and the scale as the settings give them.
  void ApplySettings();
  // Every column of the instrument's row.
  void WriteRow(CRecPaletteAnimation& row);

  // Row values of the palette's own.
  bool m_keepRatio = true;
  std::uint8_t m_colorRate = 15;  // steps per second of mode 0
  int m_numColors = 0;            // the loaded picture's table

  KeyForwardingControl<CQZPalettix> m_palette;

 protected:
  // What the screen designer's half of the class reuses.
  int ReadRow(int controlId);
  void ApplyValue(float value) override;
  void ShowStartPosition() override;
  void PauseAnimation() override { StopAnimation(); }
  void ResumeAnimation() override;
  void StopAnimation() override;
  void PlaceAnimation(int left, int top, int width, int height) override;
  CWnd* AnimationWindow() override { return &m_palette; }
  int LastPosition() const override { return m_numColors - 1; }
  int ThresholdSteps() const override { return kScaleSteps; }
  void StoreFeedbackFlags() override;
  void FillSettings(CAnimationSettings& dialog) override;
  void TakeSettings(const CAnimationSettings& dialog) override;
  bool ApplyNewSettings() override;
  void StoreSettings() override;
  // The background of the palette and the scale, and the scale's marks
  // in the contrasting colour.
  void ApplyColors();
  DECLARE_EVENTSINK_MAP()

 private:
  void SetIndex(int index);
};
