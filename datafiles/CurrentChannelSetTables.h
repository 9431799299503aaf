// The program's current channel set file, opened read-only with the four
// tables that session settings files are built and kept in step from.
#pragma once

#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "win32/UserTypes.h"

class CurrentChannelSetTables {
 public:
  CurrentChannelSetTables() : channels(&database_), settings(&database_), constants(&database_), bands(&database_) {}
  CurrentChannelSetTables(const CurrentChannelSetTables&) = delete;
  CurrentChannelSetTables& operator=(const CurrentChannelSetTables&) = delete;

  // Opens "Channels\<current set>" of the data root through the data-file
  // check; false after telling the user: text 189 with the name when the
  // file does not open, the outdated-file report when a table is missing.
  bool Open(HWND owner);

 private:
  CADODatabase database_;  // first: the records below close before it

 public:
  CRecVirtChan channels;
  CRecAlgSettings settings;
  CRecGeneralConstant constants;
  CRecChannelBands bands;
};
