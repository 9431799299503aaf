// One unnamed event handle, closed with its owner.
#pragma once

#include "win32/WinTypes.h"

class CQZRSimpleEvent {
 public:
  CQZRSimpleEvent() = default;
  ~CQZRSimpleEvent() { Close(); }
  CQZRSimpleEvent(const CQZRSimpleEvent&) = delete;
  CQZRSimpleEvent& operator=(const CQZRSimpleEvent&) = delete;

  // Closes any handle held (failing when that fails) and creates a new one.
  bool Create(bool manualReset, bool initiallySignalled);
  bool Set();
  bool Reset();
  bool Close();
  DWORD Wait(DWORD milliseconds) const;
  HANDLE Handle() const { return m_hEvent; }

 private:
  HANDLE m_hEvent = nullptr;
};
