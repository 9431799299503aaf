// What the launcher offers the session roads and the session window: the
// editor detection, a registry read with the program's message, the
// session's cameras, the minimised launcher, the blood pressure monitor and
// two code tables.
#include <string_view>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "devices/peripherals/Sphygmor.h"
#include "session/CFocuslineDlg.h"
#include "win32/Toolhelp.h"
#include "win32/WinError.h"

namespace {

// The suite's screen designer, its light variant, the channel editor and
// the script editor, as the tail of their program's path.
constexpr LPCTSTR kSuiteEditors[] = {_T("\\Panelsmith"), _T("\\Trellim"), _T("\\Tarnquill"), _T("\\Vesperine")};

struct CodePair {
  int from;
  int to;
};

constexpr CodePair kCardProtocols[] = {{1, 5}, {2, 5}, {3, 2}, {4, 4}, {5, 1}, {6, 0}, {7, 3}, {12, 7}};
constexpr CodePair kFamilyProtocols[] = {{2, 2}, {4, 3}, {5, 5}, {6, 1}, {7, 0}, {9, 4}, {12, 7}};

template <size_t N>
int Translate(const CodePair (&table)[N], int value) {
  for (const CodePair& pair : table) {
    if (pair.from == value) return pair.to;
  }
  return -1;
}

}  // namespace

bool CFocuslineDlg::IsSuiteEditorRunning() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W process{};
  process.dwSize = sizeof process;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &process); more && !found; more = Process32NextW(snapshot, &process)) {
    // Linux programs have no extension, so every process with a program
    // file is asked.
    if (process.szExeFile[0] != u'\0') {
      found = ProcessHasModule(process, kSuiteEditors, static_cast<int>(std::size(kSuiteEditors)));
    }
  }
  CloseHandle(snapshot);
  return found;
}

bool CFocuslineDlg::ProcessHasModule(const PROCESSENTRY32W& process, const LPCTSTR* moduleNames, int nameCount) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process.th32ProcessID);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  const std::u16string_view program(process.szExeFile);
  bool found = false;
  for (BOOL more = Module32FirstW(snapshot, &module); more && !found; more = Module32NextW(snapshot, &module)) {
    const std::u16string_view path(module.szExePath);
    if (path.find(program) == std::u16string_view::npos) continue;
    const size_t slash = path.rfind(u'\\');
    if (slash == std::u16string_view::npos) continue;
    const std::u16string_view tail = path.substr(slash);
    for (int i = 0; i < nameCount && !found; ++i) found = tail == moduleNames[i];
  }
  CloseHandle(snapshot);
  return found;
}

int CFocuslineDlg::ReadRegistryString(HKEY root, LPCTSTR subKey, LPCTSTR valueName, CString& text) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS || key == nullptr) return 2;
  TCHAR buffer[MAX_PATH] = {};
  DWORD size = sizeof buffer;
  const LONG read = RegQueryValueEx(key, valueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) {
    ShowAppMessage(m_hWnd, LoadLangString(2729), MB_OK | MB_ICONERROR);
    return 1;
  }
  text.Format(_T("%s"), buffer);
  return 0;
}

int CFocuslineDlg::GetSessionCameras(IDispatch**& cameras) const {
  if (m_pSessionCameras == nullptr) return m_nSessionCameraCount;
  cameras = new IDispatch*[m_nSessionCameraCount];
  for (int i = 0; i < m_nSessionCameraCount; ++i) {
    cameras[i] = m_pSessionCameras[i];
    if (cameras[i] != nullptr) cameras[i]->AddRef();
  }
  return m_nSessionCameraCount;
}

// The launcher keeps its own reference on every camera it is given.
void CFocuslineDlg::SetSessionCameras(IDispatch* const* cameras, int count) {
  for (int i = 0; i < m_nSessionCameraCount; ++i) {
    if (m_pSessionCameras[i] != nullptr) m_pSessionCameras[i]->Release();
  }
  delete[] m_pSessionCameras;
  m_pSessionCameras = nullptr;
  m_nSessionCameraCount = 0;
  if (cameras == nullptr || count <= 0) return;
  m_pSessionCameras = new IDispatch*[count];
  m_nSessionCameraCount = count;
  for (int i = 0; i < count; ++i) {
    m_pSessionCameras[i] = cameras[i];
    if (cameras[i] != nullptr) cameras[i]->AddRef();
  }
}

void CFocuslineDlg::MinimiseForSession() {
  ShowWindow(SW_SHOWMINIMIZED);
  m_bDisableOnNextSize = true;
  EnableWindow(TRUE);
}

void CFocuslineDlg::CloseBloodPressureUnit() const {
  if (m_bBloodPressureUnitOpen) qzbpClose();
}

int CFocuslineDlg::MapCardProtocol(int cardProtocol) { return Translate(kCardProtocols, cardProtocol); }
int CFocuslineDlg::MapFamilyToProtocol(int family) { return Translate(kFamilyProtocols, family); }
