/*
 * Checks helpers that the device controls build on: the texts composed for QZRAPI errors and their
 * way into COM error info, the language library's version window and string lookup, the packing of
 * module versions, and the limits of OLE dates. The language and version tests load or read
 * libraries from folders named after a version. A scripted responder answers the message box of a
 * refused library, so no user is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/Bstr.h"
#include "com/ErrorInfo.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/QZRControlBase.h"
#include "win32/Responder.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

std::string Describe(const CQZRAPI_Exception& exception) {
  return win32::ToUtf8(ComposeQZRAPIDescription(exception));
}

// The second number of a file system error is printed as eight hex digits, so
// ERROR_SHARING_VIOLATION, 32, reads 0x00000020. A code without a text of its own falls back to
// the unknown error text, which names the code and the class but not the method.
TEST(QZRAPIDescription, ComposesFormatsAndTableTexts) {
  struct Case {
    CQZRAPI_Exception exception;
    std::string description;
  } cases[] = {
      {CQZRAPI_Exception(u"CQZRSession", u"Open", QZRAPI_E_FILE_SYSTEM, 2),
       "File system error : 0x00000002.\nNo such file or directory"},
      // The system's text for the Windows code, not for an errno of that number.
      {CQZRAPI_Exception(u"CQZRSession", u"Open", QZRAPI_E_FILE_SYSTEM, ERROR_ACCESS_DENIED),
       "File system error : 0x00000005.\nPermission denied"},
      {CQZRAPI_Exception(u"CQZRSession", u"Open", QZRAPI_E_FILE_SYSTEM, ERROR_SHARING_VIOLATION),
       "File system error : 0x00000020.\nDevice or resource busy"},
      {CQZRAPI_Exception(u"CQZRSession", u"Open", QZRAPI_E_FILE_SYSTEM, ERROR_FILE_EXISTS),
       "File system error : 0x00000050.\nFile exists"},
      {CQZRAPI_Exception(u"CQZRSession", u"CreateCIT(void)", QZRAPI_E_ALLOC_MEMORY, 0),
       "Error allocating memory in CQZRSession::CreateCIT(void)."},
      {CQZRAPI_Exception(u"CQZRSession", u"", QZRAPI_E_ALLOC_MEMORY, 0), "Error allocating memory in CQZRSession."},
      {CQZRAPI_Exception(u"", u"ReadMSFH()", QZRAPI_E_ALLOC_MEMORY, 0), "Error allocating memory ."},
      // The live control's ftd2xx text is its own; here the code is unknown.
      {CQZRAPI_Exception(u"CQZRSessionMgr", u"x", QZRAPI_E_FTD2XX, 0),
       "QZRAPI unknown error 0x80040102 in class CQZRSessionMgr."},
      {CQZRAPI_Exception(u"K", u"x", 0x800400DA, 0), "QZRAPI unknown error 0x800400DA in class K."},
      {CQZRAPI_Exception(u"K", u"x", 0x8004010C, 0), "QZRAPI unknown error 0x8004010C in class K."},
      {CQZRAPI_Exception(u"K", u"x", 0x8004010B, 0), "Failed to load the QZCMD.DLL module."},
      // An internal error given by its code shows the number 0.
      {CQZRAPI_Exception(u"CQZRMasterSessionFile", u"Format(TCHAR*,T_DWORD,T_LONG)", QZRAPI_E_INTERNAL, 0),
       "QZRAPI Internal error 0x00000000.\nCQZRMasterSessionFile"},
      {CQZRAPI_Exception(QZRAPI_E_INTERNAL), "QZRAPI Internal error 0x00000000.\nUnspecified"},
      {CQZRAPI_Exception(u"CQZRSession", u"x", u"detail"), "QZRAPI Internal error 0x0000003B.\nCQZRSession"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(c.exception), c.description);
}

TEST(QZRAPIDescription, IsReportedWithTheProgIdAsSource) {
  const HRESULT hr = ReportQZRAPIError(GUID_NULL, GUID_NULL, u"CQZRSessionMgr", u"get_Root", 0x800400F4);
  EXPECT_EQ(hr, static_cast<HRESULT>(0x800400F4));
  IErrorInfo* info = nullptr;
  // GetErrorInfo hands over the thread's pending error object and clears it, so the test owns that
  // reference and has to release it, as it has to free the description string.
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  BSTR description = nullptr;
  info->GetDescription(&description);
  EXPECT_EQ(std::u16string(description), u"No valid root location specified.");
  SysFreeString(description);
  info->Release();
}

// The file name is the same for each tag, and the folder alone tells the versions apart:
// "2_7_0_12" leads to lang_2_7_0_12.
std::u16string StandIn(const char* tag) {
  return win32::FromUtf8(std::string(QZRAPILANG_FOLDERS) + "/lang_" + tag + "/QZRSensCalCtrl.dll");
}

TEST(QZRAPILanguageDll, KeepsOnlyLibrariesInsideTheControlsWindow) {
  struct Case {
    const char* tag;
    DWORD first;
    bool kept;
  } cases[] = {
      {"3_0_0_0", kQZRAPILangVersion2First, false}, {"2_7_0_12", kQZRAPILangVersion2First, true},
      {"1_9_0_0", kQZRAPILangVersion2First, false}, {"3_0_0_0", kQZRAPILangSensCalFirst, false},
      {"2_7_0_12", kQZRAPILangSensCalFirst, true},  {"1_9_0_0", kQZRAPILangSensCalFirst, true},
  };
  for (const Case& c : cases) {
    win32::ScriptedResponder responder;
    // Load raises the box from inside the call, so the answer has to be scripted beforehand.
    responder.OnMessageBox(u"is not compatible", IDOK);
    CQZRAPILanguageDll library;
    EXPECT_EQ(library.Load(StandIn(c.tag), c.first, kQZRAPILangVersion2Last), c.kept) << c.tag;
    const auto requests = responder.Requests();
    // This has to be an ASSERT: with no request recorded for a refused library, reading
    // requests[0] below would run past the end of the list.
    ASSERT_EQ(requests.size(), c.kept ? 0u : 1u) << c.tag;
    if (c.kept) continue;
    EXPECT_EQ(requests[0].caption, u"QZRAPI Error Dialog");
    EXPECT_EQ(requests[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    const std::string text = win32::ToUtf8(requests[0].text);
    const std::string version = std::string(c.tag).substr(0, 1) + "." + std::string(c.tag).substr(2, 1) + ".0.0";
    EXPECT_NE(text.find("(" + version + ") is not compatible with the current version of the QZRSensCalCtrl.dll"),
              std::string::npos)
        << text;
  }
}

TEST(QZRAPILanguageDll, TextsComeFromTheLibraryFirstThenTheControl) {
  CQZRAPILanguageDll library;
  std::u16string text;
  // No library is loaded yet, so this text comes from the control's own strings.
  EXPECT_TRUE(library.LoadText(22539, text));
  EXPECT_EQ(text, u"No error");
  ASSERT_TRUE(library.Load(StandIn("2_7_0_12"), kQZRAPILangVersion2First, kQZRAPILangVersion2Last));
  EXPECT_TRUE(library.LoadText(22539, text));
  EXPECT_EQ(text, u"Sin error");
  // The loaded library translates 22539 but has no 22553, so the lookup falls through to the
  // control.
  EXPECT_TRUE(library.LoadText(22553, text));
  EXPECT_EQ(text, u"Failed to save/update database file.");
  // An id found in neither place returns false yet still fills the text, with the id padded to
  // five digits.
  EXPECT_FALSE(library.LoadText(1234, text));
  EXPECT_EQ(text, u"<STRING_01234_NOT_FOUND>");
}

TEST(QZRAPIVersion, PacksMajorMinorAndTheFourthPart) {
  DWORD version = 0;
  ASSERT_EQ(GetQZRModuleVersion(GUID_NULL, GUID_NULL, StandIn("2_3_4_439").substr(0, StandIn("2_3_4_439").rfind(u'/')) +
                                                          u"/libQZRAPILang.so",
                                &version),
            S_OK);
  EXPECT_EQ(version >> 24, 2u);
  EXPECT_EQ((version >> 16) & 0xFF, 3u);
  EXPECT_EQ(version & 0xFFFF, 439u);
  EXPECT_EQ(GetQZRModuleVersion(GUID_NULL, GUID_NULL, u"/nonexistent/lib.so", &version), static_cast<HRESULT>(0x80040101));
  // The file is missing here too, so the different code shows that the null pointer is checked
  // first.
  EXPECT_EQ(GetQZRModuleVersion(GUID_NULL, GUID_NULL, u"/nonexistent/lib.so", nullptr), static_cast<HRESULT>(0x800400FE));
}

TEST(QZRDates, BoundsPartsAndConversions) {
  struct Case {
    DATE date;
    // OLE dates count days from 30 December 1899, so the whole numbers here are 1 January 100 and
    // 31 December 9999. Both are valid, but a time of day past either is refused, though it still
    // falls on the same day.
    bool valid;
  } bounds[] = {{-657434.0, true}, {-657434.5, false}, {2958465.0, true}, {2958465.5, false}, {2958466.0, false}};
  for (const Case& c : bounds) EXPECT_EQ(QZRIsValidDate(c.date), c.valid) << c.date;
  const DATE date = QZRMakeDate(2024, 3, 7, 13, 45, 30);
  EXPECT_EQ(QZRGetDatePart(date, QZRDatePart::Year), 2024);
  EXPECT_EQ(QZRGetDatePart(date, QZRDatePart::Month), 3);
  EXPECT_EQ(QZRGetDatePart(date, QZRDatePart::Day), 7);
  // 13:45:30 is 49530/86400 of a day, which a double cannot hold exactly. The parts have to be
  // rounded to the second, since cutting off could give 29.
  EXPECT_EQ(QZRGetDatePart(date, QZRDatePart::Hour), 13);
  EXPECT_EQ(QZRGetDatePart(date, QZRDatePart::Minute), 45);
  EXPECT_EQ(QZRGetDatePart(date, QZRDatePart::Second), 30);
  // 30 February does not roll over into March; it gives the invalid date, whose parts are invalid
  // in turn.
  EXPECT_EQ(QZRMakeDate(2024, 2, 30, 0, 0, 0), kQZRInvalidDate);
  EXPECT_EQ(QZRGetDatePart(kQZRInvalidDate, QZRDatePart::Year), kQZRInvalidDatePart);
}

}  // namespace
