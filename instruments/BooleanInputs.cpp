#include "instruments/BooleanInputs.h"

#include "acquisition/AcquisitionValues.h"
#include "datafiles/LanguageTexts.h"
#include "instruments/InstrumentNumbers.h"

namespace {
constexpr double kTrueAbove = 50.0;
}  // namespace

std::optional<bool> NewestBooleanState(const float* samples, int count) {
  for (int i = count - 1; i >= 0; --i)
    if (acq::IsValid(samples[i])) return samples[i] > kTrueAbove;
  return std::nullopt;
}

bool BuildVirtualChannelEntries(std::span<const BooleanInput> inputs, const int* actionTexts, int firstCommand,
                                const std::function<std::optional<int>(int channel)>& settingGroup,
                                std::span<VirtualChannelEntry> entries) {
  bool anyEditable = false;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const BooleanInput& input = inputs[i];
    if (input.source == BooleanInput::kNoSource) {
      entries[i] = VirtualChannelEntry{};
      continue;
    }
    bool editable = false;
    if (input.source == BooleanInput::kChannelSource && input.channel >= kFirstVirtualChannel) {
      const std::optional<int> group = settingGroup(input.channel);
      editable = group && *group != 0;
    }
    anyEditable = anyEditable || editable;
    entries[i] = VirtualChannelEntry{firstCommand + int(i), editable ? input.channel : 0,
                                     LoadLangString(actionTexts[i])};
  }
  return anyEditable;
}

CString BooleanInputsText(std::span<const BooleanInput> inputs, const int* actionTexts) {
  CString channels = LoadLangString(1055);
  CString outputs = LoadLangString(1056);
  int channelCount = 0;
  int outputCount = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const BooleanInput& input = inputs[i];
    if (input.source == BooleanInput::kChannelSource) {
      channels += LoadLangString(actionTexts[i]) + u": ";
      if (input.channel != 0) {
        CString label;
        label.Format(u"V%d ", input.channel - 100);
        channels += label + input.description + u"\n";
        ++channelCount;
      }
    } else if (input.source == BooleanInput::kInstrumentSource) {
      outputs += LoadLangString(actionTexts[i]) + u": " + input.description + u"\n";
      ++outputCount;
    }
  }
  CString text;
  if (channelCount > 0) text = channels + u"\n";
  if (outputCount > 0) text += outputs;
  if (text.IsEmpty()) text = LoadLangString(1160) + u"\n";
  return text;
}
