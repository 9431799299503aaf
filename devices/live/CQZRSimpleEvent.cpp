#include "devices/live/CQZRSimpleEvent.h"

#include "win32/KernelObject.h"
#include "win32/Sync.h"
#include "win32/Wait.h"

bool CQZRSimpleEvent::Create(bool manualReset, bool initiallySignalled) {
  if (!Close()) return false;
  m_hEvent = CreateEvent(nullptr, manualReset, initiallySignalled, nullptr);
  return m_hEvent != nullptr;
}

bool CQZRSimpleEvent::Set() {
  if (!m_hEvent) m_hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  return m_hEvent && SetEvent(m_hEvent);
}

bool CQZRSimpleEvent::Reset() { return m_hEvent && ResetEvent(m_hEvent); }

bool CQZRSimpleEvent::Close() {
  if (!m_hEvent) return true;
  const bool closed = CloseHandle(m_hEvent);
  m_hEvent = nullptr;
  return closed;
}

DWORD CQZRSimpleEvent::Wait(DWORD milliseconds) const {
  return m_hEvent ? WaitForSingleObject(m_hEvent, milliseconds) : WAIT_FAILED;
}
