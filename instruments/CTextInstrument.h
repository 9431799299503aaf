// The text instrument: one class for the screen's one-line text kinds
// (prompt, label, numeric read-out, counters, numeric child). For now it
// carries the numeric read-outs: the value of a channel or of one element
// of an array channel (type 2), and the value of a parent instrument
// (type 33). The text it shows is kept in Text().
#pragma once

#include <cstdint>

#include "instruments/CInstrument.h"

class CTextInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7001;
  enum Kind : int { kPrompt = 0, kLabel = 1, kNumeric = 2, kCounter = 3, kTargetCounter = 19,
                    kTimeAbove = 23, kNumericChild = 33 };

  CTextInstrument(CScreen* host, unsigned type);

  int GetInstrumentType() override { return Kind; }
  int GetChannelNumber() override { return Kind == kNumeric ? SourceID : -1; }
  bool GetDataInput(int index, InputDescriptor& input) override;
  void RefreshValue() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override;
  void OnScreenTimer() override { RefreshChildValue(false); }
  void OnScreenMoved() override { RefreshChildValue(false); }

  void ResetNumeric();
  void ShowValue(float value);
  bool RefreshChildValue(bool force);
  // The numeric read-out of an array channel shows one element of each
  // sample of itemsPerSample elements.
  void UseArrayElement(int item, int itemsPerSample);

  const CString& Text() const { return m_text; }
  void SetText(const CString& text) { m_text = text; }

  int Kind;
  CString SourceName;
  int SourceID = 0;
  std::uint8_t Precision = 2;
  float ShownValue;
  CInstrument* ParentInstrument = nullptr;
  COLORREF ParentColor = 0;
  COLORREF TextColor = 0;
  bool UseArrayItem = false;
  std::uint8_t AlgorithmID = 0;
  int ArrayItem = -1;
  int ItemsPerSample = 0;
  bool HasValue = false;
  float FeedbackValue;

 private:
  static void NumericBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void ChildBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void TakeNumericBlock(const float* samples, const ConsumerBlockInfo& info, int count);
  void ShowShownValue();

  CString m_text;
};
