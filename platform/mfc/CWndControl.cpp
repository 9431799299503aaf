// CWnd as the container of controls: creation by class id, late-bound calls
// on the control behind a window.
#include <cstdarg>

#include "com/Activation.h"
#include "com/Guid.h"
#include "mfc/COleControlSite.h"
#include "mfc/CWnd.h"
#include "mfc/Exceptions.h"

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL, BSTR) {
  if (m_hWnd != nullptr || pParentWnd == nullptr) return FALSE;
  HRESULT hr = S_OK;
  const HWND window = COleControlSite::CreateControl(clsid, pParentWnd->m_hWnd, rect, nID, dwStyle, pPersist, &hr);
  if (window == nullptr) return FALSE;
  // This CWnd takes the control window's messages first, as for any window
  // it subclasses; the control's own procedure stays behind it.
  if (!SubclassWindow(window)) {
    ::DestroyWindow(window);
    return FALSE;
  }
  if (pszWindowName != nullptr && *pszWindowName != 0) ::SetWindowText(window, pszWindowName);
  return TRUE;
}

BOOL CWnd::CreateControl(LPCTSTR pszClass, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  if (pszClass == nullptr) return FALSE;
  CLSID clsid{};
  const HRESULT hr = pszClass[0] == u'{' ? CLSIDFromString(pszClass, &clsid) : CLSIDFromProgID(pszClass, &clsid);
  if (FAILED(hr)) return FALSE;
  return CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

COleControlSite* CWnd::GetControlSite() const { return COleControlSite::FromHandle(m_hWnd); }

namespace {

COleControlSite& SiteOf(const CWnd& window) {
  COleControlSite* site = window.GetControlSite();
  if (site == nullptr) AfxThrowOleException(E_NOINTERFACE);
  return *site;
}

}  // namespace

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...) {
  COleControlSite& site = SiteOf(*this);
  va_list args;
  va_start(args, pbParamInfo);
  try {
    site.InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  va_list none{};
  SiteOf(*this).InvokeHelperV(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr, none);
}

void CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  COleControlSite& site = SiteOf(*this);
  const BYTE paramInfo[2] = {static_cast<BYTE>(vtProp), 0};
  const WORD flags = vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  va_list args;
  va_start(args, vtProp);
  try {
    site.InvokeHelperV(dwDispID, flags, VT_EMPTY, nullptr, paramInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}
