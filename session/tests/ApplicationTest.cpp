// The application object's start-up: one instance per title, and the help
// command.
#include <gtest/gtest.h>

#include "SessionEnvironment.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "session/CFocuslineApp.h"
#include "session/FocuslineValues.h"
#include "win32/Window.h"

using namespace sessiontest;

namespace {

TEST(Application, ASecondStartIsRefusedWhileTheLauncherIsShown) {
  FreshDataRoot();
  // The first instance's launcher: a dialog captioned with the title.
  const HWND first = ::CreateWindowEx(0, u"#32770", LoadLangString(102), WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                      nullptr, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  // The responder has to be in place before InitInstance runs, since the refusal is a message box;
  // it answers text 771 with OK.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(LoadLangString(771).GetString()), IDOK, 1);
  {
    CFocuslineApp application;
    EXPECT_FALSE(application.InitInstance());
    // Both screen messages have their numbers, and different ones, even though the start was
    // refused.
    EXPECT_NE(application.m_nStimulusFullScreenMessage, 0u);
    EXPECT_NE(application.m_nStimulusFullScreenMessage, application.m_nStimulusNormalScreenMessage);
  }
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].caption, std::u16string(g_strAppTitle.GetString()));
  // The refused start leaves the first instance's window standing.
  EXPECT_TRUE(::IsWindow(first));
  ::DestroyWindow(first);
}

}  // namespace
