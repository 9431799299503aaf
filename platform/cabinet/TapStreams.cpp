/*
 * Wraps an inner GIO stream in a GObject stream class, one for output and one for input, and calls
 * a std::function as bytes pass through. A write goes to the inner stream first and the tap then
 * sees what was accepted; a read goes the same way, and its tap gets the inner stream's new
 * position. The inner stream alone holds the position, so tell and seek are answered by it and it
 * must implement GSeekable. An output tap also remembers that a seek was asked for, which silences
 * its function, and that a write failed.
 */
#include "cabinet/TapStreams.h"

#include <utility>

namespace {

// --- output -----------------------------------------------------------------

struct CabinetOutputTap {
  // Must stay the first member: GObject and AsOutputTap treat a pointer to this struct as a
  // pointer to its parent.
  GOutputStream parent;
  GOutputStream* inner;
  // Held by pointer because GObject hands out zeroed memory and runs no C++ constructor;
  // NewOutputTap creates the function and OutputTapFinalize deletes it.
  cabinet::WriteTap* tap;
  bool seeked;
  bool failed;
};
struct CabinetOutputTapClass {
  GOutputStreamClass parent;
};

// Declared ahead because the type macro below names it before its body appears.
void cabinet_output_tap_seekable_init(GSeekableIface* iface);

G_DEFINE_TYPE_WITH_CODE(CabinetOutputTap, cabinet_output_tap, G_TYPE_OUTPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_SEEKABLE, cabinet_output_tap_seekable_init))

CabinetOutputTap* AsOutputTap(gpointer stream) { return reinterpret_cast<CabinetOutputTap*>(stream); }

gssize OutputTapWrite(GOutputStream* stream, const void* buffer, gsize count, GCancellable* cancellable,
                      GError** error) {
  CabinetOutputTap* self = AsOutputTap(stream);
  const gssize written = g_output_stream_write(self->inner, buffer, count, cancellable, error);
  if (written < 0) self->failed = true;
  // Only the accepted bytes are shown: if 4096 are offered and 1000 written, the tap gets 1000 and
  // the caller offers the rest again, so nothing is seen twice. An empty function is skipped,
  // since calling one throws.
  if (written > 0 && !self->seeked && *self->tap)
    (*self->tap)(static_cast<const uint8_t*>(buffer), static_cast<size_t>(written));
  return written;
}

gboolean OutputTapFlush(GOutputStream* stream, GCancellable* cancellable, GError** error) {
  return g_output_stream_flush(AsOutputTap(stream)->inner, cancellable, error);
}

gboolean OutputTapClose(GOutputStream* stream, GCancellable* cancellable, GError** error) {
  return g_output_stream_close(AsOutputTap(stream)->inner, cancellable, error);
}

// The inner stream is released here and not in dispose, because GOutputStream closes itself while
// being disposed and that close still needs it.
void OutputTapFinalize(GObject* object) {
  CabinetOutputTap* self = AsOutputTap(object);
  g_object_unref(self->inner);
  delete self->tap;
  G_OBJECT_CLASS(cabinet_output_tap_parent_class)->finalize(object);
}

void cabinet_output_tap_class_init(CabinetOutputTapClass* klass) {
  G_OUTPUT_STREAM_CLASS(klass)->write_fn = OutputTapWrite;
  G_OUTPUT_STREAM_CLASS(klass)->flush = OutputTapFlush;
  G_OUTPUT_STREAM_CLASS(klass)->close_fn = OutputTapClose;
  G_OBJECT_CLASS(klass)->finalize = OutputTapFinalize;
}

void cabinet_output_tap_init(CabinetOutputTap*) {}

goffset OutputTapTell(GSeekable* seekable) { return g_seekable_tell(G_SEEKABLE(AsOutputTap(seekable)->inner)); }
gboolean OutputTapCanSeek(GSeekable*) { return TRUE; }
gboolean OutputTapSeek(GSeekable* seekable, goffset offset, GSeekType type, GCancellable* cancellable,
                       GError** error) {
  CabinetOutputTap* self = AsOutputTap(seekable);
  // Set before the seek is tried, so the tap stays silent from here on even when the seek fails.
  self->seeked = true;
  return g_seekable_seek(G_SEEKABLE(self->inner), offset, type, cancellable, error);
}
gboolean CannotTruncate(GSeekable*) { return FALSE; }
gboolean RefuseTruncate(GSeekable*, goffset, GCancellable*, GError** error) {
  // GIO callers expect the error to be filled in whenever FALSE is returned.
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "truncation is not supported");
  return FALSE;
}

