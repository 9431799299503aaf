// What the launcher offers the session roads and the session window: the
// editor detection, a registry read with the program's message, the
// session's cameras, the minimised launcher, the blood pressure monitor and
// two code tables.
#include <string_view>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RunningPrograms.h"
#include "devices/peripherals/Sphygmor.h"
#include "session/CFocuslineDlg.h"
#include "win32/WinError.h"

namespace {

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

// The suite's screen designer, the channel editor and the script editor,
// with or without the Windows extension on their program files.
bool CFocuslineDlg::IsSuiteEditorRunning() {
  return AnyProcessHasModule({_T("\\Panelsmith.exe"), _T("\\Trellim.exe"), _T("\\Tarnquill.exe"),
                              _T("\\Vesperine.exe"), _T("\\Panelsmith"), _T("\\Trellim"), _T("\\Tarnquill"),
                              _T("\\Vesperine")});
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
