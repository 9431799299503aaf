// Run-time class information, kept to what creating an object from its class
// needs (AfxBeginThread of a user-interface thread class): a class declares
// DECLARE_DYNCREATE in its body and IMPLEMENT_DYNCREATE beside its code, and
// RUNTIME_CLASS names its record.
#pragma once

#include "mfc/CObject.h"
#include "win32/WinTypes.h"

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();

  // A new object of the class, or null for a class that cannot be made.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNCREATE(class_name)          \
 public:                                       \
  static const CRuntimeClass class##class_name; \
  static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                          \
  CObject* class_name::CreateObject() { return new class_name; }                                \
  const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                       &class_name::CreateObject};
