// The host's one GTK thread, as the other parts of the host reach it
// (internal).
#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "win32/UserConstants.h"

namespace display {

// Queues work for the GTK thread, after everything queued before (never
// run at once, so the order of the work is the order of the calls,
// whichever thread makes them).
void RunOnGtk(std::function<void()> work);

// GTK thread: the GTK window showing a top-level window; null while none
// does.
GtkWindow* GtkWindowOf(HWND top);

// Starts an exchange on the GTK thread that answers later (a selection
// request: `start` hands the promise to GTK's callback) and waits for its
// answer; nothing when none comes in time (a peer that does not answer,
// or the host stopping meanwhile) or the exchange failed (its callback set
// an exception).
template <typename T>
std::optional<T> AwaitGtk(std::function<void(std::shared_ptr<std::promise<T>>)> start,
                          std::chrono::milliseconds patience = std::chrono::seconds(3)) {
  auto promise = std::make_shared<std::promise<T>>();
  auto answer = promise->get_future();
  RunOnGtk([start = std::move(start), promise] { start(promise); });
  if (answer.wait_for(patience) != std::future_status::ready) return std::nullopt;
  try {
    return answer.get();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace display
