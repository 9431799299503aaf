#include "ChooserDialog.h"

#include <gtk/gtk.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "GtkThread.h"
#include "PrintDialog.h"
#include "win32/InterfaceLanguage.h"
#include "win32/ShellBrowse.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace display {
namespace {

using Answered = std::function<void(INT_PTR, const win32::CommonDialogChoice&)>;

struct Pending {
  win32::CommonDialogChoice choice;
  Answered answered;
  std::vector<GtkFileFilter*> filters;
};

// GTK words its choosers (their buttons, places and columns) in the
// language of the thread's message locale, from its own translations. The
// suite's language need not be the environment's, so the GTK thread takes
// it before each chooser: a locale of the suite's messages over the
// process's other categories, made once per name and kept for the life of
// the process (the table is never destroyed: the GTK thread may still take
// a locale from it while the process exits).
void SpeakTheSuitesLanguage() {
  static auto* const made = new std::map<std::string, locale_t>;  // the GTK thread's only
  const std::string name = win32::UserInterfaceLocaleName();
  auto found = made->find(name);
  if (found == made->end()) {
    locale_t base = duplocale(LC_GLOBAL_LOCALE);
    locale_t messages = base ? newlocale(LC_MESSAGES_MASK, name.c_str(), base) : static_cast<locale_t>(0);
    if (!messages && base) freelocale(base);
    found = made->emplace(name, messages).first;
  }
  uselocale(found->second ? found->second : LC_GLOBAL_LOCALE);
}

// GTK's own word for a button, as its choosers label theirs.
const char* GtkWord(const char* word) { return g_dgettext("gtk30", word); }

// A suite path as GTK wants it: UTF-8 with forward slashes.
std::string GtkPath(std::u16string path) {
  std::replace(path.begin(), path.end(), u'\\', u'/');
  return win32::ToUtf8(path);
}

std::vector<std::string> Patterns(const std::u16string& list) {
  std::vector<std::string> patterns;
  const std::string text = win32::ToUtf8(list);
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(';', start), text.size());
    if (end > start) patterns.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return patterns;
}

// Windows matches file types regardless of case; GTK's patterns do not, so
// each goes in as written and in capitals.
GtkFileFilter* FilterOf(const std::pair<std::u16string, std::u16string>& type) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, win32::ToUtf8(type.first).c_str());
  for (std::string pattern : Patterns(type.second)) {
    gtk_file_filter_add_pattern(filter, pattern.c_str());
    std::transform(pattern.begin(), pattern.end(), pattern.begin(), [](unsigned char c) { return std::toupper(c); });
    gtk_file_filter_add_pattern(filter, pattern.c_str());
  }
  return filter;
}

GtkWidget* MakeFileChooser(Pending& pending, GtkWindow* owner) {
  const win32::CommonDialogChoice& asked = pending.choice;
  const bool save = asked.kind == win32::kSaveDialogName;
  const bool folder = asked.kind == win32::kBrowseForFolderName;
  const GtkFileChooserAction action = save     ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                               : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(win32::ToUtf8(asked.title).c_str(), owner, action,
                                                  GtkWord("_Cancel"), GTK_RESPONSE_CANCEL,
                                                  GtkWord(save ? "_Save" : folder ? "_Select" : "_Open"),
                                                  GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (!asked.prompt.empty()) gtk_file_chooser_set_extra_widget(chooser, gtk_label_new(win32::ToUtf8(asked.prompt).c_str()));
  // The common dialog asks about replacing a file itself, as it would for
  // a typed name.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
  gtk_file_chooser_set_select_multiple(chooser, asked.several && !save);
  if (folder) gtk_file_chooser_set_create_folders(chooser, asked.newFolder);
  if (!asked.folder.empty())
    gtk_file_chooser_set_current_folder(chooser, GtkPath(asked.folder).c_str());
  else if (folder)  // the desktop, which has no folder of its own: the home folder
    gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
  if (save && !asked.name.empty()) gtk_file_chooser_set_current_name(chooser, win32::ToUtf8(asked.name).c_str());
  for (const auto& type : asked.types) {
    GtkFileFilter* filter = FilterOf(type);
    pending.filters.push_back(filter);
    gtk_file_chooser_add_filter(chooser, filter);
  }
  if (asked.type >= 0 && asked.type < static_cast<int>(pending.filters.size()))
    gtk_file_chooser_set_filter(chooser, pending.filters[static_cast<size_t>(asked.type)]);
  return dialog;
}

GtkWidget* MakeColorChooser(const win32::CommonDialogChoice& asked, GtkWindow* owner) {
  GtkWidget* dialog = gtk_color_chooser_dialog_new(win32::ToUtf8(asked.title).c_str(), owner);
  gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
  const GdkRGBA initial{GetRValue(asked.color) / 255.0, GetGValue(asked.color) / 255.0,
                        GetBValue(asked.color) / 255.0, 1.0};
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &initial);
  // A dialog opened in full shows the editor of custom colours at once.
  g_object_set(dialog, "show-editor", asked.fullOpen ? TRUE : FALSE, nullptr);
  return dialog;
}

