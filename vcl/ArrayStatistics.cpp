// One gated statistic per item of an array channel, each item with a state
// object and a settings block of its own.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData17.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

bool IsItemStatistic(int32_t algorithm) {
  return (algorithm >= 23 && algorithm <= 27) || algorithm == 46;
}

void TakeSettings(TPrivateData17& state, const TVirtChannelSettings& settings) {
  state.itemCount = settings.NumberOfFilterCoefficients > 0 ? settings.NumberOfFilterCoefficients : 0;
  state.statistic = settings.AveragingFactor;
  state.items.resize(size_t(state.itemCount));
  for (TPrivateData17::Item& item : state.items) {
    item.value = 0.0f;
    item.hadValue = false;
  }
}

// The item's value from the outputs of its statistic: the newest valid one,
// else the hold value once the item had a value and something was not
// missing, else the no-data value.
void TakeItemValue(TPrivateData17::Item& item, const std::vector<float>& outputs) {
  bool anyUsable = false;
  for (auto it = outputs.rbegin(); it != outputs.rend(); ++it) {
    if (IsValid(*it)) {
      item.value = *it;
      item.hadValue = true;
      return;
    }
    anyUsable = anyUsable || IsUsable(*it);
  }
  item.value = item.hadValue && anyUsable ? kHoldValue : kNoData;
}

// The item's statistic over its samples. A number that names none of the
// six computes nothing, so the item gets no value from it.
int RunItemStatistic(const VclCall& itemCall, std::vector<float>& outputs) {
  if (IsItemStatistic(int32_t(itemCall.algorithm))) return RunningStatistic(itemCall);
  std::fill(outputs.begin(), outputs.end(), kNoData);
  return kOutputValid;
}

}  // namespace

int ArrayStatistics(const VclCall& call) {
  TPrivateData17* state;
  Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  const bool resetAll = state->resetAll;
  if (acquired == Acquired::Continued && resetAll) {
    state->Init();
    acquired = Acquired::Reinitialised;
  }
  if (IsFresh(acquired) || call.settings->SettingsChanged) TakeSettings(*state, *call.settings);
  for (TPrivateData17::Item& item : state->items) {
    if (!item.state) continue;
    if (acquired == Acquired::Reinitialised) item.state->resetRequest = 1;
    if (resetAll) item.state->resetAll = 1;
  }
  const int32_t items = state->itemCount;
  const uint32_t perItem = items > 0 ? call.length1 / uint32_t(items) : 0;
  if (perItem == 0) return kNoNewResult;

  TVirtChannelSettings itemSettings{};
  itemSettings.Coefficient1 = itemSettings.Coefficient2 = 1.0f;
  itemSettings.Option = call.settings->Option;
  itemSettings.SettingsChanged = call.settings->SettingsChanged;
  state->samples.resize(perItem);
  state->results.resize(perItem);
  const bool absolute = call.settings->Order != 0;
  bool incomplete = false;
  for (int32_t k = 0; k < items; ++k) {
    for (uint32_t j = 0; j < perItem; ++j) {
      const float x = call.input1[uint32_t(k) + j * uint32_t(items)];
      state->samples[j] = absolute ? std::fabs(x) : x;
    }
    TPrivateData17::Item& item = state->items[size_t(k)];
    TPrivateData* itemState = item.state.release();
    const VclCall itemCall{uint32_t(state->statistic), state->samples.data(), call.input2,
                           state->results.data(), perItem, call.length2, &itemSettings,
                           uint32_t(Library().pollRate), &itemState};
    const int result = RunItemStatistic(itemCall, state->results);
    item.state.reset(itemState);
    if (result > 0) incomplete = true;
    else TakeItemValue(item, state->results);
  }
  for (int32_t k = 0; k < items; ++k) call.output[k] = state->items[size_t(k)].value;
  return incomplete ? kNoNewResult : kOutputValid;
}

}  // namespace vcl
