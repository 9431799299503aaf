// Byte assembly of the Zentr and Oskr EEG frame streams: a sliding window
// finds the frame boundary (start byte and a zero 8-bit sum), then whole
// frames are checked one after the other; a bad frame drops the
// synchronisation and the search starts again.
#pragma once

#include <cstdint>

#include "devices/live/ZentrDebugging.h"

namespace com_veltrane_zentr_parser {

enum ZentrFrameType : int32_t { FRAME_TYPE_UNKNOWN = 0, FRAME_TYPE_ZENTR = 1, FRAME_TYPE_OSKR_EEG = 2 };

class ZentrFrame {
 public:
  // acceptedType 1 or 2 takes only that frame type; 0 takes either.
  explicit ZentrFrame(int32_t acceptedType) : m_liAcceptedType(acceptedType) {}
  virtual ~ZentrFrame() = default;

  void PutByte(uint8_t byte);
  bool IsSynchronised() const { return m_bSynchronised; }
  int32_t GetFrameType() const { return m_liFrameType; }
  int32_t GetFrameLength() const { return m_liFrameLength; }
  int32_t GetFramesSinceSync() const { return m_liFramesSinceSync; }
  void SetBacklogTrace(bool on) { m_bBacklogTrace = on; }
  ZentrDebugging& Debugging() { return m_Trace; }

  static bool IsZentrFrame(const uint8_t* bytes, int32_t count);
  static bool IsOskrFrame(const uint8_t* bytes, int32_t count);

 protected:
  virtual void processSyncLost();
  virtual void processFrame();
  virtual void processSyncFound();

  // The frame being processed: the front of the window.
  const uint8_t* Window() const { return m_byWindow; }
  ZentrDebugging m_Trace;

 private:
  static constexpr int32_t kBacklogSize = 140;
  static constexpr int32_t kWindowCapacity = 16;

  bool IsGoodFrame() const;
  void DumpBacklog();

  bool m_bBacklogTrace = false;
  uint8_t m_byBacklog[kBacklogSize] = {};
  int32_t m_liBacklogCount = 0;
  bool m_bSynchronised = false;
  int32_t m_liFrameLength = -1;
  uint8_t m_byWindow[kWindowCapacity] = {};
  int32_t m_liWindowCount = 0;
  int32_t m_liFramesSinceSync = 0;
  int32_t m_liFrameType = FRAME_TYPE_UNKNOWN;
  int32_t m_liAcceptedType;
};

}  // namespace com_veltrane_zentr_parser
