// A worker thread that runs its Run step every wait period (or once) until
// asked to stop. Stopping is cooperative, at the end of a step.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class CQZRWorkerThread5 {
 public:
  CQZRWorkerThread5() = default;
  virtual ~CQZRWorkerThread5();
  CQZRWorkerThread5(const CQZRWorkerThread5&) = delete;
  CQZRWorkerThread5& operator=(const CQZRWorkerThread5&) = delete;

  virtual void Run() = 0;
  virtual bool OnThreadStart() { return true; }
  virtual void OnThreadEnd() {}

  bool Start(bool runOnce);
  void RequestStop();
  // Waits for the thread to end; true when it did within the time.
  bool Join(uint32_t milliseconds = 0xFFFFFFFF);
  bool IsFinished() const { return m_bFinished; }

 protected:
  int32_t m_liWaitPeriod = 10;

 private:
  void ThreadRoutine();

  std::atomic<bool> m_bStopRequested{false};
  bool m_bRunOnce = false;
  std::atomic<bool> m_bFinished{false};
  std::thread m_Thread;
  std::mutex m_Lock;
  std::condition_variable m_Wake;
};
