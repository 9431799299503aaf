#include "SelectionClipboard.h"

#include <fcntl.h>
#include <gdk/gdkx.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ClipboardImage.h"
#include "GtkThread.h"
#include "win32/CodePage.h"
#include "win32/UserClipboard.h"
#include "win32/Utf.h"

namespace display {

struct SelectionClipboard::Offer {
  // UTF-8 with LF line ends.
  std::optional<std::string> text;
  // A packed DIB; empty for no picture.
  std::vector<BYTE> dib;
  // Registered formats: the target named after the format, and its bytes.
  std::vector<std::pair<std::string, std::vector<BYTE>>> own;
};

namespace {

// What GTK asks for, by the info number of the offered targets.
enum TargetKind : guint { kText = 1, kPicture = 2, kFirstOwn = 16 };

struct Holder {
  SelectionClipboard* clipboard;
  std::shared_ptr<const SelectionClipboard::Offer> offer;
};

GtkClipboard* TheSelection() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// X text has LF line ends, Windows text CRLF.
std::string ToSelectionText(std::u16string_view text) { return Replaced(win32::ToUtf8(text), "\r\n", "\n"); }
std::u16string FromSelectionText(const std::string& text) {
  return win32::FromUtf8(Replaced(Replaced(text, "\r\n", "\n"), "\n", "\r\n"));
}

std::string FormatName(UINT format) {
  char16_t name[256] = {};
  const int length = GetClipboardFormatName(format, name, 256);
  return length > 0 ? win32::ToUtf8(std::u16string_view(name, length)) : std::string();
}

std::optional<std::string> ClipboardTextOf(const std::map<UINT, HANDLE>& data) {
  if (const auto unicode = data.find(CF_UNICODETEXT); unicode != data.end())
    return ToSelectionText(win32::TextOfGlobal(unicode->second));
  const auto ansi = data.find(CF_TEXT);
  if (ansi == data.end()) return std::nullopt;
  const std::vector<BYTE> bytes = win32::GlobalBytes(ansi->second);
  const std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
  return ToSelectionText(win32::FromCodePage(text, CP_ACP));
}

std::vector<BYTE> PictureOf(const std::map<UINT, HANDLE>& data) {
  if (const auto dib = data.find(CF_DIB); dib != data.end()) return win32::GlobalBytes(dib->second);
  const auto bitmap = data.find(CF_BITMAP);
  return bitmap == data.end() ? std::vector<BYTE>() : DibOfBitmap(static_cast<HBITMAP>(bitmap->second));
}

bool IsText(UINT format) { return format == CF_UNICODETEXT || format == CF_TEXT; }
bool IsPicture(UINT format) { return format == CF_DIB || format == CF_BITMAP; }

HANDLE TextHandle(UINT format, const std::string& selectionText) {
  const std::u16string text = FromSelectionText(selectionText);
  if (format == CF_UNICODETEXT) return win32::GlobalText(text);
  const std::string ansi = win32::ToCodePage(text, CP_ACP);
  return win32::GlobalCopy(ansi.c_str(), ansi.size() + 1);
}

HANDLE PictureHandle(UINT format, const std::vector<BYTE>& dib) {
  if (dib.empty()) return nullptr;
  if (format == CF_BITMAP) return BitmapOfDib(dib);
  return win32::GlobalCopy(dib.data(), dib.size());
}

// How long a request waits for the program holding the selection to answer:
// a busy holder (a loaded machine, a slow build) can take seconds, and a
// paste that gives up early loses what the user copied.
constexpr std::chrono::seconds kOwnerPatience{10};

// One request to the selection's holder, answered on the GTK thread.
template <typename T>
using Answer = std::shared_ptr<std::promise<T>>;

template <typename T>
void Keep(gpointer answer, T value) {
  auto* held = static_cast<Answer<T>*>(answer);
  (*held)->set_value(std::move(value));
  delete held;
}

std::optional<std::string> RequestText() {
  auto text = AwaitGtk<std::optional<std::string>>([](Answer<std::optional<std::string>> answer) {
    gtk_clipboard_request_text(
        TheSelection(),
        [](GtkClipboard*, const gchar* text, gpointer held) {
          Keep(held, text ? std::optional<std::string>(text) : std::nullopt);
        },
        new Answer<std::optional<std::string>>(std::move(answer)));
  }, kOwnerPatience);
  return text ? *text : std::nullopt;
}

std::vector<BYTE> RequestPicture() {
  auto dib = AwaitGtk<std::vector<BYTE>>([](Answer<std::vector<BYTE>> answer) {
    gtk_clipboard_request_image(
        TheSelection(),
        [](GtkClipboard*, GdkPixbuf* picture, gpointer held) {
          Keep(held, picture ? DibOfPixbuf(picture) : std::vector<BYTE>());
        },
        new Answer<std::vector<BYTE>>(std::move(answer)));
  }, kOwnerPatience);
  return dib ? *dib : std::vector<BYTE>();
}

std::optional<std::vector<BYTE>> RequestBytes(const std::string& target) {
  auto bytes = AwaitGtk<std::optional<std::vector<BYTE>>>([target](Answer<std::optional<std::vector<BYTE>>> answer) {
    gtk_clipboard_request_contents(
        TheSelection(), gdk_atom_intern(target.c_str(), FALSE),
        [](GtkClipboard*, GtkSelectionData* selection, gpointer held) {
          const gint length = gtk_selection_data_get_length(selection);
          if (length < 0) return Keep(held, std::optional<std::vector<BYTE>>());
          const guchar* data = gtk_selection_data_get_data(selection);
          Keep(held, std::optional<std::vector<BYTE>>(std::vector<BYTE>(data, data + length)));
        },
        new Answer<std::optional<std::vector<BYTE>>>(std::move(answer)));
  }, kOwnerPatience);
  return bytes ? *bytes : std::nullopt;
}

// Whether the holder offers a format, from the targets it lists.
bool TargetsOffer(GdkAtom* targets, gint count, UINT format) {
  if (IsText(format)) return gtk_targets_include_text(targets, count);
  if (IsPicture(format)) return gtk_targets_include_image(targets, count, FALSE);
  const std::string name = FormatName(format);
  if (name.empty()) return false;
  const GdkAtom wanted = gdk_atom_intern(name.c_str(), FALSE);
  return std::find(targets, targets + count, wanted) != targets + count;
}

}  // namespace

void SelectionClipboard::Publish(const std::map<UINT, HANDLE>& data) {
  auto offer = std::make_shared<Offer>();
  offer->text = ClipboardTextOf(data);
  offer->dib = PictureOf(data);
  for (const auto& [format, handle] : data) {
    const std::string name = FormatName(format);
    if (!name.empty()) offer->own.emplace_back(name, win32::GlobalBytes(handle));
  }
  // Other programs see the data as soon as the clipboard is closed.
  AwaitGtk<bool>([this, offer](Answer<bool> claimed) {
    Claim(offer);
    claimed->set_value(true);
  });
}

void SelectionClipboard::Claim(std::shared_ptr<const Offer> offer) {
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  if (offer->text) gtk_target_list_add_text_targets(targets, kText);
  if (!offer->dib.empty()) gtk_target_list_add_image_targets(targets, kPicture, TRUE);
  for (size_t i = 0; i < offer->own.size(); ++i)
    gtk_target_list_add(targets, gdk_atom_intern(offer->own[i].first.c_str(), FALSE), 0,
                        kFirstOwn + static_cast<guint>(i));
  gint count = 0;
  GtkTargetEntry* table = gtk_target_table_new_from_list(targets, &count);
  gtk_target_list_unref(targets);
  if (count == 0) {
    // An emptied clipboard: nothing to offer, and nothing left of ours.
    Release();
    return;
  }
  auto* holder = new Holder{this, std::move(offer)};
  // Our former offer is cleared by this claim, not by another client.
  current_ = nullptr;
  if (gtk_clipboard_set_with_data(TheSelection(), table, count, Serve, Cleared, holder))
    current_ = holder;
  else
    delete holder;
  gtk_target_table_free(table, count);
}

void SelectionClipboard::Release() {
  if (current_) gtk_clipboard_clear(TheSelection());
  current_ = nullptr;
}

bool SelectionClipboard::Elsewhere() {
  const auto elsewhere = AwaitGtk<bool>([](Answer<bool> answer) {
    // A window of ours is known to GDK by its X id. Another client's may be
    // known too, as a foreign window, from a request it made (or one of a
    // former client whose ids the server gave again).
    GdkDisplay* display = gdk_display_get_default();
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    const Window owner = XGetSelectionOwner(xdisplay, gdk_x11_get_xatom_by_name_for_display(display, "CLIPBOARD"));
    GdkWindow* known = owner == None ? nullptr : gdk_x11_window_lookup_for_display(display, owner);
    answer->set_value(!known || gdk_window_get_window_type(known) == GDK_WINDOW_FOREIGN);
  });
  return elsewhere.value_or(false);
}

bool SelectionClipboard::Hold(bool open) {
  if (!open) return holdFile_ < 0 || ::flock(holdFile_, LOCK_UN) == 0;
  // The host may have started again on another display since.
  std::string display = g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "";
  std::replace(display.begin(), display.end(), '/', '_');
  if (holdFile_ >= 0 && display != holdDisplay_) {
    ::close(holdFile_);
    holdFile_ = -1;
  }
  if (holdFile_ < 0) {
    // Without XDG_RUNTIME_DIR this is the user's cache folder, which may
    // not be there yet.
    const std::string folder = g_get_user_runtime_dir();
    g_mkdir_with_parents(folder.c_str(), 0700);
    const std::string path = folder + "/aurelon-clipboard-" + display + ".lock";
    holdFile_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    holdDisplay_ = display;
    // Without the file the clipboard is this program's alone, as before.
    if (holdFile_ < 0) return true;
  }
  return ::flock(holdFile_, LOCK_EX | LOCK_NB) == 0;
}

void SelectionClipboard::Serve(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer held) {
  const Offer& offer = *static_cast<Holder*>(held)->offer;
  if (info == kText && offer.text) {
    gtk_selection_data_set_text(selection, offer.text->c_str(), static_cast<gint>(offer.text->size()));
  } else if (info == kPicture) {
    if (GdkPixbuf* picture = PixbufOfDib(offer.dib)) {
      gtk_selection_data_set_pixbuf(selection, picture);
      g_object_unref(picture);
    }
  } else if (info >= kFirstOwn && info - kFirstOwn < offer.own.size()) {
    const auto& bytes = offer.own[info - kFirstOwn].second;
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8, bytes.data(),
                           static_cast<gint>(bytes.size()));
  }
}

