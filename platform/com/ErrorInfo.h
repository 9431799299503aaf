// Rich error information: a method that fails records an error object for
// its thread (SetErrorInfo), and the caller, having checked through
// ISupportErrorInfo that the interface publishes errors, takes it
// (GetErrorInfo), which also clears the thread's slot.
#pragma once

#include "com/Unknown.h"

DEFINE_GUID(IID_IErrorInfo, 0x1CF2B120, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19);
DEFINE_GUID(IID_ICreateErrorInfo, 0x22F03340, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19);
DEFINE_GUID(IID_ISupportErrorInfo, 0xDF0B3D60, 0x548F, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19);

struct IErrorInfo : IUnknown {
  virtual HRESULT GetGUID(GUID* guid) = 0;
  // The texts are new BSTRs for the caller to free.
  virtual HRESULT GetSource(BSTR* source) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;
  virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
  virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
  virtual HRESULT SetGUID(REFGUID guid) = 0;
  virtual HRESULT SetSource(LPOLESTR source) = 0;
  virtual HRESULT SetDescription(LPOLESTR description) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR helpFile) = 0;
  virtual HRESULT SetHelpContext(DWORD helpContext) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};

struct ISupportErrorInfo : IUnknown {
  // S_OK when members of `riid` publish their failures as error objects.
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

COM_INTERFACE_ID(IErrorInfo, IUnknown, IID_IErrorInfo);
COM_INTERFACE_ID(ICreateErrorInfo, IUnknown, IID_ICreateErrorInfo);
COM_INTERFACE_ID(ISupportErrorInfo, IUnknown, IID_ISupportErrorInfo);

// A new, empty error object; QueryInterface it for IErrorInfo.
HRESULT CreateErrorInfo(ICreateErrorInfo** errorInfo);
// Replaces the calling thread's error object (null clears it); `reserved`
// must be 0.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* errorInfo);
// Hands over the thread's error object and clears the slot; S_FALSE and a
// null pointer when there is none.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** errorInfo);

namespace com {

// Records an error object for the thread with the description, source and
// interface given, and answers `hr`: the usual last statement of a failing
// method.
HRESULT ReportError(HRESULT hr, const OLECHAR* description, const OLECHAR* source = nullptr, REFIID iid = GUID_NULL);

}  // namespace com
