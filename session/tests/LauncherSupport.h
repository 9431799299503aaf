// Running the launcher in a test: the modal run is answered by a scripted
// responder, whose rule for the launcher runs the test's checks while the
// launcher is shown and then closes it as the close box would.
#pragma once

#include <functional>
#include <string>

#include "db/CADODatabase.h"
#include "session/CFocuslineDlg.h"
#include "win32/Responder.h"

namespace sessiontest {

using LauncherCheck = std::function<void(CFocuslineDlg&)>;

// The file-names hint of the start-up timer is cancelled unless the test
// answers it first. Answers what DoModal answered: IDOK after a normal exit, IDCANCEL when the
// start-up ended the launcher.
INT_PTR RunLauncher(win32::ScriptedResponder& responder, const LauncherCheck& whileShown = {},
                    const CString& commandLine = CString());

// The text of a numbered message formatted with one number.
std::u16string TextWithNumber(int text, int number);

// A copy of "Main.emp" at the path, opened on the database.
void MakeClientDatabase(const std::filesystem::path& path, CADODatabase& database);

}  // namespace sessiontest