void cabinet_output_tap_seekable_init(GSeekableIface* iface) {
  iface->tell = OutputTapTell;
  iface->can_seek = OutputTapCanSeek;
  iface->seek = OutputTapSeek;
  iface->can_truncate = CannotTruncate;
  iface->truncate_fn = RefuseTruncate;
}

// --- input ------------------------------------------------------------------

struct CabinetInputTap {
  GInputStream parent;
  GInputStream* inner;
  cabinet::ReadTap* tap;
};
struct CabinetInputTapClass {
  GInputStreamClass parent;
};

void cabinet_input_tap_seekable_init(GSeekableIface* iface);

G_DEFINE_TYPE_WITH_CODE(CabinetInputTap, cabinet_input_tap, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_SEEKABLE, cabinet_input_tap_seekable_init))

CabinetInputTap* AsInputTap(gpointer stream) { return reinterpret_cast<CabinetInputTap*>(stream); }

gssize InputTapRead(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable, GError** error) {
  CabinetInputTap* self = AsInputTap(stream);
  const gssize read = g_input_stream_read(self->inner, buffer, count, cancellable, error);
  // Reports a position, not a count of bytes read: after a seek to 100, a read of 50 reports 150,
  // and a seek back makes the number fall. End of stream and errors report nothing.
  if (read > 0 && *self->tap) (*self->tap)(static_cast<uint64_t>(g_seekable_tell(G_SEEKABLE(self->inner))));
  return read;
}

gboolean InputTapClose(GInputStream* stream, GCancellable* cancellable, GError** error) {
  return g_input_stream_close(AsInputTap(stream)->inner, cancellable, error);
}

void InputTapFinalize(GObject* object) {
  CabinetInputTap* self = AsInputTap(object);
  g_object_unref(self->inner);
  delete self->tap;
  G_OBJECT_CLASS(cabinet_input_tap_parent_class)->finalize(object);
}

void cabinet_input_tap_class_init(CabinetInputTapClass* klass) {
  G_INPUT_STREAM_CLASS(klass)->read_fn = InputTapRead;
  G_INPUT_STREAM_CLASS(klass)->close_fn = InputTapClose;
  G_OBJECT_CLASS(klass)->finalize = InputTapFinalize;
}

void cabinet_input_tap_init(CabinetInputTap*) {}

goffset InputTapTell(GSeekable* seekable) { return g_seekable_tell(G_SEEKABLE(AsInputTap(seekable)->inner)); }
gboolean InputTapCanSeek(GSeekable*) { return TRUE; }
gboolean InputTapSeek(GSeekable* seekable, goffset offset, GSeekType type, GCancellable* cancellable,
                      GError** error) {
  return g_seekable_seek(G_SEEKABLE(AsInputTap(seekable)->inner), offset, type, cancellable, error);
}

void cabinet_input_tap_seekable_init(GSeekableIface* iface) {
  iface->tell = InputTapTell;
  iface->can_seek = InputTapCanSeek;
  iface->seek = InputTapSeek;
  iface->can_truncate = CannotTruncate;
  iface->truncate_fn = RefuseTruncate;
}

}  // namespace

namespace cabinet {

// No reference is added to inner, so the caller gives its own away and must not release it.
GOutputStream* NewOutputTap(GOutputStream* inner, WriteTap tap) {
  auto* self = AsOutputTap(g_object_new(cabinet_output_tap_get_type(), nullptr));
  self->inner = inner;
  self->tap = new WriteTap(std::move(tap));
  self->seeked = false;
  self->failed = false;
  return G_OUTPUT_STREAM(self);
}

// The cast is unchecked, so the stream must come from NewOutputTap and still be referenced. Only
// failed writes set the flag; a failed flush or close shows in its own result.
bool OutputTapFailed(GOutputStream* tap) { return AsOutputTap(tap)->failed; }

GInputStream* NewInputTap(GInputStream* inner, ReadTap tap) {
  auto* self = AsInputTap(g_object_new(cabinet_input_tap_get_type(), nullptr));
  self->inner = inner;
  self->tap = new ReadTap(std::move(tap));
  return G_INPUT_STREAM(self);
}

}  // namespace cabinet
