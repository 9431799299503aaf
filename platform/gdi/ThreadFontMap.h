// The calling thread's Pango font map and the contexts text is laid out in
// (Pango objects are not shared between threads). Pango matches and sorts
// fonts for a map on threads of its own, each holding the map until its
// answer is in, and one may still be at work when the text that asked for it
// is drawn and the thread that drew it ends. So a thread's end waits for its
// map's end, and with it for the fontconfig patterns the map keeps: a thread
// that ends (the main one too, at exit) leaves nothing of Pango's behind.
#pragma once

#include <memory>

using PangoContext = struct _PangoContext;
using PangoFontMap = struct _PangoFontMap;

namespace gdi {

class ThreadFontMap {
 public:
  // The calling thread's map, made at its first call. Whatever keeps Pango
  // objects of the thread in a thread-local of its own calls this before it
  // makes that thread-local, so that the map outlives it.
  static ThreadFontMap& Current();

  ThreadFontMap();
  ~ThreadFontMap();
  ThreadFontMap(const ThreadFontMap&) = delete;
  ThreadFontMap& operator=(const ThreadFontMap&) = delete;

  // The context of the map, with or without antialiasing, made at its first
  // call: hinted fully without, slightly with; 96 pixels to the inch.
  PangoContext* Context(bool antialias);

 private:
  class End;

  PangoFontMap* map_;
  std::shared_ptr<End> end_;
  PangoContext* contexts_[2] = {nullptr, nullptr};
};

}  // namespace gdi
