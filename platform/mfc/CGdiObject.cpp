/*
 * Ties drawing object handles to their C++ wrappers. Attach records an owning wrapper in a
 * process-wide map under a mutex, and Detach takes it out again. FromHandle looks there first and
 * otherwise hands out a borrowed wrapper from a map private to the calling thread.
 */
#include "mfc/CGdiObject.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "mfc/CBitmap.h"
#include "mfc/CBrush.h"
#include "mfc/CFont.h"
#include "mfc/CPalette.h"
#include "mfc/CPen.h"
#include "mfc/CRgn.h"

namespace {

// Handles owned by wrappers, for every thread (objects may be made on one
// thread and selected on another).
struct PermanentObjectMap {
  std::mutex mutex;
  std::unordered_map<HGDIOBJ, CGdiObject*> wrappers;
};

PermanentObjectMap& PermanentObjects() {
  // Allocated once and never freed, so wrappers with static lifetime can still unregister while
  // the program exits.
  static PermanentObjectMap* map = new PermanentObjectMap;
  return *map;
}

thread_local std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> t_temporaryObjects;

std::unique_ptr<CGdiObject> WrapperFor(DWORD type) {
  switch (type) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    case OBJ_PAL: return std::make_unique<CPalette>();
    default: return std::make_unique<CGdiObject>();
  }
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  m_hObject = object;
  std::lock_guard lock(PermanentObjects().mutex);
  PermanentObjects().wrappers[object] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  if (object) {
    std::lock_guard lock(PermanentObjects().mutex);
    auto found = PermanentObjects().wrappers.find(object);
    // Two wrappers can attach the same stock handle, and the later one takes the map entry; the
    // earlier must not erase it.
    if (found != PermanentObjects().wrappers.end() && found->second == this) PermanentObjects().wrappers.erase(found);
  }
  m_hObject = nullptr;
  // Cleared so that a handle attached later is not mistaken for a stock one and left undeleted.
  stock_ = false;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Read before Detach, which resets the flag. Detach also unregisters the handle before it is
  // deleted, so a reused handle value cannot lead to this wrapper.
  const bool stock = stock_;
  HGDIOBJ object = Detach();
  return stock ? TRUE : ::DeleteObject(object);
}

BOOL CGdiObject::CreateStockObject(int index) {
  if (!Attach(::GetStockObject(index))) return FALSE;
  stock_ = true;
  return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  if (!object) return nullptr;
  {
    std::lock_guard lock(PermanentObjects().mutex);
    auto found = PermanentObjects().wrappers.find(object);
    if (found != PermanentObjects().wrappers.end()) return found->second;
  }
  // A handle value can come back for another kind of object once the
  // first is deleted, so a temporary of the wrong class is replaced.
  const DWORD type = ::GetObjectType(object);
  std::unique_ptr<CGdiObject>& temporary = t_temporaryObjects[object];
  if (!temporary || temporary->GetObjectType() != type || temporary->m_hObject != object) {
    temporary = WrapperFor(type);
    // Set directly, not through Attach, which would register the temporary as an owner.
    temporary->m_hObject = object;
    temporary->stock_ = true;  // a temporary never deletes what it wraps
  }
  return temporary.get();
}

void CGdiObject::DeleteTempMap() {
  // With the handle nulled, each destructor's DeleteObject returns at once.
  for (auto& [handle, wrapper] : t_temporaryObjects) wrapper->m_hObject = nullptr;
  t_temporaryObjects.clear();
}
