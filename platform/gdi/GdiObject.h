// The root of every drawing object (pens, brushes, fonts, bitmaps, regions,
// palettes and device contexts) and the table that turns handles into
// objects. A handle is the object's address; the table keeps the object
// alive and tells live handles from stale ones. Device contexts hold their
// selected objects by shared pointer, so deleting a selected object only
// invalidates the handle and the DC keeps drawing with it.
#pragma once

#include <memory>

#include "gdi/Gdi.h"

namespace gdi {

class Object {
 public:
  explicit Object(DWORD type) : type_(type) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  DWORD Type() const { return type_; }
  // Stock objects live for the whole process; DeleteObject ignores them.
  bool IsStock() const { return stock_; }
  void MarkStock() { stock_ = true; }

 private:
  DWORD type_;
  bool stock_ = false;
};

HGDIOBJ Register(std::shared_ptr<Object> object);
std::shared_ptr<Object> Lookup(const void* handle);
// Forgets a handle; false for stock objects and unknown handles.
bool Unregister(const void* handle);

template <class T>
std::shared_ptr<T> LookupAs(const void* handle) {
  return std::dynamic_pointer_cast<T>(Lookup(handle));
}

template <class Handle, class T, class... Args>
Handle Make(Args&&... args) {
  return static_cast<Handle>(Register(std::make_shared<T>(std::forward<Args>(args)...)));
}

}  // namespace gdi
