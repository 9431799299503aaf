/*
 * Hands out a reference to one function-local static table, built on first call.
 */
#include "instruments/CameraSlots.h"

std::array<CameraSlot, 2>& TheCameraSlots() {
  static std::array<CameraSlot, 2> slots;
  return slots;
}
