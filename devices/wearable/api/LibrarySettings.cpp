/*
 * Keeps the flag word and log callback in atomics, shared by all threads without a lock, and
 * formats trace text.
 */
#include "devices/wearable/api/LibrarySettings.h"

#include <atomic>
#include <string>

namespace QZR::Orvo {

namespace {
std::atomic<uint32_t> g_flags{0};
std::atomic<OrvoLogCallback> g_log{nullptr};
constexpr size_t kLogLine = 8191;
}  // namespace

uint32_t Flags() { return g_flags; }
void SetFlags(uint32_t flags) { g_flags = flags; }
void SetLogCallback(OrvoLogCallback callback) { g_log = callback; }
bool HasLogCallback() { return g_log.load() != nullptr; }

void OrvoLog(int32_t kind, std::string_view text) {
  // One load serves both test and call, so clearing the callback meanwhile cannot cause a null
  // call.
  const OrvoLogCallback log = g_log;
  if (!log) return;
  // A buffer of each call's own, so that lines of several threads never mix.
  const std::string line(text.substr(0, kLogLine));
  log(kind, line.c_str());
}

std::string BracketBytes(const uint8_t* bytes, size_t count) {
  std::string text;
  // The longest entry, such as [192], takes five characters.
  text.reserve(count * 5);
  for (size_t i = 0; i < count; ++i) {
    text += '[';
    text += std::to_string(bytes[i]);
    text += ']';
  }
  return text;
}

}  // namespace QZR::Orvo
