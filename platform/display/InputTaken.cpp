// The wait for X input to be handled by a window's thread.
//
// Input reaches a window's thread along one road: the X server sends its
// events to the host's connection, GTK hands each to the host's handlers
// on the GTK thread, they post it as device input to the window's queue,
// and the window's thread takes it there once its posted messages are
// gone. A mark sent down the same road comes after everything before it.
#include <gtk/gtk.h>

#include <future>
#include <memory>

#include "DisplayHost.h"
#include "GtkThread.h"
#include "win32/DisplayHooks.h"

namespace display {
namespace {

struct Mark {
  HWND top;
  std::shared_ptr<std::promise<bool>> taken;
};

// GTK thread, once GTK has handled every event it had: the mark goes to the
// window's queue behind the input those events posted.
gboolean PostMark(gpointer data) {
  const Mark& mark = *static_cast<Mark*>(data);
  win32::DeviceInput input;
  input.event = win32::DeviceEvent::Reached;
  input.top = mark.top;
  input.reached = [taken = mark.taken] { taken->set_value(true); };
  if (!win32::PostDeviceInput(std::move(input))) mark.taken->set_value(false);
  return G_SOURCE_REMOVE;
}

void DeleteMark(gpointer data) { delete static_cast<Mark*>(data); }

}  // namespace

bool AwaitInputTaken(HWND top, std::chrono::milliseconds patience) {
  if (!DisplayHostRunning()) return false;
  auto taken = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = taken->get_future();
  RunOnGtk([top, taken] {
    // The reply of the round trip comes behind every event the server sent
    // before it, so those are all read; an idle of low priority runs once
    // GTK has dispatched them.
    gdk_display_sync(gdk_display_get_default());
    g_idle_add_full(G_PRIORITY_LOW, PostMark, new Mark{top, taken}, DeleteMark);
  });
  if (answer.wait_for(patience) != std::future_status::ready) return false;
  try {
    if (!answer.get()) return false;
  } catch (const std::future_error&) {
    return false;  // the queue ended with the mark in it
  }
  // What the handling showed (a list dropped down, a window opened) is on
  // the server too, for the input after.
  FlushDisplay();
  return true;
}

}  // namespace display