GtkWidget* MakeFontChooser(const win32::CommonDialogChoice& asked, GtkWindow* owner) {
  GtkWidget* dialog = gtk_font_chooser_dialog_new(win32::ToUtf8(asked.title).c_str(), owner);
  PangoFontDescription* font = pango_font_description_new();
  if (!asked.face.empty()) pango_font_description_set_family(font, win32::ToUtf8(asked.face).c_str());
  pango_font_description_set_weight(font, asked.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, asked.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  if (asked.tenths > 0) pango_font_description_set_size(font, asked.tenths * PANGO_SCALE / 10);
  gtk_font_chooser_set_font_desc(GTK_FONT_CHOOSER(dialog), font);
  pango_font_description_free(font);
  return dialog;
}

void TakeFont(GtkFontChooser* chooser, win32::CommonDialogChoice& choice) {
  PangoFontDescription* font = gtk_font_chooser_get_font_desc(chooser);
  if (!font) return;
  if (const char* family = pango_font_description_get_family(font)) choice.face = win32::FromUtf8(family);
  choice.bold = pango_font_description_get_weight(font) >= PANGO_WEIGHT_SEMIBOLD;
  choice.italic = pango_font_description_get_style(font) != PANGO_STYLE_NORMAL;
  choice.tenths = static_cast<int>(std::lround(pango_font_description_get_size(font) * 10.0 / PANGO_SCALE));
  pango_font_description_free(font);
}

void TakeFiles(GtkFileChooser* chooser, Pending& pending) {
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* name = names; name; name = name->next) {
    pending.choice.paths.push_back(win32::FromUtf8(static_cast<const char*>(name->data)));
    g_free(name->data);
  }
  g_slist_free(names);
  const auto chosen = std::find(pending.filters.begin(), pending.filters.end(), gtk_file_chooser_get_filter(chooser));
  if (chosen != pending.filters.end()) pending.choice.type = static_cast<int>(chosen - pending.filters.begin());
}

void TakeColor(GtkColorChooser* chooser, win32::CommonDialogChoice& choice) {
  GdkRGBA color{};
  gtk_color_chooser_get_rgba(chooser, &color);
  const auto part = [](double value) { return static_cast<BYTE>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5); };
  choice.color = RGB(part(color.red), part(color.green), part(color.blue));
}

void OnResponse(GtkDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  const bool chosen = response == GTK_RESPONSE_ACCEPT || response == GTK_RESPONSE_OK;
  if (chosen && GTK_IS_FILE_CHOOSER(dialog)) TakeFiles(GTK_FILE_CHOOSER(dialog), *pending);
  if (chosen && GTK_IS_COLOR_CHOOSER(dialog)) TakeColor(GTK_COLOR_CHOOSER(dialog), pending->choice);
  if (chosen && GTK_IS_FONT_CHOOSER(dialog)) TakeFont(GTK_FONT_CHOOSER(dialog), pending->choice);
  pending->answered(chosen ? IDOK : IDCANCEL, pending->choice);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  delete pending;
}

// Centred over its owner (or the screen), also when no window manager
// places it.
void PlaceOver(GtkWindow* dialog, GtkWindow* owner) {
  GdkRectangle area{};
  if (owner) {
    gtk_window_get_position(owner, &area.x, &area.y);
    gtk_window_get_size(owner, &area.width, &area.height);
  } else {
    gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &area);
  }
  GtkRequisition size{};
  gtk_widget_get_preferred_size(GTK_WIDGET(dialog), nullptr, &size);
  gtk_window_move(dialog, std::max(0, area.x + (area.width - size.width) / 2),
                  std::max(0, area.y + (area.height - size.height) / 2));
}

}  // namespace

void ShowChooser(const win32::CommonDialogChoice& asked, Answered answered) {
  const HWND owner = asked.owner && IsWindow(asked.owner) ? GetAncestor(asked.owner, GA_ROOT) : nullptr;
  RunOnGtk([asked, answered = std::move(answered), owner] {
    SpeakTheSuitesLanguage();
    GtkWindow* ownerWindow = owner ? GtkWindowOf(owner) : nullptr;
    if (asked.kind == win32::kPrintDialogName) {
      ShowPrintDialog(asked, ownerWindow, answered);
      return;
    }
    auto* pending = new Pending{asked, answered, {}};
    GtkWidget* dialog = asked.kind == win32::kColorDialogName  ? MakeColorChooser(pending->choice, ownerWindow)
                        : asked.kind == win32::kFontDialogName ? MakeFontChooser(pending->choice, ownerWindow)
                                                               : MakeFileChooser(*pending, ownerWindow);
    gtk_window_set_role(GTK_WINDOW(dialog), win32::ToUtf8(asked.kind).c_str());
    PlaceOver(GTK_WINDOW(dialog), ownerWindow);
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), pending);
    gtk_widget_show_all(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
  });
}

}  // namespace display
