// The root of the MFC class tree, kept to what the suite needs: a virtual
// destructor so that owners can delete through a CObject pointer. There is
// no run-time class information or serialization here.
#pragma once

class CObject {
 public:
  virtual ~CObject() = default;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// An opaque place in a list or map; only the collection that handed it out
// can interpret it.
struct __POSITION {};
using POSITION = __POSITION*;
