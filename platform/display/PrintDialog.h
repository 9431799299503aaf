// Printing for the user (internal): GTK's print dialog, where the user
// chooses the printer (a real one through CUPS, or a PDF or PostScript
// file), the pages and the copies, and the print job that puts a
// document's page pictures on the chosen paper. The settings the user
// printed with last are kept in the registry and offered the next time.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "win32/DialogCommon.h"

namespace display {

// GTK thread: shows the dialog for the pages of `asked` over `owner` (may
// be null), without waiting; `answered` gets IDOK once the job has gone to
// the printer, IDCANCEL when the user cancelled or the job failed.
void ShowPrintDialog(const win32::CommonDialogChoice& asked, GtkWindow* owner,
                     std::function<void(INT_PTR answer, const win32::CommonDialogChoice& chosen)> answered);

}  // namespace display