void SelectionClipboard::Cleared(GtkClipboard*, gpointer held) {
  auto* holder = static_cast<Holder*>(held);
  SelectionClipboard& clipboard = *holder->clipboard;
  // Another client took the selection (not just a newer offer of ours).
  if (clipboard.current_ == holder) clipboard.current_ = nullptr;
  delete holder;
}

BOOL SelectionClipboard::Offers(UINT format) {
  const auto offered = AwaitGtk<bool>([format](Answer<bool> answer) {
    gtk_clipboard_request_targets(
        TheSelection(),
        [](GtkClipboard*, GdkAtom* targets, gint count, gpointer held) {
          auto* request = static_cast<std::pair<Answer<bool>, UINT>*>(held);
          request->first->set_value(targets && TargetsOffer(targets, count, request->second));
          delete request;
        },
        new std::pair<Answer<bool>, UINT>(std::move(answer), format));
  }, kOwnerPatience);
  return offered.value_or(false) ? TRUE : FALSE;
}

HANDLE SelectionClipboard::Fetch(UINT format) {
  if (IsText(format)) {
    const auto text = RequestText();
    return text ? TextHandle(format, *text) : nullptr;
  }
  if (IsPicture(format)) return PictureHandle(format, RequestPicture());
  const std::string name = FormatName(format);
  if (name.empty()) return nullptr;
  const auto bytes = RequestBytes(name);
  return bytes ? win32::GlobalCopy(bytes->data(), bytes->size()) : nullptr;
}

}  // namespace display
