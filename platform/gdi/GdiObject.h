// The root of every drawing object (pens, brushes, fonts, bitmaps, regions,
// palettes and device contexts) and the table that turns handles into
// objects. A handle is the object's address; the table keeps the object
// alive and tells live handles from stale ones. Device contexts hold their
// selected objects by shared pointer, so deleting a selected object only
// invalidates the handle and the DC keeps drawing with it.
//
// Window DCs, pens and brushes are made and deleted at every paint. One of
// those deleted while nothing else holds it is kept, emptied (Park), and
// made again in place under its old handle by the next Make of its kind
// (Renew), so that painting allocates nothing; Windows hands out freed
// handles again too.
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
  // Whether a deleted object of this kind is kept for the next Make.
  virtual bool Reusable() const { return false; }
  // Lets go of what a kept object holds (selected objects, surfaces).
  virtual void Park() {}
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

// A kept object of `type` made again by `renew(object, context)` and
// registered under its old handle; null when none is kept.
using Renewal = void (*)(Object& object, void* context);
HGDIOBJ Revive(DWORD type, Renewal renew, void* context);

// A new object, or a kept one of its kind made again with the same
// arguments when T can be (it has Renew(args...) and kReusedType).
template <class Handle, class T, class... Args>
Handle Make(Args&&... args) {
  if constexpr (requires(T& object) {
                  object.Renew(args...);
                  T::kReusedType;
                }) {
    auto renew = [&](Object& object) { static_cast<T&>(object).Renew(args...); };
    using Renew = decltype(renew);
    if (HGDIOBJ kept = Revive(T::kReusedType, [](Object& object, void* context) { (*static_cast<Renew*>(context))(object); },
                              &renew))
      return static_cast<Handle>(kept);
  }
  return static_cast<Handle>(Register(std::make_shared<T>(std::forward<Args>(args)...)));
}

}  // namespace gdi
