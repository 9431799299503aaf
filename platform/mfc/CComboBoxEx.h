// The extended combo box wrapper: a combo box whose items carry images.
#pragma once

#include "mfc/CComboBox.h"
#include "mfc/CImageList.h"

// Items go in and out as COMBOBOXEXITEM structures, whose mask tells which fields count.
class CComboBoxEx : public CComboBox {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOXEX, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // Answers the new item's index, -1 on failure.
  int InsertItem(const COMBOBOXEXITEM* pCBItem) {
    return static_cast<int>(SendMessage(CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pCBItem)));
  }
  int DeleteItem(int iIndex) { return static_cast<int>(SendMessage(CBEM_DELETEITEM, static_cast<WPARAM>(iIndex))); }
  // Set the mask before the call; only the fields it names are filled.
  BOOL GetItem(COMBOBOXEXITEM* pCBItem) {
    return static_cast<BOOL>(SendMessage(CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(pCBItem)));
  }
  BOOL SetItem(const COMBOBOXEXITEM* pCBItem) {
    return static_cast<BOOL>(SendMessage(CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(pCBItem)));
  }
  // Answers the list used before.
  CImageList* SetImageList(CImageList* pImageList) {
    // SafeHandle turns a null list into a null handle, which takes the images away.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(SafeHandle(pImageList)))));
  }
  CImageList* GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_GETIMAGELIST)));
  }
  // The extended control is a window around an ordinary combo box; this gives the inner one, for
  // messages that the outer one does not take.
  CComboBox* GetComboBoxCtrl() {
    return static_cast<CComboBox*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(CBEM_GETCOMBOCONTROL))));
  }
};
