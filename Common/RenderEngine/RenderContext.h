// What a driver hands every layer it draws: the queue through which GL
// objects given up on any thread are deleted on the render thread, the only
// thread where the context is current. A layer may outlive its driver: once
// the driver's context is gone the queue is closed and takes nothing, since
// the objects went with the context.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "RenderEngine/GlObjectSet.h"

namespace qz {

class Driver;

class Render_context : public std::enable_shared_from_this<Render_context> {
 public:
  explicit Render_context(Driver* driver) : driver_(driver) {}

  Driver* driver() const { return driver_; }
  // Queues a copy of the set and zeroes the caller's names. Any thread.
  void enqueue_release(Gl_object_set& set);
  // Deletes every queued set's objects. Render thread only.
  void release_pending();
  size_t pending_count();
  // The context is gone (render thread, as it ends).
  void close();

 private:
  Driver* driver_;
  bool closed_ = false;
  std::mutex lock_;
  std::vector<Gl_object_set> pending_;
};

}  // namespace qz
