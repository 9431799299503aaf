/*
 * Keeps the link between image list handles and CImageList objects, and holds the list and tree
 * view methods that return such objects. Attach registers an owner, while FromHandle falls back on
 * a shared temporary for a list without one. Being registered is what marks ownership:
 * DeleteImageList destroys a list only for its registered wrapper. One non-recursive mutex guards
 * both maps, so no function may call another that locks while holding it.
 */
#include "mfc/CImageList.h"

#include <map>
#include <memory>
#include <mutex>

#include "mfc/CListCtrl.h"
#include "mfc/CTreeCtrl.h"

namespace {

// The wrappers that own a list, and the temporaries made for lists that
// have none; both by handle, for the whole process.
struct ImageListMaps {
  std::mutex lock;
  std::map<HIMAGELIST, CImageList*> permanent;
  std::map<HIMAGELIST, std::unique_ptr<CImageList>> temporary;
};

ImageListMaps& Maps() {
  static ImageListMaps maps;
  return maps;
}

void Forget(HIMAGELIST list) {
  if (!list) return;
  std::lock_guard guard(Maps().lock);
  Maps().permanent.erase(list);
}

}  // namespace

CImageList* CImageList::FromHandlePermanent(HIMAGELIST hImageList) {
  std::lock_guard guard(Maps().lock);
  // A null handle is never found, since Attach refuses to register one.
  auto found = Maps().permanent.find(hImageList);
  return found == Maps().permanent.end() ? nullptr : found->second;
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  if (!hImageList) return nullptr;
  if (CImageList* own = FromHandlePermanent(hImageList)) return own;
  std::lock_guard guard(Maps().lock);
  // The first request creates an empty slot; later requests for the same handle get the same
  // wrapper.
  auto& slot = Maps().temporary[hImageList];
  if (!slot) {
    slot = std::make_unique<CImageList>();
    // A temporary never owns the list it shows.
    slot->m_hImageList = hImageList;
  }
  return slot.get();
}

// An object that holds a list already refuses, without making another.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  if (m_hImageList) return FALSE;
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  if (!hImageList || m_hImageList) return FALSE;
  m_hImageList = hImageList;
  std::lock_guard guard(Maps().lock);
  Maps().permanent[hImageList] = this;
  if (auto temporary = Maps().temporary.find(hImageList); temporary != Maps().temporary.end()) {
    // Nulled before the erase because the temporary's destructor calls DeleteImageList, which
    // would otherwise lock the mutex already held here.
    temporary->second->m_hImageList = nullptr;
    Maps().temporary.erase(temporary);
  }
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  Forget(list);
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  // A temporary fails this test, so its destructor drops the handle without destroying the list.
  if (!m_hImageList || FromHandlePermanent(m_hImageList) != this) {
    m_hImageList = nullptr;
    return FALSE;
  }
  return ImageList_Destroy(Detach());
}

CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}

// Answers the list that was set before, or null if there was none; a null pImageList removes the
// current one.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
      LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), reinterpret_cast<LPARAM>(SafeHandle(pImageList)))));
}

CImageList* CTreeCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
      TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), reinterpret_cast<LPARAM>(SafeHandle(pImageList)))));
}

// The point is measured from the window's upper-left corner, not its client area; a null window
// means the whole screen.
BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point) {
  return ImageList_DragEnter(pWndLock ? pWndLock->GetSafeHwnd() : nullptr, point.x, point.y);
}

BOOL CImageList::DragLeave(CWnd* pWndLock) { return ImageList_DragLeave(pWndLock ? pWndLock->GetSafeHwnd() : nullptr); }
