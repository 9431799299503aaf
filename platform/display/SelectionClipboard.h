// The clipboard over the X display's CLIPBOARD selection (internal).
//
// When the process closes its clipboard with new data, copies of it are
// offered as the selection: text as UTF-8 (and GTK's other text targets),
// CF_DIB or CF_BITMAP as a picture (PNG first), registered formats under
// their names as raw bytes. While another client holds the selection,
// reads are answered from it, converted back (text to CRLF lines in
// CF_UNICODETEXT or the ANSI CF_TEXT, pictures to a 24-bit CF_DIB or a
// CF_BITMAP). What is offered is a snapshot, served on the GTK thread, so
// a busy window thread never keeps another program waiting.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>

#include "win32/UserConstants.h"

namespace display {

class SelectionClipboard {
 public:
  struct Offer;

  // Any thread.
  void Publish(const std::map<UINT, HANDLE>& data);
  // Asks the X server, whose word is the latest (our GTK thread may not
  // have heard yet that another client took the selection).
  bool Elsewhere();
  BOOL Offers(UINT format);
  HANDLE Fetch(UINT format);

  // GTK thread: lets go of the selection (the host stopping).
  void Release();

 private:
  // GTK thread.
  void Claim(std::shared_ptr<const Offer> offer);
  static void Serve(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer holder);
  static void Cleared(GtkClipboard*, gpointer holder);

  // The holder GTK serves the current offer from (GTK thread).
  void* current_ = nullptr;
};

}  // namespace display
