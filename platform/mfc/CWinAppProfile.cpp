// The application's profile: settings kept per user in the registry, below
// the company key that SetRegistryKey names and the program's own key.
#include "mfc/CWinApp.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

struct KeyCloser {
  HKEY key;
  ~KeyCloser() {
    if (key) RegCloseKey(key);
  }
};

}  // namespace

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : u"";
  m_pszRegistryKey = m_strRegistryKey;
  m_strProfileName = m_pszAppName ? m_pszAppName : u"";
  m_pszProfileName = m_strProfileName;
}

HKEY CWinApp::SectionKey(LPCTSTR lpszSection, bool create) const {
  if (m_strRegistryKey.IsEmpty() || !lpszSection) return nullptr;
  const CString path = CString(u"Software\\") + m_strRegistryKey + u"\\" + m_strProfileName + u"\\" + lpszSection;
  HKEY key = nullptr;
  const LONG result = create ? RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                              KEY_WRITE | KEY_READ, nullptr, &key, nullptr)
                             : RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
  return result == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  KeyCloser section{SectionKey(lpszSection, false)};
  DWORD value = 0, type = 0, size = sizeof(value);
  if (!section.key ||
      RegQueryValueEx(section.key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    return static_cast<UINT>(nDefault);
  return value;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  const CString fallback = lpszDefault ? lpszDefault : u"";
  KeyCloser section{SectionKey(lpszSection, false)};
  DWORD type = 0, size = 0;
  if (!section.key || RegQueryValueEx(section.key, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return fallback;
  std::u16string text(size / sizeof(char16_t) + 1, u'\0');
  DWORD bytes = static_cast<DWORD>(text.size() * sizeof(char16_t));
  if (RegQueryValueEx(section.key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &bytes) !=
      ERROR_SUCCESS)
    return fallback;
  // The stored size may or may not count a terminator.
  return CString(text.c_str());
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  KeyCloser section{SectionKey(lpszSection, true)};
  const DWORD value = static_cast<DWORD>(nValue);
  return section.key && RegSetValueEx(section.key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                      sizeof(value)) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  KeyCloser section{SectionKey(lpszSection, true)};
  if (!section.key) return FALSE;
  // A null value removes the entry, as the profile calls always have.
  if (!lpszValue) return RegDeleteValue(section.key, lpszEntry) == ERROR_SUCCESS;
  const CString value = lpszValue;
  const DWORD bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(char16_t));
  return RegSetValueEx(section.key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(value)),
                       bytes) == ERROR_SUCCESS;
}
