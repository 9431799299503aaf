// A program of the sanitizer builds that loses, on purpose, one thing of its
// own that it took from a system library, on the road a leak entry of the
// sanitizer passes names for that library's own losses; its leak check at
// exit must report it. Its one argument names the road:
//   glib-string   a string GLib builds and hands its caller (g_strconcat)
//   zlib-stream   an inflate stream never ended
//   xcb-error     the error XCB hands back for a window that is gone (the
//                 render engine's check of its window)
//   font-pattern  a fontconfig pattern and its match (the PDF font pairs')
// Each loss happens in a function named Planted..., which the report's
// stack names where the process unwinds fully.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Kept where the compiler cannot see that nothing reads it again, and
// cleared by the caller, so that the allocation is lost, not optimised out.
void* volatile held = nullptr;

__attribute__((noinline)) void PlantedGlibString() { held = g_strconcat("planted", " ", "string", nullptr); }

// A raw deflate block of "planted" (stored) inflated, and the stream never
// ended: zlib's state and window stay allocated once the stream goes.
__attribute__((noinline)) bool PlantedZlibStream() {
  unsigned char block[] = {0x01, 0x07, 0x00, 0xF8, 0xFF, 'p', 'l', 'a', 'n', 't', 'e', 'd'};
  unsigned char out[16] = {};
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = block;
  stream.avail_in = sizeof block;
  stream.next_out = out;
  stream.avail_out = sizeof out;
  return inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END && std::memcmp(out, "planted", 7) == 0;
}

// The render engine's check of its window, of one that is gone: the error
// XCB hands back is lost.
__attribute__((noinline)) bool PlantedXcbError() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  xcb_connection_t* connection = XGetXCBConnection(display);
  const xcb_window_t gone = xcb_generate_id(connection);
  held = xcb_request_check(connection, xcb_change_window_attributes_checked(connection, gone, 0, nullptr));
  XCloseDisplay(display);
  return held != nullptr;
}

__attribute__((noinline)) bool PlantedFontPattern() {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Liberation Sans"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  held = match;
  return match != nullptr;
}

bool Plant(const std::string& road) {
  if (road == "glib-string") {
    PlantedGlibString();
    return true;
  }
  if (road == "zlib-stream") return PlantedZlibStream();
  if (road == "xcb-error") return PlantedXcbError();
  if (road == "font-pattern") return PlantedFontPattern();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string road = argc > 1 ? argv[1] : "";
  // On a thread of its own, whose stack is gone by the leak check: no stale
  // copy of a pointer on it keeps what was lost reachable.
  bool planted = false;
  std::thread([&] { planted = Plant(road); }).join();
  if (!planted) {
    std::fprintf(stderr, "nothing planted on the road \"%s\"\n", road.c_str());
    return 2;
  }
  held = nullptr;
  std::puts("planted");
  return 0;
}
