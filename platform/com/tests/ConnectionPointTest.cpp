#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComTestSupport.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/ConnectionPoint.h"
#include "com/Object.h"
#include "com/Variant.h"

namespace {

// A client's event sink: records every event it is called with.
class Sink final : public com::Object<ITestCounterEvents> {
 public:
  struct Event {
    DISPID id;
    WORD flags;
    LONG level;
    std::u16string note;
  };

  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (params->cArgs != 2 || params->rgvarg[1].vt != VT_I4 || params->rgvarg[0].vt != VT_BSTR)
      return DISP_E_BADPARAMCOUNT;
    const BSTR note = params->rgvarg[0].bstrVal;  // a null BSTR is the empty text
    events.push_back({id, flags, params->rgvarg[1].lVal, note != nullptr ? note : u""});
    return S_OK;
  }

  std::vector<Event> events;
};

class ConnectionPointTest : public com::testing::RegisteredServerTest {
 protected:
  void SetUp() override {
    RegisteredServerTest::SetUp();
    ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_ITestCounter,
                               reinterpret_cast<void**>(&counter_)),
              S_OK);
    CComQIPtr<IConnectionPointContainer> container(counter_);
    ASSERT_TRUE(container);
    ASSERT_EQ(container->FindConnectionPoint(DIID_ITestCounterEvents, &point_), S_OK);
    sink_ = new Sink;
  }

  HRESULT Raise(LONG level, const char16_t* note) {
    BSTR text = SysAllocString(note);
    const HRESULT hr = counter_->Raise(level, text);
    SysFreeString(text);
    return hr;
  }

  CComPtr<ITestCounter> counter_;
  CComPtr<IConnectionPoint> point_;
  CComPtr<Sink> sink_;
};

TEST_F(ConnectionPointTest, EventsReachAdvisedSinksUntilUnadvise) {
  DWORD cookie = 0;
  ASSERT_EQ(point_->Advise(sink_, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  ASSERT_EQ(Raise(7, u"seven"), S_OK);
  ASSERT_EQ(sink_->events.size(), 1u);
  EXPECT_EQ(sink_->events[0].id, kEventChanged);
  EXPECT_EQ(sink_->events[0].flags, DISPATCH_METHOD);
  EXPECT_EQ(sink_->events[0].level, 7);
  EXPECT_EQ(sink_->events[0].note, u"seven");

  ASSERT_EQ(point_->Unadvise(cookie), S_OK);
  EXPECT_EQ(point_->Unadvise(cookie), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(Raise(8, u"eight"), S_OK);
  EXPECT_EQ(sink_->events.size(), 1u);
}

TEST_F(ConnectionPointTest, EverySinkHasItsOwnCookie) {
  CComPtr<Sink> second = new Sink;
  DWORD first = 0, other = 0;
  ASSERT_EQ(point_->Advise(sink_, &first), S_OK);
  ASSERT_EQ(point_->Advise(second, &other), S_OK);
  EXPECT_NE(first, other);

  CComPtr<IEnumConnections> connections;
  ASSERT_EQ(point_->EnumConnections(&connections), S_OK);
  CONNECTDATA data[3] = {};
  ULONG fetched = 0;
  EXPECT_EQ(connections->Next(3, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(data[0].dwCookie, first);
  EXPECT_EQ(data[1].dwCookie, other);
  for (ULONG index = 0; index < fetched; ++index) data[index].pUnk->Release();

  ASSERT_EQ(point_->Unadvise(first), S_OK);
  ASSERT_EQ(Raise(1, u"one"), S_OK);
  EXPECT_TRUE(sink_->events.empty());
  EXPECT_EQ(second->events.size(), 1u);
  ASSERT_EQ(point_->Unadvise(other), S_OK);
}

TEST_F(ConnectionPointTest, RefusesSinksAndInterfacesItDoesNotKnow) {
  DWORD cookie = 0;
  // The counter itself is no sink of its own events.
  EXPECT_EQ(point_->Advise(counter_, &cookie), CONNECT_E_CANNOTCONNECT);
  CComQIPtr<IConnectionPointContainer> container(counter_);
  CComPtr<IConnectionPoint> other;
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &other), CONNECT_E_NOCONNECTION);

  IID iid{};
  ASSERT_EQ(point_->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, DIID_ITestCounterEvents);
  CComPtr<IConnectionPointContainer> owner;
  ASSERT_EQ(point_->GetConnectionPointContainer(&owner), S_OK);
  EXPECT_TRUE(owner.IsEqualObject(counter_));

  CComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
  IConnectionPoint* found[2] = {};
  ULONG fetched = 0;
  EXPECT_EQ(points->Next(2, found, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(found[0], point_.p);
  found[0]->Release();
}

TEST_F(ConnectionPointTest, AHeldConnectionPointKeepsItsObjectAlive) {
  DWORD cookie = 0;
  ASSERT_EQ(point_->Advise(sink_, &cookie), S_OK);
  counter_.Release();
  CComPtr<IConnectionPointContainer> owner;
  ASSERT_EQ(point_->GetConnectionPointContainer(&owner), S_OK);
  CComQIPtr<ITestCounter> counter(owner);
  ASSERT_EQ(counter->Raise(3, nullptr), S_OK);
  EXPECT_EQ(sink_->events.size(), 1u);
}

}  // namespace
