// Helpers of the live control tests: a private registry, a thread that
// collects the messages posted to it, and a way to wait for a condition.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "com/Activation.h"
#include "devices/live/IQZRLive.h"
#include "devices/live/tests/TestSupport.h"
#include "win32/Message.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Thread.h"

namespace live_test {

// Points the registry at a fresh folder for the test's lifetime.
class RegistryScope {
 public:
  RegistryScope() {
    if (const char* old = std::getenv("AURELON_REGISTRY_DIR")) old_ = old;
    setenv("AURELON_REGISTRY_DIR", dir_.Path().c_str(), 1);
  }
  ~RegistryScope() {
    if (old_)
      setenv("AURELON_REGISTRY_DIR", old_->c_str(), 1);
    else
      unsetenv("AURELON_REGISTRY_DIR");
  }

 private:
  TempDir dir_;
  std::optional<std::string> old_;
};

// Calls one of the control library's exports (DllRegisterServer, ...).
inline HRESULT CallServerExport(const char* name) {
  HMODULE module = LoadLibrary(win32::WindowsPath(AURELON_QZRLIVE_LIBRARY).c_str());
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  const auto function = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : CO_E_ERRORINDLL;
  FreeLibrary(module);
  return hr;
}

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A thread with a message queue that keeps every message posted to it.
class MessageThread {
 public:
  MessageThread() {
    thread_ = std::thread([this] { Loop(); });
    std::unique_lock lock(lock_);
    changed_.wait(lock, [this] { return id_ != 0; });
  }
  ~MessageThread() { Stop(); }

  DWORD Id() const { return id_; }
  void Stop() {
    if (!thread_.joinable()) return;
    PostThreadMessage(id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  std::vector<Posted> Of(UINT message) const {
    std::lock_guard guard(lock_);
    std::vector<Posted> found;
    for (const Posted& p : posted_)
      if (p.message == message) found.push_back(p);
    return found;
  }
  // Waits until the messages of one number satisfy `done`.
  bool WaitFor(UINT message, const std::function<bool(const std::vector<Posted>&)>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30)) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (done(Of(message))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done(Of(message));
  }

 private:
  void Loop() {
    MSG msg{};
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    {
      std::lock_guard guard(lock_);
      id_ = GetCurrentThreadId();
    }
    changed_.notify_all();
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
      std::lock_guard guard(lock_);
      posted_.push_back({msg.message, msg.wParam, msg.lParam});
    }
  }

  std::thread thread_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  DWORD id_ = 0;
  std::vector<Posted> posted_;
};

// Polls a condition (on real time) until it holds or the limit passes.
inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

inline std::vector<int32_t> WParams(const std::vector<Posted>& posted) {
  std::vector<int32_t> values;
  for (const Posted& p : posted) values.push_back(static_cast<int32_t>(static_cast<uint32_t>(p.wParam)));
  return values;
}

}  // namespace live_test
