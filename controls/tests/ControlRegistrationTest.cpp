// What registering the program folder's controls leaves in the registry for
// a host's toolbox: each control's library with the number of its picture.
#include <gtest/gtest.h>

#include "ClassesText.h"
#include "ControlHost.h"
#include "win32/Utf.h"

namespace control_registration_test {

TEST(ControlRegistration, EachControlNamesItsToolboxPicture) {
  ASSERT_GE(controls_test::RegisterControls(), 1);
  struct Case {
    const char16_t* clsid;
    const char16_t* picture;
  };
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
    ASSERT_EQ(library.find(u'<'), std::u16string::npos) << win32::ToUtf8(c.clsid) << " is not registered";
    EXPECT_EQ(win32::ToUtf8(ClassesText(key + u"\\ToolboxBitmap32")), win32::ToUtf8(library + c.picture))
        << win32::ToUtf8(c.clsid);
  }
}

}  // namespace control_registration_test
