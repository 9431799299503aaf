#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "TempDir.h"
#include "com/ErrorInfo.h"
#include "com/Bstr.h"
#include "devices/live/CLogHex.h"
#include "devices/live/QZRBaseHelpers.h"
#include "win32/Message.h"
#include "win32/Time.h"
#include "win32/Thread.h"

namespace {

DEFINE_GUID(kSomeClass, 0x6E1A0C11, 0x2B7D, 0x4C55, 0x9A, 0x10, 0x51, 0x22, 0x33, 0x44, 0x55, 0x66);
DEFINE_GUID(kSomeInterface, 0x6E1A0C12, 0x2B7D, 0x4C55, 0x9A, 0x10, 0x51, 0x22, 0x33, 0x44, 0x55, 0x66);

struct PublishedError {
  std::u16string description;
  GUID guid{};
};

PublishedError TakeThreadError() {
  IErrorInfo* info = nullptr;
  PublishedError result;
  if (GetErrorInfo(0, &info) != S_OK || !info) return result;
  BSTR description = nullptr;
  info->GetDescription(&description);
  if (description) result.description = description;
  SysFreeString(description);
  info->GetGUID(&result.guid);
  info->Release();
  return result;
}

TEST(ReportExceptionTest, PublishesTheTextAndAnswersTheCode) {
  struct Case {
    CQZRAPI_Exception error;
    HRESULT expected;
  };
  const Case cases[] = {
      {CQZRAPI_Exception(u"CQZRLive", u"Open", QZRAPI_E_OPEN_CONNECTION, 5), static_cast<HRESULT>(0x800400E8)},
      {CQZRAPI_Exception(u"CQZRSensor", u"Get", u"anything"), static_cast<HRESULT>(0x800400E5)},
      {CQZRAPI_Exception(0u), DISP_E_EXCEPTION},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportException(kSomeClass, kSomeInterface, c.error), c.expected);
    const PublishedError published = TakeThreadError();
    EXPECT_EQ(published.description, BuildErrorText(c.error));
    EXPECT_EQ(published.guid, kSomeInterface);
  }
}

TEST(LoadResourceTextTest, KnownNumbersGiveTheirTextOthersAPlaceholder) {
  std::u16string text;
  EXPECT_EQ(LoadResourceText(text, 26643), 14);
  EXPECT_EQ(text, u"Corvix Aurelon");
  EXPECT_EQ(LoadResourceText(text, 26631), 23);
  EXPECT_EQ(text, u"Corvix Aurelon / Tarnel");
  EXPECT_EQ(LoadResourceText(text, 42), 0);
  EXPECT_EQ(text, u"<STRING_00042_NOT_FOUND>");
}

TEST(ModuleVersionTest, PacksMajorMinorAndFourthPart) {
  const WORD parts[4] = {3, 12, 2, 2026};
  EXPECT_EQ(PackModuleVersion(parts), 0x030C07EAu);

  DWORD version = 0;
  WORD got[4] = {};
  ASSERT_EQ(GetModuleVersion(kSomeClass, kSomeInterface, &version, got), S_OK);
  EXPECT_EQ(version, PackModuleVersion(got));
  EXPECT_EQ(GetModuleVersion(kSomeClass, kSomeInterface, nullptr, nullptr), static_cast<HRESULT>(0x800400FE));
  EXPECT_FALSE(TakeThreadError().description.empty());
}

int g_ticks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

TEST(WaitPumpingMessagesTest, DispatchesMessagesAndKeepsQuitForTheCaller) {
  g_ticks = 0;
  PostQuitMessage(7);  // also gives the thread its queue
  // Another thread posts a timer message with its callback while (or just
  // before) the wait runs; either way the wait must dispatch it.
  const DWORD waiter = GetCurrentThreadId();
  std::thread poster(
      [waiter] { PostThreadMessage(waiter, WM_TIMER, 1, reinterpret_cast<LPARAM>(&CountTick)); });
  const DWORD start = timeGetTime();
  WaitPumpingMessages(1000);
  poster.join();
  EXPECT_GE(timeGetTime() - start, 1000u);
  EXPECT_EQ(g_ticks, 1);

  MSG msg;
  bool sawQuit = false;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) sawQuit = msg.wParam == 7;
  EXPECT_TRUE(sawQuit);
}

TEST(WaitPumpingMessagesTest, TimesOutWithAnEmptyQueue) {
  const DWORD start = timeGetTime();
  WaitPumpingMessages(50);
  EXPECT_GE(timeGetTime() - start, 50u);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CLogHexTest, StampsLinesAndMarksTheClose) {
  TempDir dir;
  struct Case {
    int closeStyle;
    const char* closing;
  };
  const Case cases[] = {{CLogHex::kCloseBrace, "\\};\\n"},
                        {CLogHex::kCloseStamped, "\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}:\\d{2} \\(\\d+\\): Log File Closed\\n"}};
  for (const Case& c : cases) {
    const std::string name = "log" + std::to_string(c.closeStyle) + ".txt";
    {
      CLogHex log;
      log.WriteLine("before open %d", 1);  // no file yet: nothing written
      ASSERT_TRUE(log.Open(dir.File(name).c_str()));
      log.SetCloseStyle(c.closeStyle);
      log.WriteLine("plain %d", 2);
      log.SetStampStyle(CLogHex::kStampTick);
      log.WriteLine("ticked %s", "x");
      log.WriteLineStamped(CLogHex::kStampDateTime, "dated");
      log.WriteLine("ticked again");
      log.NewLine();
    }
    const std::regex expected(std::string("plain 2\\n"
                                          "\\(\\d{8,}\\): ticked x\\n"
                                          "\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}:\\d{2} \\(\\d+\\): dated\\n"
                                          "\\(\\d{8,}\\): ticked again\\n"
                                          "\\n") +
                              c.closing);
    EXPECT_TRUE(std::regex_match(ReadAll(dir.path() / name), expected)) << ReadAll(dir.path() / name);
  }
}

}  // namespace
