/*
 * Cuts a byte stream into checked frames. PutByte collects bytes in a window; while unsynchronised
 * it tests the window's front for a frame, and the first match fixes the type and length used from
 * then on. Each later frame goes to processFrame, or to processSyncLost when its check fails,
 * which returns to the search.
 */
#include "devices/live/ZentrFrame.h"

#include <cstring>

namespace com_veltrane_zentr_parser {

namespace {

// The sum is taken modulo 256: 0x10, 0x20, 0x30 and 0xA0 add up to 0x100, which counts as zero.
bool SumsToZero(const uint8_t* bytes, int32_t length) {
  uint8_t sum = 0;
  for (int32_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum == 0;
}

}  // namespace

bool ZentrFrame::IsZentrFrame(const uint8_t* bytes, int32_t count) {
  return count >= 7 && bytes[0] == 0x00 && SumsToZero(bytes, 7);
}

bool ZentrFrame::IsOskrFrame(const uint8_t* bytes, int32_t count) {
  return count >= 11 && bytes[0] == 0x80 && SumsToZero(bytes, 11);
}

bool ZentrFrame::IsGoodFrame() const {
  return m_liFrameType == FRAME_TYPE_ZENTR ? IsZentrFrame(m_byWindow, m_liWindowCount)
                                           : IsOskrFrame(m_byWindow, m_liWindowCount);
}

void ZentrFrame::PutByte(uint8_t byte) {
  if (m_bBacklogTrace) {
    if (m_liBacklogCount == kBacklogSize) {
      std::memmove(m_byBacklog, m_byBacklog + 1, kBacklogSize - 1);
      --m_liBacklogCount;
    }
    m_byBacklog[m_liBacklogCount++] = byte;
  }
  // Only the search slides the window. Once synchronised, processFrame makes the room.
  if (!m_bSynchronised && m_liWindowCount == kWindowCapacity) {
    std::memmove(m_byWindow, m_byWindow + 1, kWindowCapacity - 1);
    --m_liWindowCount;
  }
  m_byWindow[m_liWindowCount++] = byte;
  if (m_bSynchronised) {
    // The window can hold more than one frame just after the search: 16 bytes less a 7-byte frame
    // leave 9, the next byte makes 10, and taking a frame leaves 3.
    if (m_liWindowCount < m_liFrameLength) return;
    if (IsGoodFrame())
      processFrame();
    else
      processSyncLost();
    return;
  }
  const bool zentr = m_liAcceptedType != FRAME_TYPE_OSKR_EEG && IsZentrFrame(m_byWindow, m_liWindowCount);
  const bool oskr = m_liAcceptedType != FRAME_TYPE_ZENTR && IsOskrFrame(m_byWindow, m_liWindowCount);
  // A window that passes both checks (or neither) says nothing yet.
  if (zentr == oskr) return;
  m_liFrameType = zentr ? FRAME_TYPE_ZENTR : FRAME_TYPE_OSKR_EEG;
  m_liFrameLength = zentr ? 7 : 11;
  processSyncFound();
  processFrame();
}

// Removes the frame from the window, so an override must read Window() first and then call this
// one; otherwise the window would keep growing past its capacity.
void ZentrFrame::processFrame() {
  m_Trace.Trace(3, m_liFrameType == FRAME_TYPE_ZENTR ? "processFrame() --- FRAME_TYPE_ZENTR\n"
                                                     : "processFrame() --- FRAME_TYPE_OSKR_EEG\n");
  m_liWindowCount -= m_liFrameLength;
  std::memmove(m_byWindow, m_byWindow + m_liFrameLength, static_cast<size_t>(m_liWindowCount));
  ++m_liFramesSinceSync;
}

void ZentrFrame::processSyncFound() {
  m_Trace.Trace(3, "processSyncFound()\n");
  m_bSynchronised = true;
}

void ZentrFrame::processSyncLost() {
  m_Trace.Trace(1, "processSyncLost()\n");
  if (m_bBacklogTrace) DumpBacklog();
  // Drops the bad frame whole, so the search starts with the next byte. Type and length keep their
  // old values until a new match.
  m_liWindowCount = 0;
  m_bSynchronised = false;
  m_liFramesSinceSync = 0;
}

void ZentrFrame::DumpBacklog() {
  m_Trace.Write(1, "--------------- backlog history --- BELOW -----------\n\n");
  m_Trace.Write(1, "\nSOH   RAW-BVP     RR-DATA     IDX   CHKSUM\n");
  m_Trace.Write(1, "1     2     3     4     5     6     7\n");
  // The length is -1 before the first synchronisation, so it cannot be used for the line breaks
  // then.
  const int32_t length = m_liFrameLength > 0 ? m_liFrameLength : 7;
  for (int32_t i = 0; i < m_liBacklogCount; ++i) {
    if (m_liBacklogCount - i == 7) {
      m_Trace.Write(1, "--------------- backlog history --- ABOVE -----------\n");
      m_Trace.Write(1, "processSyncLost()\n");
      m_Trace.Write(1, "--------------- last packet received --- BELOW ------\n");
    }
    m_Trace.Write(1, "0x%02X, ", m_byBacklog[i]);
    if ((i + 1) % length == 0) m_Trace.Write(1, "\n");
  }
  m_Trace.Write(1, "--------------- last packet received --- ABOVE ------\n");
  m_Trace.Write(1, "--------------- Scrolling last packet until valid ---\n");
  // Emptied so that the next dump shows only bytes received after this one.
  m_liBacklogCount = 0;
}

}  // namespace com_veltrane_zentr_parser
