#include "clients/SessionComponents.h"

#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Formatting.h"

const ComponentState& ComponentStateCache::Of(const CString& fileName, bool openDisplay) {
  CString key = fileName;
  key.MakeLower();
  auto found = m_states.find({openDisplay, key});
  if (found == m_states.end()) found = m_states.emplace(std::pair{openDisplay, key}, Check(fileName, openDisplay)).first;
  return found->second;
}

ComponentState ComponentStateCache::Check(const CString& fileName, bool openDisplay) {
  ComponentState result;
  if (openDisplay) {
    const int id = GetChannelSetId(fileName);
    if (id == -1) {
      AddUniqueNoCase(fileName, m_unreadable);
      result.state = 1;
    } else if (id == 0) {
      AddUniqueNoCase(fileName, m_missing);
      result.state = 2;
    } else {
      result.found = GetChannelSetDescription(result.description, fileName, nullptr, false);
    }
  } else {
    result.state = CollectScriptComponents(fileName, 0, m_unreadable, m_missing);
    if (result.state == 0) result.found = GetScriptDescription(result.description, fileName, nullptr, false);
  }
  if (!result.found) result.description.Empty();
  return result;
}
