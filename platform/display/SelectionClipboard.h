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
#include <string>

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
  // Opens (true) or closes the clipboard for the other programs of the
  // suite on the display: a lock on a file named after the display in the
  // user's runtime folder, which the system lets go of when a program ends
  // however it ends. Opening answers false while another program holds it.
  bool Hold(bool open);

  // GTK thread: lets go of the selection (the host stopping).
  void Release();

 private:
  // GTK thread.
  void Claim(std::shared_ptr<const Offer> offer);
  static void Serve(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer holder);
  static void Cleared(GtkClipboard*, gpointer holder);

  // The holder GTK serves the current offer from (GTK thread).
  void* current_ = nullptr;
  // The lock file, open from the first hold on (-1 before).
  int holdFile_ = -1;
  std::string holdDisplay_;
};

}  // namespace display
