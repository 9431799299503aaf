// Another suite process for the display tests, on the display DISPLAY
// names. What it does is its first argument:
//   window CAPTION  shows a window with that caption;
//   copy TEXT       puts the text on the clipboard;
//   echo-picture    puts the clipboard's CF_DIB back on it as its own;
//   hold            opens the clipboard and keeps it open;
// each then says "ready" and runs its messages until it is killed;
//   paste           writes the clipboard's text (line ends as \r and \n)
//                   and ends;
//   single CAPTION  starts as one instance: ends saying "second" when it
//                   finds the window, else shows it and says "first";
//   leave CAPTION   shows a window and ends with the host still running;
//   drag-file PATH  another program, not of the suite: a plain GTK window
//                   at (600, 400) from which the file can be dragged (it
//                   says "ready" and runs until it is killed).
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>

#include "display/DisplayHost.h"
#include "win32/PlainWindowClass.h"
#include "win32/User.h"
#include "win32/Utf.h"

namespace {

void ShowWindowCalled(const std::u16string& caption) {
  win32::RegisterPlainWindowClass(u"FocuslinePeer", DefWindowProc);
  HWND hwnd = CreateWindowEx(0, u"FocuslinePeer", caption.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             600, 400, 300, 200, nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(hwnd);
}

void Put(UINT format, HANDLE data) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardData(format, data);
  CloseClipboard();
}

HANDLE CopyOfClipboard(UINT format) {
  OpenClipboard(nullptr);
  const std::vector<BYTE> bytes = win32::GlobalBytes(GetClipboardData(format));
  CloseClipboard();
  return win32::GlobalCopy(bytes.data(), bytes.size());
}

void WritePastedText() {
  OpenClipboard(nullptr);
  std::string text = win32::ToUtf8(win32::TextOfGlobal(GetClipboardData(CF_UNICODETEXT)));
  CloseClipboard();
  for (char c : text) std::fputs(c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c).c_str(), stdout);
  std::puts("");
}

void GiveFileToDrop(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer uri) {
  gchar* uris[] = {static_cast<gchar*>(uri), nullptr};
  gtk_selection_data_set_uris(data, uris);
}

void GiveTextToDrop(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer text) {
  gtk_selection_data_set_text(data, static_cast<const gchar*>(text), -1);
}

// A window at (600, 400) from which the user drags a file (as a list of
// one) or a text.
int OfferToDrag(bool file, const char* value) {
  if (!gtk_init_check(nullptr, nullptr)) return 2;
  gchar* offered = file ? g_filename_to_uri(value, nullptr, nullptr) : g_strdup(value);
  if (!offered) return 2;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 150);
  gtk_window_move(GTK_WINDOW(window), 600, 400);
  static GtkTargetEntry fileList{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(window, GDK_BUTTON1_MASK, file ? &fileList : nullptr, file ? 1 : 0, GDK_ACTION_COPY);
  if (!file) gtk_drag_source_add_text_targets(window);
  g_signal_connect(window, "drag-data-get", G_CALLBACK(file ? GiveFileToDrop : GiveTextToDrop), offered);
  gtk_widget_show_all(window);
  gdk_display_sync(gdk_display_get_default());
  std::puts("ready");
  std::fflush(stdout);
  gtk_main();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "drag-file") return OfferToDrag(true, argv[2]);
  if (argc > 2 && std::string(argv[1]) == "drag-text") return OfferToDrag(false, argv[2]);
  if (argc < 2 || !display::StartDisplayHost().empty()) return 2;
  const std::string command = argv[1];
  const std::u16string argument = argc > 2 ? win32::FromUtf8(argv[2]) : std::u16string();
  if (command == "paste") {
    WritePastedText();
    display::StopDisplayHost();
    return 0;
  }
  if (command == "single") {
    if (FindWindow(u"FocuslinePeer", argument.c_str())) {
      std::puts("second");
      display::StopDisplayHost();
      return 0;
    }
    // The rest of a start-up, during which a second start looks too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ShowWindowCalled(argument);
    std::puts("first");
  }
  if (command == "window" || command == "leave") ShowWindowCalled(argument);
  if (command == "leave") return 0;
  if (command == "copy") Put(CF_UNICODETEXT, win32::GlobalText(argument));
  if (command == "echo-picture") Put(CF_DIB, CopyOfClipboard(CF_DIB));
  if (command == "hold" && !OpenClipboard(nullptr)) return 3;
  std::puts("ready");
  std::fflush(stdout);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  return 0;
}
