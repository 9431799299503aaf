// What registering the program folder's controls leaves in the registry for
// a host's toolbox and for a client that browses type libraries: each
// control's library with the number of its picture, and its type library.
#include <gtest/gtest.h>

#include "ClassesText.h"
#include "ControlHost.h"
#include "win32/Utf.h"

namespace control_registration_test {

// Expects each class's ToolboxBitmap32 text to be its InprocServer32 text with the picture number
// appended, so a library text L with picture 101 must read "L, 101".
TEST(ControlRegistration, EachControlNamesItsToolboxPicture) {
  // Stops the test when no server was registered, as the lookups below would then have nothing to
  // find. RegisterControls does its work once per program, so either test may run first or alone.
  ASSERT_GE(controls_test::RegisterControls(), 1);
  struct Case {
    const char16_t* clsid;
    const char16_t* picture;
  };
  // The picture strings include the comma and space, so they can be appended to the library text
  // as they are.
  const Case cases[] = {
      {u"{8137771F-DA46-4DF9-BF0B-E7F71192DD20}", u", 202"},  // stimulus presentation
      {u"{A0E225CC-51A8-4157-91C4-55AA65A9DD20}", u", 101"},  // scale
      {u"{FDC7B7C5-0351-4761-94D7-F4F44618DD20}", u", 101"},  // MIDI player
      {u"{7B141959-9E98-4B46-9788-7C53317ADD20}", u", 101"},  // palette animation
      {u"{C9AC2D29-3BC5-488B-B2DA-FA649B8DDD20}", u", 101"},  // video animation
      {u"{CB6D9358-13D5-4670-8778-6E646C6ADD20}", u", 101"},  // shape animation
  };
  for (const Case& c : cases) {
    const std::u16string key = std::u16string(u"CLSID\\") + c.clsid;
    const std::u16string library = ClassesText(key + u"\\InprocServer32");
    // A '<' in the text is taken as the sign of a missing entry. The assertion ends the test
    // there, because without a library text the picture comparison means nothing.
    ASSERT_EQ(library.find(u'<'), std::u16string::npos) << win32::ToUtf8(c.clsid) << " is not registered";
    EXPECT_EQ(win32::ToUtf8(ClassesText(key + u"\\ToolboxBitmap32")), win32::ToUtf8(library + c.picture))
        << win32::ToUtf8(c.clsid);
  }
}

// Follows the registry from class to type library: the class's TypeLib text gives the library id,
// and the 1.0 key under that id must hold the help string, the file and the flags.
TEST(ControlRegistration, EachControlRegistersItsTypeLibrary) {
  ASSERT_GE(controls_test::RegisterControls(), 1);
  struct Case {
    const char16_t* clsid;
    const char16_t* typeLibrary;
    const char16_t* helpString;
  };
  const Case cases[] = {
      {u"{8137771F-DA46-4DF9-BF0B-E7F71192DD20}", u"{DBDFD98D-3BCE-4E33-A1E0-FF1AA253DD20}",
       u"Stimulux2 1.0 Type Library"},
      {u"{A0E225CC-51A8-4157-91C4-55AA65A9DD20}", u"{49BD72DA-350E-4DD9-BF37-A1CD7F7CDD20}",
       u"Scalora 2.0 Type Library"},
      {u"{FDC7B7C5-0351-4761-94D7-F4F44618DD20}", u"{72177F8F-E63F-4BDB-B95E-59F911D7DD20}",
       u"Midiforge2 2.0 Type Library"},
      {u"{7B141959-9E98-4B46-9788-7C53317ADD20}", u"{353363BB-5463-4114-937C-D85CE417DD20}",
       u"Palettix2 2.0 Type Library"},
      {u"{C9AC2D29-3BC5-488B-B2DA-FA649B8DDD20}", u"{63F2CA8E-5738-4EB7-AE46-4CCE4F0ADD20}",
       u"Mcimotion2 2.0 Type Library"},
      {u"{CB6D9358-13D5-4670-8778-6E646C6ADD20}", u"{463A6BA8-EFFD-4F57-A77D-F7864A71DD20}",
       u"Shapemotion2 2.0 Type Library"},
  };
  for (const Case& c : cases) {
    // Adds the class id to the message of any expectation that fails in this round.
    SCOPED_TRACE(win32::ToUtf8(c.clsid));
    const std::u16string key = std::u16string(u"CLSID\\") + c.clsid;
    EXPECT_EQ(ClassesText(key + u"\\TypeLib"), c.typeLibrary);
    // The key is 1.0 for each library, also where the help string says 2.0; that string is
    // compared only as text.
    const std::u16string version = std::u16string(u"TypeLib\\") + c.typeLibrary + u"\\1.0";
    EXPECT_EQ(win32::ToUtf8(ClassesText(version)), win32::ToUtf8(c.helpString));
    // 409 is the hexadecimal language id of US English. The file registered there must be the
    // control's own server, so moving the type library to a separate file would fail here.
    EXPECT_EQ(ClassesText(version + u"\\409\\win32"), ClassesText(key + u"\\InprocServer32"));
    // Zero means that no library flag, such as restricted or hidden, is set.
    EXPECT_EQ(ClassesText(version + u"\\FLAGS"), u"0");
  }
}

}  // namespace control_registration_test
