// Steps that do not simply last their time: instruction steps wait for a
// key or their conditions, early-ending steps end on the End key or their
// boolean channel, and conditional steps jump when their conditions hold.
// The keyboard hook and the three windowless timers all run on the
// user-interface thread; the hook leaves the advance to a timer so that
// AdvanceScript never runs inside it.
#include <algorithm>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CChannelSet.h"
#include "scripts/CProtocol.h"
#include "scripts/ScriptRunValues.h"
#include "win32/Hook.h"
#include "win32/Thread.h"
#include "win32/Timer.h"
#include "win32/UserCaret.h"
#include "win32/UserKeyboard.h"
#include "win32/Window.h"

namespace {

constexpr UINT kRequestedTimerId = 1;
constexpr UINT kKeyTimerMs = 1;
constexpr int kVirtualKeyEnd = 35;
constexpr int kVirtualKeySpace = 32;
constexpr float kBooleanChannelOn = 50.0f;

// Bits 30 and 31 clear: the key goes down now and was up before, so an
// auto-repeat never counts.
bool FreshKeyDown(LPARAM keyData) { return (static_cast<uint32_t>(keyData) & 0xC0000000u) == 0; }
// Not an extended key (bit 24) and ALT not held (bit 29); bits 27 and 28
// are reserved and must be clear too.
bool PlainKey(LPARAM keyData) { return (static_cast<uint32_t>(keyData) & 0x39000000u) == 0; }
bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace

bool CompareChannelValue(float value, float threshold, int comparison) {
  switch (comparison) {
    case 0: return value > threshold;
    case 1: return value < threshold;
    case 2: return value == threshold;
    case 3: return value != threshold;
    default: return false;
  }
}

bool CombineConditionResult(bool result, bool value, int op) {
  switch (op) {
    case kOpAnd: return result && value;
    case kOpOr: return result || value;
    case kOpAndNot: return result && !value;
    case kOpOrNot: return result || !value;
    case kOpNot: return !value;
    default: return value;
  }
}

bool CProtocol::EvaluateConditions() const {
  const TProtocolStep* step = CurrentStepEntry();
  if (!step || !channelSet_) return false;
  bool result = false;
  for (int i = 0; i < step->conditionCount && i < kMaxConditions; ++i) {
    float value = 0.0f;
    if (!channelSet_->GetCurrentValue(step->channels[i], value, 0, 0)) {
      result = false;
      continue;
    }
    const bool c = CompareChannelValue(value, static_cast<float>(step->thresholds[i]), step->comparisons[i]);
    result = CombineConditionResult(result, c, step->operators[i]);
  }
  return result;
}

void CProtocol::PollWaitCondition() {
  if (EvaluateConditions()) AdvanceScript();
}

bool CProtocol::TestConditionalJump() {
  const bool holds = EvaluateConditions();
  if (holds) JumpToActivity(-1);
  return holds;
}

void CProtocol::PollBooleanChannel() {
  const TProtocolStep* step = CurrentStepEntry();
  if (!step || !channelSet_) return;
  CChannel* channel = channelSet_->FindChannel(step->booleanChannel);
  if (!channel || !channel->blockReady || !channel->Data()) return;
  const uint32_t count = std::min<uint32_t>(uint32_t(channel->samplesPerBlock) * channelSet_->blocksThisStep,
                                            uint32_t(channel->capacity));
  const float* samples = channel->Data();
  for (uint32_t i = 0; i < count; ++i) {
    if (!acq::IsValid(samples[i])) continue;
    if (samples[i] > kBooleanChannelOn) {
      AdvanceScript();
      return;
    }
  }
}

bool CProtocol::IsEndKeyStep(bool* eitherEvent) const {
  const TProtocolStep* step = CurrentStepEntry();
  if (!step) return false;
  if (eitherEvent && step->endEventType > 0) *eitherEvent = step->endEventType != kEndByKey;
  return step->earlyEnding && step->endEventType > 0 && Live();
}

bool CProtocol::IsContinueKey(WPARAM key, LPARAM keyData) const {
  const bool letterOrSpace = key == kVirtualKeySpace || (key >= 'A' && key <= 'Z');
  if (!letterOrSpace || KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT)) return false;
  // Only the session window takes the key, and not while a text field of
  // it shows its caret.
  const HWND active = GetActiveWindow();
  if (!windowHandle_ || active != windowHandle_ || win32::CurrentCaret().visible) return false;
  return FreshKeyDown(keyData);
}

void CProtocol::RemoveKeyboardHook() {
  ScriptRunValues& values = TheScriptRunValues();
  if (!values.keyboardHook) return;
  UnhookWindowsHookEx(values.keyboardHook);
  values.keyboardHook = nullptr;
}

void CProtocol::InstallKeyboardHook() {
  ScriptRunValues& values = TheScriptRunValues();
  if (values.keyboardHook) return;
  values.keyboardHook = SetWindowsHookEx(WH_KEYBOARD, ScriptHotKeyHook, nullptr, GetCurrentThreadId());
}

void CProtocol::StartScriptTimer(UINT_PTR& id, UINT period) {
  id = SetTimer(nullptr, kRequestedTimerId, period, ScriptTimerProc);
}

void CProtocol::KillScriptTimer(UINT_PTR& id) {
  if (!id) return;
  KillTimer(nullptr, id);
  id = 0;
}

LRESULT CALLBACK ScriptHotKeyHook(int code, WPARAM key, LPARAM keyData) {
  ScriptRunValues& values = TheScriptRunValues();
  const CProtocol* protocol = values.currentProtocol;
  bool ends = false;
  if (protocol && !values.keyContinue) {
    if (protocol->IsEndKeyStep()) {
      ends = key == kVirtualKeyEnd && FreshKeyDown(keyData);
    } else {
      ends = code == HC_ACTION && PlainKey(keyData) && !protocol->WaitsForCondition() && protocol->Window() &&
             protocol->IsContinueKey(key, keyData);
    }
  }
  if (!ends) return CallNextHookEx(values.keyboardHook, code, key, keyData);
  values.keyContinue = true;
  values.keyTimer = SetTimer(nullptr, kRequestedTimerId, kKeyTimerMs, ScriptTimerProc);
  return 1;
}

void CALLBACK ScriptTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  ScriptRunValues& values = TheScriptRunValues();
  CProtocol* protocol = values.currentProtocol;
  if (id == values.keyTimer) {
    KillTimer(nullptr, id);
    values.keyTimer = 0;
    CProtocol::RemoveKeyboardHook();
    if (protocol) protocol->AdvanceScript();
    return;
  }
  if (!protocol) return;
  if (id == protocol->ConditionTimer()) {
    protocol->PollWaitCondition();
  } else if (id == protocol->BooleanChannelTimer()) {
    protocol->PollBooleanChannel();
  }
}
