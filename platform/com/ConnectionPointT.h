// com::ConnectionPoint and com::ConnectionPointContainerImpl: the source
// side of events.
//
//   class Meter : public com::Object<IMeter, com::ConnectionPointContainerImpl> {
//     Meter() { AddConnectionPoint(events_); }
//     com::ConnectionPoint events_{this, DIID__IMeterEvents};
//     void OnLevel(long level) { events_.Fire(1, {_variant_t(level)}); }
//   };
//
// A connection point lives inside its object and shares the object's
// reference count, so a client holding it keeps the object alive.
#pragma once

#include <initializer_list>
#include <mutex>
#include <span>
#include <vector>

#include "com/ConnectionPoint.h"
#include "com/Dispatch.h"
#include "com/VariantT.h"

namespace com {

class ConnectionPoint final : public IConnectionPoint {
 public:
  // `container` is the object holding this connection point; `iid` the
  // outgoing interface sinks must answer.
  ConnectionPoint(IConnectionPointContainer* container, REFIID iid) : container_(container), iid_(iid) {}
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;
  ~ConnectionPoint();

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override { return container_->AddRef(); }
  ULONG Release() override { return container_->Release(); }

  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  const IID& Interface() const { return iid_; }

  // The sinks connected now, each with a reference for the caller.
  std::vector<IUnknown*> Sinks();

  // Raises an event of a dispatch interface on every sink: Invoke with the
  // dispatch id, locale 1024 and DISPATCH_METHOD, the arguments given left
  // to right (they are passed reversed, as Invoke expects). The sinks are
  // called outside any lock, so a sink may Unadvise from the event. Answers
  // the last failure of a sink, else S_OK.
  HRESULT Fire(DISPID id, std::span<const VARIANT> arguments = {});
  HRESULT Fire(DISPID id, std::initializer_list<_variant_t> arguments);

 private:
  IConnectionPointContainer* container_;
  IID iid_;
  std::mutex mutex_;
  std::vector<CONNECTDATA> connections_;
  DWORD nextCookie_ = 1;
};

class ConnectionPointContainerImpl : public IConnectionPointContainer {
 public:
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

 protected:
  ConnectionPointContainerImpl() = default;
  ~ConnectionPointContainerImpl() = default;
  // Registers a connection point of the object (it outlives nothing: it is
  // a member of the same object).
  void AddConnectionPoint(ConnectionPoint& point) { points_.push_back(&point); }

 private:
  std::vector<ConnectionPoint*> points_;
};

}  // namespace com

template <>
struct com::InterfaceTraits<com::ConnectionPointContainerImpl> : com::InterfaceTraits<IConnectionPointContainer> {};
