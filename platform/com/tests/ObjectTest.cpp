/*
 * Exercises the reference counting and interface lookup that com::Object gives a class, using a
 * small Widget with two interfaces. Tests create it through com::CreateObject, which returns it
 * with one reference, and move between its interfaces by QueryInterface. Widget sets a flag owned
 * by the test when it is destroyed, which shows the moment of the last Release. The module lock
 * count is watched as well, since it has to rise and fall with the object.
 */
#include <gtest/gtest.h>

#include "com/ComPtr.h"
#include "com/Dispatch.h"
#include "com/ErrorInfo.h"
#include "com/Module.h"
#include "com/Object.h"
#include "com/Stream.h"

namespace object_test {

// Two interfaces, one of which extends IDispatch, so QueryInterface must
// find ids through the extended interfaces too.
DEFINE_GUID(IID_IWidget, 0x3C0D2F80, 0x7A61, 0x4F0B, 0x8D, 0x12, 0x44, 0x55, 0x66, 0x77, 0x88, 0x01);

struct IWidget : IDispatch {
  virtual HRESULT Size(LONG* size) = 0;

 protected:
  // Protected so that a client cannot delete through the interface; the object's life ends through
  // Release.
  ~IWidget() = default;
};

}  // namespace object_test

// Names IDispatch as the interface that IWidget extends. Widget lists just IWidget and
// ISupportErrorInfo, yet must answer a query for IDispatch too.
COM_INTERFACE_ID(object_test::IWidget, IDispatch, object_test::IID_IWidget);

namespace {

using object_test::IID_IWidget;
using object_test::IWidget;

class Widget final : public com::Object<IWidget, ISupportErrorInfo> {
 public:
  // The flag must outlive the object, since the destructor writes to it. The tests therefore
  // declare it before the smart pointer, which is then destroyed first.
  explicit Widget(bool* destroyed) : destroyed_(destroyed) {}
  ~Widget() override { *destroyed_ = true; }

  HRESULT Size(LONG* size) override {
    *size = 3;
    return S_OK;
  }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

 private:
  bool* destroyed_;
};

// COM requires a query for IUnknown to give the same pointer from whichever interface it starts,
// so comparing these pointers tells whether two interfaces belong to one object. The reference is
// given back at once: the result is for comparison, and the caller's own reference keeps the
// object alive.
IUnknown* Identity(IUnknown* object) {
  IUnknown* identity = nullptr;
  object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  identity->Release();
  return identity;
}

TEST(ObjectTest, QueryInterfaceKeepsOneIdentityAndRefusesOtherInterfaces) {
  bool destroyed = false;
  CComPtr<IWidget> widget;
  ASSERT_EQ(com::CreateObject<Widget>(IID_IWidget, reinterpret_cast<void**>(&widget), &destroyed), S_OK);

  CComQIPtr<ISupportErrorInfo> support(widget);
  // Starting from the second interface makes the query cross over to the first one's base.
  CComQIPtr<IDispatch> dispatch(static_cast<IUnknown*>(support));
  ASSERT_TRUE(support && dispatch);
  EXPECT_EQ(static_cast<IUnknown*>(dispatch.p), static_cast<IUnknown*>(widget.p)) << "IDispatch is the dual interface";
  EXPECT_EQ(Identity(support), Identity(widget));
  EXPECT_EQ(Identity(dispatch), Identity(widget));
  EXPECT_TRUE(widget.IsEqualObject(support));

  // Starts non-null so that the check below proves a refused query clears the output.
  void* stream = reinterpret_cast<void*>(1);
  EXPECT_EQ(widget->QueryInterface(IID_IStream, &stream), E_NOINTERFACE);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(widget->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  CComQIPtr<IStream> noStream(widget);
  EXPECT_FALSE(noStream);
}

TEST(ObjectTest, TheLastReleaseDestroysTheObjectAndFreesTheModule) {
  // Compared as a difference, because the count covers the whole module and need not start at 0.
  const LONG before = com::ModuleLockCount();
  bool destroyed = false;
  IWidget* widget = nullptr;
  ASSERT_EQ(com::CreateObject<Widget>(IID_IWidget, reinterpret_cast<void**>(&widget), &destroyed), S_OK);
  EXPECT_EQ(com::ModuleLockCount(), before + 1);
  // Creation gave one reference, this makes two and the query below three. The three releases then
  // return 2, 1 and 0, whichever interface they go through.
  EXPECT_EQ(widget->AddRef(), 2u);
  ISupportErrorInfo* support = nullptr;
  ASSERT_EQ(widget->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
  EXPECT_EQ(widget->Release(), 2u);
  EXPECT_EQ(support->Release(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(widget->Release(), 0u);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(com::ModuleLockCount(), before);
}

TEST(ObjectTest, SmartPointersCountTheirReferences) {
  bool destroyed = false;
  CComPtr<IWidget> first;
  ASSERT_EQ(com::CreateObject<Widget>(IID_IWidget, reinterpret_cast<void**>(&first), &destroyed), S_OK);
  {
    // The copy raises the count to two. The move, Detach and Attach only pass that second
    // reference along, and attached gives it up at the end of the block. One Release too many on
    // the way would destroy the widget there.
    CComPtr<IWidget> copy = first;
    CComPtr<IWidget> moved = std::move(copy);
    EXPECT_FALSE(copy);
    IWidget* detached = moved.Detach();
    CComPtr<IWidget> attached;
    attached.Attach(detached);
  }
  EXPECT_FALSE(destroyed);
  IWidget* out = nullptr;
  // CopyTo adds a reference for out, so clearing first does not yet destroy the widget.
  ASSERT_EQ(first.CopyTo(&out), S_OK);
  first = nullptr;
  EXPECT_FALSE(destroyed);
  out->Release();
  EXPECT_TRUE(destroyed);
}

}  // namespace
