#include <gtest/gtest.h>

#include <thread>

#include "ComTestSupport.h"
#include "com/ClassFactoryT.h"
#include "com/ComPtr.h"
#include "com/ErrorInfo.h"
#include "com/TaskMem.h"
#include "win32/Registry.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

using com::testing::CallServerExport;
using com::testing::RegisteredServerTest;
using com::testing::TemporaryRegistry;

std::u16string RegistryText(const std::u16string& key, LPCOLESTR name = nullptr) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return u"<missing>";
  OLECHAR text[512] = {};
  DWORD size = sizeof text;
  const LONG result = RegQueryValueEx(opened, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
  RegCloseKey(opened);
  return result == ERROR_SUCCESS ? std::u16string(text) : u"<no value>";
}

std::u16string ClassText(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return text;
}

using CanUnloadNow = HRESULT (*)();

HRESULT ServerCanUnloadNow() {
  HMODULE module = GetModuleHandle(kTestServerLibrary);
  if (module == nullptr) return E_FAIL;
  return reinterpret_cast<CanUnloadNow>(GetProcAddress(module, "DllCanUnloadNow"))();
}

TEST_F(RegisteredServerTest, RegistrationWritesTheClassAndProgIdKeys) {
  const std::u16string classKey = u"CLSID\\" + ClassText(CLSID_TestCounter);
  EXPECT_NE(RegistryText(classKey + u"\\InprocServer32").find(u"libAurelonComTestServer.so"), std::u16string::npos);
  EXPECT_EQ(RegistryText(classKey + u"\\InprocServer32", u"ThreadingModel"), u"Apartment");
  EXPECT_EQ(RegistryText(classKey + u"\\ProgID"), kTestCounterProgId);
  EXPECT_EQ(RegistryText(classKey + u"\\VersionIndependentProgID"), kTestCounterIndependentProgId);
  EXPECT_EQ(RegistryText(std::u16string(kTestCounterProgId) + u"\\CLSID"), ClassText(CLSID_TestCounter));
  EXPECT_EQ(RegistryText(std::u16string(kTestCounterIndependentProgId) + u"\\CLSID"), ClassText(CLSID_TestCounter));
  EXPECT_EQ(RegistryText(std::u16string(kTestCounterIndependentProgId) + u"\\CurVer"), kTestCounterProgId);

  ASSERT_EQ(CallServerExport("DllUnregisterServer"), S_OK);
  EXPECT_EQ(RegistryText(classKey), u"<missing>");
  EXPECT_EQ(RegistryText(kTestCounterProgId), u"<missing>");
  CComPtr<ITestCounter> counter;
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_ITestCounter, reinterpret_cast<void**>(&counter)),
            REGDB_E_CLASSNOTREG);
}

TEST_F(RegisteredServerTest, CreatesByClassIdAndByEitherProgId) {
  for (LPCOLESTR progId : {kTestCounterProgId, kTestCounterIndependentProgId, u"aurelontest.COUNTER.1"}) {
    SCOPED_TRACE(win32::ToUtf8(progId));
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestCounter);
  }
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestCounter, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), kTestCounterProgId);
  CoTaskMemFree(progId);

  CComPtr<ITestCounter> counter;
  ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter,
                             reinterpret_cast<void**>(&counter)),
            S_OK);
  ASSERT_EQ(counter->put_Value(41), S_OK);
  LONG value = 0;
  ASSERT_EQ(counter->get_Value(&value), S_OK);
  EXPECT_EQ(value, 41);
}

TEST_F(RegisteredServerTest, UnknownClassesAndProgIdsAndRefusedRequests) {
  constexpr GUID kUnknown = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kUnknown, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"AurelonTest.Nothing", &clsid), CO_E_CLASSSTRING);
  LPOLESTR progId = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(kUnknown, &progId), REGDB_E_CLASSNOTREG);

  // Only in-process servers exist here.
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);

  CComPtr<IUnknown> outer;
  ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&outer)),
            S_OK);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, outer, CLSCTX_ALL, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
}

TEST_F(RegisteredServerTest, TheServerCanUnloadOnceItsObjectsAndLocksAreGone) {
  CComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_ALL, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  CComPtr<ITestCounter> counter;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestCounter, reinterpret_cast<void**>(&counter)), S_OK);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  factory.Release();
  EXPECT_EQ(ServerCanUnloadNow(), S_FALSE);
  counter.Release();
  EXPECT_EQ(ServerCanUnloadNow(), S_FALSE) << "LockServer still holds it";

  ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_ALL, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  factory.Release();
  EXPECT_EQ(ServerCanUnloadNow(), S_OK);

  // Freeing the library does not stop later activations from loading it again.
  CoFreeUnusedLibraries();
  ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_ITestCounter,
                             reinterpret_cast<void**>(&counter)),
            S_OK);
  EXPECT_EQ(counter->put_Value(1), S_OK);
}

TEST(ActivationTest, RegistrationFreeServerLibrary) {
  TemporaryRegistry registry;
  void* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_ITestCounter, &object),
            REGDB_E_CLASSNOTREG);
  com::RegisterServerLibrary(CLSID_TestCounter, kTestServerLibrary);
  CComPtr<ITestCounter> counter;
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_ITestCounter,
                             reinterpret_cast<void**>(&counter)),
            S_OK);
  constexpr GUID kMissing = {0x87654321, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  com::RegisterServerLibrary(kMissing, u"NoSuchServer.dll");
  EXPECT_EQ(CoCreateInstance(kMissing, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
  com::RegisterServerLibrary(CLSID_TestCounter, nullptr);
  com::RegisterServerLibrary(kMissing, nullptr);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_ITestCounter, &object),
            REGDB_E_CLASSNOTREG);
}

// A class linked into the program and registered at run time.
DEFINE_GUID(CLSID_LocalThing, 0x0B0E4D10, 0x2C3A, 0x4D55, 0x8E, 0x11, 0x5A, 0x6B, 0x7C, 0x8D, 0x9E, 0xAF);

class LocalThing final : public com::Object<ISupportErrorInfo> {
 public:
  HRESULT InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }
};

TEST(ActivationTest, ClassesRegisteredInProcessWithTheirProgId) {
  TemporaryRegistry registry;
  CComPtr<IClassFactory> factory;
  ASSERT_EQ(com::CreateClassFactory<LocalThing>(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(com::RegisterClassObject(CLSID_LocalThing, u"Local.Thing.1", factory, &cookie), S_OK);

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"local.thing.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_LocalThing);
  CComPtr<ISupportErrorInfo> thing;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISupportErrorInfo,
                             reinterpret_cast<void**>(&thing)),
            S_OK);

  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
}

TEST(ActivationTest, CoInitializeCountsPerThread) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
  HRESULT other = E_FAIL;
  std::thread([&] {
    other = CoInitialize(nullptr);
    CoUninitialize();
  }).join();
  EXPECT_EQ(other, S_OK);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK) << "balanced calls leave the thread uninitialised";
  CoUninitialize();
}

}  // namespace
