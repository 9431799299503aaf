/*
 * One mutex guards both the queue and its closed flag, so no set can slip in once close() has
 * emptied it.
 */
#include "RenderEngine/RenderContext.h"

#include "RenderEngine/VideoTexture.h"

namespace qz {

void Render_context::enqueue_release(Gl_object_set& set) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!closed_) pending_.push_back(set);
  // Zeroed even when closed, so the caller cannot hand in the same names twice.
  set = Gl_object_set{};
}

void Render_context::release_pending() {
  std::lock_guard<std::mutex> guard(lock_);
  for (Gl_object_set& set : pending_) Video_texture::delete_gl_objects(set);
  pending_.clear();
}

size_t Render_context::pending_count() {
  std::lock_guard<std::mutex> guard(lock_);
  return pending_.size();
}

void Render_context::close() {
  std::lock_guard<std::mutex> guard(lock_);
  closed_ = true;
  pending_.clear();
}

}  // namespace qz
