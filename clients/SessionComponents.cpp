#include "clients/SessionComponents.h"

#include <cstdlib>
#include <filesystem>

#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Formatting.h"
#include "win32/Path.h"
#include "win32/Utf.h"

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

void DeleteSettingChangeFiles(const CString& clientFolder, const std::set<int>& sessions) {
  namespace fs = std::filesystem;
  if (sessions.empty()) return;
  std::error_code error;
  for (const fs::directory_entry& folder : fs::directory_iterator(win32::NativePath(clientFolder.GetString()), error)) {
    const std::string name = folder.path().filename().string();
    // Session folders are "Sess" and four digits, in any case.
    if (name.size() != 8 || !win32::EqualNoCase(win32::FromUtf8(name.substr(0, 4)), u"sess")) continue;
    char* end = nullptr;
    const long number = std::strtol(name.c_str() + 4, &end, 10);
    if (*end != '\0' || sessions.count(int(number)) == 0 || !folder.is_directory(error)) continue;
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path(), error))
      if (win32::EqualNoCase(win32::FromUtf8(file.path().filename().string()), u"MultiSetting.dat"))
        fs::remove(file.path(), error);
  }
}
