// The container's side of one control: made by class id, it gives the
// control its site (ambient font and user mode), makes the control's window
// in the container window, connects an event sink that hands each event to
// the container window's event sink map, and carries the late-bound calls
// of CWnd::InvokeHelper.
//
// A site lives as long as its control's window: when that window goes (the
// container closed, or the control destroyed), the site disconnects and
// lets go of the control.
#pragma once

#include <cstdarg>
#include <optional>
#include <span>

#include "com/ComPtr.h"
#include "com/ConnectionPoint.h"
#include "com/ControlSite.h"
#include "com/Object.h"

class CFile;

class COleControlSite final : public com::Object<IControlSite> {
 public:
  // Makes the control of `clsid` with its window in `container` over `rect`
  // (container client coordinates), its state loaded from `persist` when
  // given; answers the control's window, or null with *hr the failure.
  static HWND CreateControl(REFCLSID clsid, HWND container, const RECT& rect, UINT id, DWORD style,
                            CFile* persist, HRESULT* hr);
  // The same with the saved state given as bytes (empty: a new control), as
  // a dialog template holds it.
  static HWND CreateControl(REFCLSID clsid, HWND container, const RECT& rect, UINT id, DWORD style,
                            std::span<const BYTE> state, HRESULT* hr);
  // The site of a control window; null for any other window.
  static COleControlSite* FromHandle(HWND control);

  // The user mode containers answer as their ambient user mode (TRUE:
  // running, FALSE: designing); controls already made are told at once.
  static void SetAmbientUserMode(HWND container, BOOL userMode);
  static BOOL AmbientUserMode(HWND container);

  HRESULT GetAmbientProperty(DISPID id, VARIANT* value) override;
  HRESULT InvalidateControl(const RECT* rect) override;
  HRESULT OnControlWindowDestroyed() override;

  IDispatch* Dispatch() const { return dispatch_; }
  IControlWindow* Control() const { return control_; }
  HWND Window() const { return window_; }
  UINT ID() const { return id_; }

  // A late-bound call with the arguments described by `paramInfo` (VTS_
  // bytes) taken from `args`; the result converted to `vtRet` into *pvRet.
  // Failures are thrown as COleDispatchException or COleException.
  void InvokeHelperV(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, va_list args);

  // Runs an event through the container window's event sink map.
  void FireEvent(DISPID dispid, DISPPARAMS* params);

  COleControlSite(HWND container, UINT id) : container_(container), id_(id) {}

 private:
  ~COleControlSite() override;

  static HWND Make(REFCLSID clsid, HWND container, const RECT& rect, UINT id, DWORD style,
                   const std::optional<std::span<const BYTE>>& state, HRESULT* hr);
  HRESULT Connect(IUnknown* control, HWND window);
  void Disconnect();

  HWND container_;
  UINT id_;
  HWND window_ = nullptr;
  CComPtr<IControlWindow> control_;
  CComPtr<IDispatch> dispatch_;
  CComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};
