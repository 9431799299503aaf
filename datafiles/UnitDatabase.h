// The unit database "QZRUnit.dat" of the program folder, which holds the
// sensors, encoders and algorithms the session helpers look up.
#pragma once

class CADODatabase;
struct HWND__;
using HWND = HWND__*;

// Opens it through the data-file check; false after text 189 with its name.
bool OpenUnitDatabase(HWND owner, CADODatabase& unit);
