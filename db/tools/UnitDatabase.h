// The unit database "QZRUnit.dat" that is installed in the application
// folder: the maker's sensors, encoders, encoder protocols and
// virtual-channel algorithms. The build writes it with its rows beside the
// programs; the main program only reads it.
#pragma once

#include <string>

class CADODatabase;

// Writes the whole unit database at path, replacing any file there.
// Raises CADOException* on a database failure.
void WriteUnitDatabase(const std::u16string& path);

// Adds the rows to the empty tables of an open unit database.
void AddUnitRows(CADODatabase& database);
