/*
 * Runs a GTK print operation for a document's page pictures and reports the outcome through a
 * callback. ShowPrintDialog creates a PrintRun that belongs to the operation, loads the stored
 * settings and starts the run, which may go on after the function returns. DrawPage then paints
 * the pages GTK asks for, and Done or ShowPrintDialog itself finishes the run, whichever comes
 * first. The finished flag keeps the answer and the release of the run's reference to a single
 * time.
 */
#include "PrintDialog.h"

#include <algorithm>
#include <string>

#include "win32/Registry.h"
#include "win32/WinError.h"
#include "win32/Utf.h"

namespace display {
namespace {

constexpr const char16_t* kSettingsKey = u"Software\\Somnexa\\Aurelon\\Printing";
constexpr const char16_t* kSettingsValue = u"Settings";
constexpr const char* kSettingsGroup = "Print Settings";

using Answered = std::function<void(INT_PTR, const win32::CommonDialogChoice&)>;

// The settings the user printed with last, as GTK's key file text in the
// current user's registry; null when there are none.
GtkPrintSettings* LoadSettings() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  DWORD type = 0;
  DWORD size = 0;
  std::u16string text;
  // The first query only asks for the size in bytes; a value of another type than REG_SZ counts as
  // no settings.
  if (RegQueryValueEx(key, kSettingsValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    text.resize(size / sizeof(char16_t));
    RegQueryValueEx(key, kSettingsValue, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size);
    // The stored size includes the terminating null, which must not reach the key file parser: a
    // text of 10 characters is stored as 22 bytes, read back as 11 units and trimmed to 10 by the
    // loop below.
    text.resize(std::min(text.size(), static_cast<size_t>(size / sizeof(char16_t))));
    while (!text.empty() && text.back() == u'\0') text.pop_back();
  }
  RegCloseKey(key);
  if (text.empty()) return nullptr;
  const std::string data = win32::ToUtf8(text);
  GKeyFile* file = g_key_file_new();
  GtkPrintSettings* settings = nullptr;
  // Text that doesn't parse leaves the settings null, so the caller goes on as if none had been
  // stored.
  if (g_key_file_load_from_data(file, data.c_str(), data.size(), G_KEY_FILE_NONE, nullptr))
    settings = gtk_print_settings_new_from_key_file(file, kSettingsGroup, nullptr);
  g_key_file_free(file);
  return settings;
}

void SaveSettings(GtkPrintSettings* settings) {
  if (!settings) return;
  GKeyFile* file = g_key_file_new();
  gtk_print_settings_to_key_file(settings, file, kSettingsGroup);
  gsize length = 0;
  gchar* data = g_key_file_to_data(file, &length, nullptr);
  g_key_file_free(file);
  if (!data) return;
  const std::u16string text = win32::FromUtf8(std::string(data, length));
  g_free(data);
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  // The size is in bytes and counts the terminating null, as REG_SZ expects.
  RegSetValueEx(key, kSettingsValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

// Lives as long as its print operation; answers once.
struct PrintRun {
  // Held by value, because pages can be drawn after ShowPrintDialog has returned, when the
  // caller's object may be gone.
  win32::CommonDialogChoice choice;
  Answered answered;
  bool finished = false;

  // The flag is set before the callback runs, so a "done" signal arriving during it finds the run
  // finished. Settings are saved only for a job that was applied; an error is answered with
  // IDCANCEL, just like a cancellation.
  void Finish(GtkPrintOperation* operation, GtkPrintOperationResult result) {
    finished = true;
    if (result == GTK_PRINT_OPERATION_RESULT_APPLY) SaveSettings(gtk_print_operation_get_print_settings(operation));
    answered(result == GTK_PRINT_OPERATION_RESULT_APPLY ? IDOK : IDCANCEL, choice);
  }
};

// A page's picture scaled, whole and centred, into the printable area.
void DrawPage(GtkPrintOperation*, GtkPrintContext* context, gint number, gpointer data) {
  const auto* run = static_cast<const PrintRun*>(data);
  if (number < 0 || number >= static_cast<gint>(run->choice.pages.size())) return;
  const win32::PrintedPage& page = run->choice.pages[static_cast<size_t>(number)];
  if (page.width <= 0 || page.height <= 0) return;
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  const double width = gtk_print_context_get_width(context);
  const double height = gtk_print_context_get_height(context);
  // The smaller ratio lets the whole picture fit. An 800 by 600 picture in a 400 by 400 area gets
  // min(0.5, 0.67) = 0.5, becomes 400 by 300, and is moved down by 50 to sit in the middle.
  const double scale = std::min(width / page.width, height / page.height);
  // The surface borrows the page's pixels instead of copying them, so they must stay in place
  // while it is in use. The rows are packed at four bytes a pixel.
  cairo_surface_t* picture = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(page.pixels.data())), CAIRO_FORMAT_RGB24, page.width,
      page.height, page.width * 4);
  cairo_save(cr);
  cairo_translate(cr, (width - page.width * scale) / 2, (height - page.height * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(picture);
}

// The job has gone to the printer (or the user cancelled): the run's own
// reference of the operation goes with it.
void Done(GtkPrintOperation* operation, GtkPrintOperationResult result, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  // A finished run has already given up its reference, so releasing it here again would be one too
  // many.
  if (run->finished) return;
  run->Finish(operation, result);
  g_object_unref(operation);
}

}  // namespace

void ShowPrintDialog(const win32::CommonDialogChoice& asked, GtkWindow* owner, Answered answered) {
  auto* run = new PrintRun{asked, std::move(answered)};
  GtkPrintOperation* operation = gtk_print_operation_new();
  // The run is deleted with the operation's last reference, so the plain pointer given to the
  // signal handlers stays valid as long as the operation lives.
  g_object_set_data_full(G_OBJECT(operation), "aurelon-print-run", run,
                         [](gpointer data) { delete static_cast<PrintRun*>(data); });
  gtk_print_operation_set_job_name(operation, win32::ToUtf8(asked.title).c_str());
  // At least one page is announced; with no pictures, DrawPage returns at once for page 0 and
  // leaves it blank.
  gtk_print_operation_set_n_pages(operation, static_cast<gint>(std::max<size_t>(1, asked.pages.size())));
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, asked.landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_print_operation_set_default_page_setup(operation, setup);
  g_object_unref(setup);
  if (GtkPrintSettings* settings = LoadSettings()) {
    gtk_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
  }
  // Allows the run to return GTK_PRINT_OPERATION_RESULT_IN_PROGRESS, in which case Done gives the
  // answer later.
  gtk_print_operation_set_allow_async(operation, TRUE);
  g_signal_connect(operation, "draw-page", G_CALLBACK(DrawPage), run);
  g_signal_connect(operation, "done", G_CALLBACK(Done), run);
  GError* error = nullptr;
  g_object_ref(operation);  // while the run returns, whatever "done" does meanwhile
  const GtkPrintOperationResult result =
      gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, owner, &error);
  if (error) g_error_free(error);
  // A run that ended at once without "done" (an error before the dialog)
  // is answered here.
  if (!run->finished && result != GTK_PRINT_OPERATION_RESULT_IN_PROGRESS) {
    run->Finish(operation, result);
    g_object_unref(operation);
  }
  // Drops the extra reference taken before the run. If the run is already finished, this may
  // delete it, so it must not be touched afterwards.
  g_object_unref(operation);
}

}  // namespace display
