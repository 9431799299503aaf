// The unit database "QZRUnit.dat" that is installed in the application
// folder: the maker's sensors, encoders, encoder protocols and
// virtual-channel algorithms. The build writes it with its rows beside the
// programs; the main program only reads it.
#pragma once

#include <string>

// Writes the whole unit database at path, replacing any file there. The
// names are the language library's texts, so the library must be loaded.
// Raises CADOException* on a database failure.
void WriteUnitDatabase(const std::u16string& path);
