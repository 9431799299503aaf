/*
 * Holds an oscillator's wave and rate in settings that playing voices share. System::Start gives
 * the mixer the address of these settings, which ties their lifetime to the channels using them.
 */
#include "sound/FmodDsp.h"

#include <cstdio>

#include "sound/FmodSystem.h"

namespace FMOD {

namespace {

constexpr float kMaxRate = 22000.0f;

}  // namespace

FMOD_RESULT DSP::release() {
  // Channels go first because their voices point at settings_, which the delete destroys. The
  // caller's pointer is dead afterwards.
  system_->StopChannelsOf(nullptr, this);
  system_->Forget(this);
  delete this;
  return FMOD_OK;
}

FMOD_RESULT DSP::setParameter(int index, float value) {
  if (index == FMOD_DSP_OSCILLATOR_TYPE) {
    // The fraction is cut off before the range check, so 2.9 selects wave 2.
    const int wave = static_cast<int>(value);
    if (wave < static_cast<int>(OscillatorWave::Sine) || wave > static_cast<int>(OscillatorWave::Noise)) {
      return FMOD_ERR_INVALID_PARAM;
    }
    settings_.wave.store(wave);
    return FMOD_OK;
  }
  if (index == FMOD_DSP_OSCILLATOR_RATE) {
    // Accepts 1 to 22000 inclusive, and the negated form also refuses NaN.
    if (!(value >= 1.0f && value <= kMaxRate)) return FMOD_ERR_INVALID_PARAM;
    settings_.rate.store(value);
    return FMOD_OK;
  }
  return FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT DSP::getParameter(int index, float* value, char* valuestr, int valuestrlen) {
  float found = 0.0f;
  if (index == FMOD_DSP_OSCILLATOR_TYPE) {
    found = static_cast<float>(settings_.wave.load());
  } else if (index == FMOD_DSP_OSCILLATOR_RATE) {
    found = settings_.rate.load();
  } else {
    return FMOD_ERR_INVALID_PARAM;
  }
  if (value != nullptr) *value = found;
  if (valuestr != nullptr && valuestrlen > 0) std::snprintf(valuestr, static_cast<size_t>(valuestrlen), "%.2f", found);
  return FMOD_OK;
}

FMOD_RESULT DSP::getType(FMOD_DSP_TYPE* type) {
  if (type == nullptr) return FMOD_ERR_INVALID_PARAM;
  *type = FMOD_DSP_TYPE_OSCILLATOR;
  return FMOD_OK;
}

}  // namespace FMOD
