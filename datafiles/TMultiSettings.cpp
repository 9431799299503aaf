#include "datafiles/TMultiSettings.h"

#include "db/ProgramObjects.h"

CPtrList& GetMultiSettingsList() { return Program().m_listMultiSettings; }
