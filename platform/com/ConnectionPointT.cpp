#include "com/ConnectionPointT.h"

#include <algorithm>

#include "com/Enumerator.h"

namespace com {

// The locale events are raised with.
constexpr LCID kEventLocale = 1024;

ConnectionPoint::~ConnectionPoint() {
  for (const CONNECTDATA& connection : connections_) connection.pUnk->Release();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (iid == nullptr) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (container == nullptr) return E_POINTER;
  container_->AddRef();
  *container = container_;
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie == nullptr) return E_POINTER;
  *cookie = 0;
  if (sink == nullptr) return E_POINTER;
  IUnknown* outgoing = nullptr;
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&outgoing)))) return CONNECT_E_CANNOTCONNECT;
  std::lock_guard lock(mutex_);
  *cookie = nextCookie_++;
  connections_.push_back({outgoing, *cookie});
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  IUnknown* sink = nullptr;
  {
    std::lock_guard lock(mutex_);
    const auto found = std::ranges::find(connections_, cookie, &CONNECTDATA::dwCookie);
    if (found == connections_.end()) return CONNECT_E_NOCONNECTION;
    sink = found->pUnk;
    connections_.erase(found);
  }
  sink->Release();
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections == nullptr) return E_POINTER;
  std::vector<CONNECTDATA> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = connections_;
  }
  return CreateObject<Enumerator<IEnumConnections, CONNECTDATA>>(IID_IEnumConnections,
                                                                   reinterpret_cast<void**>(connections),
                                                                   std::move(snapshot));
}

std::vector<IUnknown*> ConnectionPoint::Sinks() {
  std::lock_guard lock(mutex_);
  std::vector<IUnknown*> sinks;
  for (const CONNECTDATA& connection : connections_) {
    connection.pUnk->AddRef();
    sinks.push_back(connection.pUnk);
  }
  return sinks;
}

HRESULT ConnectionPoint::Fire(DISPID id, std::span<const VARIANT> arguments) {
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  HRESULT result = S_OK;
  for (IUnknown* sink : Sinks()) {
    // The sink answered the outgoing interface, a dispatch interface, so
    // its pointer is an IDispatch one.
    auto* dispatch = static_cast<IDispatch*>(sink);
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    const HRESULT hr = dispatch->Invoke(id, IID_NULL, kEventLocale, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    if (FAILED(hr)) result = hr;
    sink->Release();
  }
  return result;
}

HRESULT ConnectionPoint::Fire(DISPID id, std::initializer_list<_variant_t> arguments) {
  const std::vector<VARIANT> values(arguments.begin(), arguments.end());
  return Fire(id, std::span<const VARIANT>(values));
}

HRESULT ConnectionPointContainerImpl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points == nullptr) return E_POINTER;
  std::vector<IConnectionPoint*> snapshot(points_.begin(), points_.end());
  return CreateObject<Enumerator<IEnumConnectionPoints, IConnectionPoint*>>(
      IID_IEnumConnectionPoints, reinterpret_cast<void**>(points), std::move(snapshot));
}

HRESULT ConnectionPointContainerImpl::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  for (ConnectionPoint* candidate : points_) {
    if (candidate->Interface() != riid) continue;
    candidate->AddRef();
    *point = candidate;
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}

}  // namespace com
