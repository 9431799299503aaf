// What registering each device control library writes under
// HKEY_CLASSES_ROOT, and what unregistering it leaves.
#include <gtest/gtest.h>

#include <string>

#include "ClassesText.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "win32/Module.h"
#include "win32/Utf.h"

namespace {

// What one library is expected to register. The typeLibrary path already ends in the version, and
// localeKey is the locale id in hex without a prefix: 409 is 1033, English (United States), and 0
// is the neutral locale.
struct Registration {
  const char* library;
  const char16_t* clsid;
  const char16_t* threadingModel;
  const char16_t* typeLibrary;  // TypeLib\{id}\<version>
  const char16_t* helpString;
  const char16_t* localeKey;
};

const Registration kRegistrations[] = {
    {AURELON_QZRSENSCAL_LIBRARY, u"{FEE802E8-F23D-4F78-8664-856921D23461}", u"Apartment",
     u"TypeLib\\{4BA692A8-0E2B-4362-A956-5FA5BFC0207C}\\2.0", u"QZRSensCalCtrl 2.0 Type Library", u"409"},
    {AURELON_QZRSESSIONMGR_LIBRARY, u"{2F74B5D8-EFC0-44B2-A0F9-F284A7DB96F9}", u"Apartment",
     u"TypeLib\\{690ACCBF-C1C8-42CD-B766-4F7649119D19}\\1.0", u"QZRSessionMgrCtrl 1.0 Type Library", u"409"},
    {AURELON_CORVIXLIVE_LIBRARY, u"{87395359-A60D-4DE2-8A8D-9665F957B8BB}", u"Free",
     u"TypeLib\\{74BAEB41-87CB-4D7B-BC55-E4D387830FA2}\\1.0", u"QZRAurelonCorvixLiveCtrl 1.0 Type Library", u"0"},
};

HRESULT CallExport(HMODULE module, const char* name) {
  // A name that is not exported gives null, and E_FAIL then fails the caller's assertion instead
  // of crashing the test.
  const auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
  return function ? function() : E_FAIL;
}

TEST(ControlRegistration, EachLibraryRegistersItsThreadingModelAndTypeLibrary) {
  for (const Registration& r : kRegistrations) {
    SCOPED_TRACE(r.library);
    TempDir registry;
    ScopedEnvironment environment;
    // Set before the library is loaded, so that its keys land in this round's own folder and no
    // round sees another's.
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    HMODULE module = LoadLibrary(win32::FromUtf8(r.library).c_str());
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(CallExport(module, "DllRegisterServer"), S_OK);
    const std::u16string server = u"CLSID\\" + std::u16string(r.clsid) + u"\\InprocServer32";
    EXPECT_EQ(ClassesText(server, u"ThreadingModel"), r.threadingModel);
    const std::u16string typeLibrary = r.typeLibrary;
    // The path the library registered for itself serves as the reference: the win32 key has to
    // repeat it, and HELPDIR has to hold its folder.
    const std::u16string path = ClassesText(server);
    EXPECT_EQ(ClassesText(typeLibrary), r.helpString);
    EXPECT_EQ(ClassesText(typeLibrary + u"\\" + r.localeKey + u"\\win32"), path);
    EXPECT_EQ(ClassesText(typeLibrary + u"\\FLAGS"), u"0");
    EXPECT_EQ(ClassesText(typeLibrary + u"\\HELPDIR"), path.substr(0, path.find_last_of(u"\\/")));

    ASSERT_EQ(CallExport(module, "DllUnregisterServer"), S_OK);
    // Cuts the version off the path, so the whole key of the type library's id has to be gone, not
    // just its version.
    EXPECT_EQ(ClassesText(typeLibrary.substr(0, typeLibrary.rfind(u'\\'))), u"<missing>");
    EXPECT_EQ(ClassesText(server), u"<missing>");
    FreeLibrary(module);
  }
}

}  // namespace
