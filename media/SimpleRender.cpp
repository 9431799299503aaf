/*
 * Lends the decoder one buffer to write frames into and lets another thread read it under the same
 * mutex. That mutex stays held from lock to unlock, so the two calls must pair up on one thread.
 */
#include "SimpleRender.h"

#include <cstring>

namespace qz {

unsigned SimpleRender::setup_format(char* chroma, unsigned* frameWidth, unsigned* frameHeight, unsigned* pitches,
                                    unsigned* lines) {
  std::memcpy(chroma, "BGRA", 4);
  std::lock_guard<std::mutex> guard(mutex);
  width = *frameWidth;
  height = *frameHeight;
  buffer.assign(size_t(width) * height * 4, 0);
  pitches[0] = width * 4;
  lines[0] = height;
  return 1;
}

void SimpleRender::cleanup() {
  std::lock_guard<std::mutex> guard(mutex);
  buffer.clear();
  buffer.shrink_to_fit();
}

void* SimpleRender::lock(void** planes) {
  // Tested before counting: the twelfth call finds 11 and sets ready.
  if (lock_count > 10) ready = true;
  ++lock_count;
  mutex.lock();
  planes[0] = buffer.data();
  return this;
}

void SimpleRender::unlock(void* picture, void* const* planes) { mutex.unlock(); }

void SimpleRender::reset() {
  ready = false;
  lock_count = 0;
}

bool SimpleRender::with_frame(const std::function<void(const uint8_t*, unsigned, unsigned)>& use) {
  std::lock_guard<std::mutex> guard(mutex);
  if (buffer.empty()) return false;
  // Runs with the mutex held, so the callback must not re-enter this object's locking methods.
  use(buffer.data(), width, height);
  return true;
}

}  // namespace qz
