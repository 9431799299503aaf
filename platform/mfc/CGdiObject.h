// The MFC wrapper of a drawing object handle. A wrapper owns its handle
// (the destructor deletes it) unless the handle was only lent to it.
//
// FromHandle answers with the wrapper that owns a handle when there is
// one, otherwise with a temporary wrapper of the right class that never
// deletes the handle; temporaries are kept per thread until
// DeleteTempMap, which the message loop calls when idle.
#pragma once

#include "gdi/Gdi.h"
#include "mfc/CObject.h"

class CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  operator HGDIOBJ() const { return m_hObject; }
  // Null for a null wrapper pointer, as MFC code relies on.
  // An object that may be absent is asked through SafeHandle(pointer).
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  BOOL CreateStockObject(int index);
  int GetObject(int count, LPVOID buffer) const { return ::GetObject(m_hObject, count, buffer); }
  UINT GetObjectType() const { return ::GetObjectType(m_hObject); }

  static CGdiObject* FromHandle(HGDIOBJ object);
  static void DeleteTempMap();

  HGDIOBJ m_hObject = nullptr;

 private:
  bool stock_ = false;  // stock objects are never deleted
};

// The handle of a drawing object that may be absent (null for null).
inline HGDIOBJ SafeHandle(const CGdiObject* object) { return object ? object->m_hObject : nullptr; }
