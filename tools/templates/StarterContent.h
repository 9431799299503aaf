// The starter content an installation brings: a channel set for each encoder
// model the suite's encoder simulator speaks, with the virtual channels a
// clinician starts from, screens over each (bars with thresholds and a tone,
// line graphs, a growing shape, the EEG's spectrum, values in figures), a
// script of two activities and a favourite, in the data root's own layout ("Channels", "Screens\<set>",
// "Scripts", "Presets"). Focusline copies it into a data root that has no
// channel set yet. Every file is made through the record classes the
// program reads it with.
#pragma once

#include <string>

// Writes the content below `folder` (its "Content" folder of the program
// folder), replacing the files of the same names. Raises CADOException* on
// a database failure; false when a file's information block cannot be
// written.
bool WriteStarterContent(const std::u16string& folder);
