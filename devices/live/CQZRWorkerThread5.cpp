#include "devices/live/CQZRWorkerThread5.h"

#include <chrono>

CQZRWorkerThread5::~CQZRWorkerThread5() {
  RequestStop();
  if (m_Thread.joinable()) m_Thread.join();
}

bool CQZRWorkerThread5::Start(bool runOnce) {
  if (m_Thread.joinable()) return false;
  m_bRunOnce = runOnce;
  m_bStopRequested = false;
  m_bFinished = false;
  try {
    m_Thread = std::thread([this] { ThreadRoutine(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void CQZRWorkerThread5::RequestStop() {
  std::lock_guard guard(m_Lock);
  m_bStopRequested = true;
  m_Wake.notify_all();
}

bool CQZRWorkerThread5::Join(uint32_t milliseconds) {
  if (!m_Thread.joinable()) return true;
  if (milliseconds != 0xFFFFFFFF) {
    std::unique_lock lock(m_Lock);
    if (!m_Wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_bFinished.load(); }))
      return false;
  }
  m_Thread.join();
  return true;
}

void CQZRWorkerThread5::ThreadRoutine() {
  if (OnThreadStart()) {
    for (;;) {
      Run();
      if (m_bStopRequested) break;
      if (m_bRunOnce) {
        m_bStopRequested = true;
        break;
      }
      std::unique_lock lock(m_Lock);
      m_Wake.wait_for(lock, std::chrono::milliseconds(m_liWaitPeriod), [this] { return m_bStopRequested.load(); });
      if (m_bStopRequested) break;
    }
    OnThreadEnd();
  }
  std::lock_guard guard(m_Lock);
  m_bFinished = true;
  m_Wake.notify_all();
}
