// The video effect filter's property page: a dialog of two texts that
// shows nothing to change; it reads the filter's parameters when it is
// activated and writes them back when the sheet applies it, and counts as
// changed after any command from its dialog.
#pragma once

#include "IQZVideoFilter.h"
#include "com/Object.h"
#include "com/PropertyPage.h"
#include "win32/User.h"

class CQZVideoFilterProp : public com::Object<IPropertyPage> {
 public:
  enum { IDD = 101 };
  enum : int { kCaption = 1001, kNotice = 1002 };

  ~CQZVideoFilterProp();

  HRESULT SetPageSite(IPropertyPageSite* site) override;
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  HRESULT Deactivate() override;
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT Show(UINT command) override;
  HRESULT Move(const RECT* rect) override;
  HRESULT IsPageDirty() override { return m_dirty ? S_OK : S_FALSE; }
  HRESULT Apply() override;
  HRESULT Help(const OLECHAR*) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

  HWND Window() const { return m_window; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT Disconnect();

  IPropertyPageSite* m_site = nullptr;
  IQZVideoFilter* m_filter = nullptr;
  VideoFilterParams m_params;
  HWND m_window = nullptr;
  bool m_initialised = false;
  bool m_dirty = false;
};
