/*
 * Runs the shell's folder browser and follows it through a callback. DoBrowse hands over the
 * object's address as callback data, which lets the static callback reach the members and the
 * overridable ValidateSelection. That method is asked again at every change of selection and
 * decides about the OK button.
 */
#include "datafiles/CDirDialog.h"

#include <memory>

#include "mfc/CWnd.h"
#include "win32/ShellBrowse.h"

namespace {

// The shell leaves the item lists it returns to the caller to free; the smart pointer does so on
// each way out of DoBrowse.
struct ItemListFree {
  void operator()(PIDLIST_ABSOLUTE item) const { ILFree(item); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListFree>;

// The item's file-system path, empty for a virtual item.
CString PathOf(PCIDLIST_ABSOLUTE item) {
  TCHAR path[MAX_PATH] = {};
  if (!SHGetPathFromIDList(item, path)) path[0] = 0;
  return path;
}

}  // namespace

int CDirDialog::BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
  auto* dialog = reinterpret_cast<CDirDialog*>(data);
  switch (message) {
    case BFFM_INITIALIZED:
      // TRUE tells the browser that the selection is given as a path text, not as an item list.
      if (!dialog->m_strStartDir.IsEmpty())
        ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(dialog->m_strStartDir.GetString()));
      if (!dialog->m_strWindowTitle.IsEmpty()) ::SetWindowText(hwnd, dialog->m_strWindowTitle);
      dialog->ShowValidation(hwnd, dialog->m_strSelDir);
      break;
    case BFFM_SELCHANGED: {
      const CString path = PathOf(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
      dialog->ShowValidation(hwnd, path);
      // Stored after the validation, so during ValidateSelection m_strSelDir still holds the
      // previous selection.
      dialog->m_strSelDir = path;
      break;
    }
    default:
      break;
  }
  return 0;
}

void CDirDialog::ShowValidation(HWND hwnd, const CString& path) {
  CString status;
  const bool enable = ValidateSelection(path, status);
  if (m_bStatus) ::SendMessage(hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(status.GetString()));
  ::SendMessage(hwnd, BFFM_ENABLEOK, 0, enable);
}

bool CDirDialog::DoBrowse(CWnd* pParent) {
  if (!m_strStartDir.IsEmpty()) {
    m_strStartDir.TrimRight(_T(' '));
    const TCHAR last = m_strStartDir.IsEmpty() ? 0 : m_strStartDir[m_strStartDir.GetLength() - 1];
    // A drive root ("C:\") keeps its separator.
    if (m_strStartDir.GetLength() > 3 && (last == _T('\\') || last == _T('/')))
      m_strStartDir = m_strStartDir.Left(m_strStartDir.GetLength() - 1);
  }
  PIDLIST_ABSOLUTE rootItem = nullptr;
  // A root that cannot be found leaves browsing at the desktop.
  if (!m_strInitRoot.IsEmpty() && FAILED(SHParseDisplayName(m_strInitRoot, nullptr, &rootItem, 0, nullptr)))
    rootItem = nullptr;
  const ItemList root(rootItem);

  TCHAR displayName[MAX_PATH] = {};
  BROWSEINFO info{};
  info.hwndOwner = SafeHwnd(pParent);
  info.pidlRoot = root.get();
  info.pszDisplayName = displayName;
  info.lpszTitle = m_strTitle;
  info.ulFlags = BIF_NEWDIALOGSTYLE | (m_bStatus ? BIF_STATUSTEXT : 0) | (m_bNewFolder ? 0 : BIF_NONEWFOLDERBUTTON);
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(this);
  const ItemList chosen(SHBrowseForFolder(&info));
  // No item means that nothing was chosen; m_strPath and m_iImageIndex then keep their earlier
  // values.
  if (!chosen) return false;
  m_strPath = PathOf(chosen.get());
  m_iImageIndex = info.iImage;
  return true;
}
