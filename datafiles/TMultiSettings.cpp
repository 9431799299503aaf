#include "datafiles/TMultiSettings.h"

#include "db/ProgramObjects.h"

CPtrList& GetMultiSettingsList() { return Program().m_listMultiSettings; }

void ClearMultiSettingsList() {
  CPtrList& list = GetMultiSettingsList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete static_cast<TMultiSettings*>(list.GetNext(pos));
  list.RemoveAll();
}
