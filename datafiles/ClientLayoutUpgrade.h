// Brings the Clients and Sessions tables of a client database ("csdb.qzr",
// an export folder's "Clients.dat", the home-trainer database) up to the
// columns of this version before the database is read. Always called as a
// pair, clients first. A table that cannot be opened once its columns were
// added is reported as an outdated file and answers false; a database
// failure while adding passes to the caller as a thrown CADOException*.
#pragma once

class CADODatabase;

// Adds ArchivePath and writes the empty text into every existing row.
bool UpgradeClientsTable(CADODatabase& database);
// The same for FavouriteBased, FavouriteFileName, PrescriptionID,
// IsReported, TemporaryMarkerVChannel and TemporaryMarkerCondition; only
// the columns added now are written in the existing rows.
bool UpgradeSessionsTable(CADODatabase& database);

// Both upgrades, in their order, as every reader of such a database needs
// them; false when a database failure stopped them (the failure itself is
// dropped), and the caller then treats the file as one it cannot open.
bool UpgradeClientLayout(CADODatabase& database);
