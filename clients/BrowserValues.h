// Program-wide values that the client and session browser sets for the rest
// of the program (the current client, session, its duration and the names
// are in datafiles/ProgramTexts.h and db/ProgramObjects.h).
#pragma once

// Set while the session list is filled or a selection examined: reports of
// outdated files are then gathered rather than repeated per row.
extern bool g_bBatchReport;
// The media check of a script session's replay found every component.
extern bool g_bComponentsPresent;
