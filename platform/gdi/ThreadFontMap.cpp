#include "gdi/ThreadFontMap.h"

#include <pango/pangocairo.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "gdi/FontConfiguration.h"

namespace gdi {

// The end of a font map, told by the map's own data: GObject frees an
// object's data last, after the map's classes have freed what they keep.
// Shared with the map, so that a map that ends after its thread stopped
// waiting still has where to say so.
class ThreadFontMap::End {
 public:
  static void Watch(PangoFontMap* map, const std::shared_ptr<End>& end) {
    g_object_set_data_full(G_OBJECT(map), "gdi-thread-font-map-end", new std::shared_ptr<End>(end), &Ended);
  }

  // Pango's threads take milliseconds; the bound only keeps a thread whose
  // map some layout still holds (which the leak check then reports) from
  // waiting for ever.
  void Await() {
    std::unique_lock lock(mutex_);
    ended_changed_.wait_for(lock, std::chrono::seconds(10), [this] { return ended_; });
  }

 private:
  static void Ended(gpointer data) {
    auto* end = static_cast<std::shared_ptr<End>*>(data);
    {
      std::lock_guard lock((*end)->mutex_);
      (*end)->ended_ = true;
    }
    (*end)->ended_changed_.notify_all();
    delete end;
  }

  std::mutex mutex_;
  std::condition_variable ended_changed_;
  bool ended_ = false;
};

ThreadFontMap& ThreadFontMap::Current() {
  thread_local ThreadFontMap map;
  return map;
}

ThreadFontMap::ThreadFontMap() : end_(std::make_shared<End>()) {
  LoadFontConfiguration();
  map_ = pango_cairo_font_map_new();
  End::Watch(map_, end_);
}

ThreadFontMap::~ThreadFontMap() {
  for (PangoContext* context : contexts_)
    if (context) g_object_unref(context);
  g_object_unref(map_);
  end_->Await();
}

PangoContext* ThreadFontMap::Context(bool antialias) {
  PangoContext*& context = contexts_[antialias ? 1 : 0];
  if (context) return context;
  context = pango_font_map_create_context(map_);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options, antialias ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(context, 96);
  return context;
}

}  // namespace gdi
