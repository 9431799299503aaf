#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "TestEnvironment.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "win32/Module.h"
#include "win32/Responder.h"

namespace {

// The library stays loaded for the life of a process, so the states before
// loading are looked at in a fresh process of this test program.
class LanguageTextsDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The library file carries a version, but without the language library
// loaded there is no language: false, with the version already read.
bool NoLanguageBeforeTheLibraryIsLoaded() {
  const HMODULE library = LoadLibrary(_T("AurelonLang.dll"));
  UINT major = 0;
  UINT minor = 0;
  UINT build = 0;
  UINT fourth = 0;
  CString name;
  return !GetVersionAndLanguage(library, major, minor, build, fourth, name) && major == 1 && name.IsEmpty();
}

TEST_F(LanguageTextsDeathTest, EmptyBeforeTheLibraryIsLoaded) {
  EXPECT_EXIT(std::exit(LoadLangString(102).IsEmpty() && NoLanguageBeforeTheLibraryIsLoaded() ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

TEST(LanguageTexts, LookupByNumberWithGaps) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  struct Case {
    int number;
    const char16_t* text;
  };
  const Case cases[] = {
      {102, u"Sistema de software Aurelon"},
      {795, u"Sí"},
      {1044, u"No se puede abrir el archivo: "},                              // trailing blank kept
      {1055, u"El instrumento está conectado al (los) canal(es):\n\n"},      // escapes decoded
      {3336, u"Error número %1!d!. No se puede copiar el archivo %2!s!."},
      {710, u"Los siguientes canales físicos no están incluidos en la configuración de canales seleccionada y no "
            u"serán registrados:\n\n"},                                          // spelt with its accents
      {101, u""},                                                             // a gap in the table
      {999999, u""},
      {-1, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadLangString(c.number), CString(c.text)) << "text " << c.number;
  // A missing number leaves the program's own resources active: a plain
  // CString::LoadString then finds nothing.
  CString own;
  EXPECT_FALSE(own.LoadString(102));
}

// Texts fetched on several threads at once are each found whole: a worker
// asks its question while the user-interface thread loads its own texts.
TEST(LanguageTexts, ThreadsFetchingAtOnceEachFindTheirText) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  const CString expected[] = {LoadLangString(102), LoadLangString(795)};
  std::atomic<int> missed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5000; ++i)
        if (LoadLangString(t % 2 == 0 ? 102 : 795) != expected[t % 2]) ++missed;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(missed.load(), 0);
  CString own;
  EXPECT_FALSE(own.LoadString(102)) << "the program's own resources stay current";
}

TEST(LanguageTexts, SecondLoadAnswersTrueWithoutLoading) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  EXPECT_TRUE(LoadLanguageLibrary(_T("Missing.dll")));
  EXPECT_EQ(LoadLangString(958), CString(u"No"));
}

TEST_F(LanguageTextsDeathTest, MissingLibraryAnswersFalse) {
  EXPECT_EXIT(
      {
        const bool refused = !LoadLanguageLibrary(_T("Missing.dll")) && LoadLangString(102).IsEmpty();
        std::exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(LanguageTexts, SuspendedWhileAnUpgradeRuns) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  {
    CLanguageTextsSuspended suspended;
    EXPECT_EQ(LoadLangString(102), CString());
    // The direct road still reads the library file.
    EXPECT_EQ(LoadLangStringDirect(102), CString(u"Sistema de software Aurelon"));
    EXPECT_EQ(LoadLangStringDirect(101), CString());
  }
  EXPECT_EQ(LoadLangString(102), CString(u"Sistema de software Aurelon"));
}

TEST(LanguageTexts, VersionAndLanguageOfAModule) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  UINT major = 9, minor = 9, build = 9, fourth = 9;
  CString name;
  // The test program has no version resource.
  EXPECT_FALSE(GetVersionAndLanguage(nullptr, major, minor, build, fourth, name));
  EXPECT_EQ(major, 9u);
  // The language library has both, version 1.0.0.1 in Spanish.
  ASSERT_TRUE(GetVersionAndLanguage(GetModuleHandle(_T("AurelonLang.dll")), major, minor, build, fourth, name));
  EXPECT_EQ(std::vector<UINT>({major, minor, fourth, build}), std::vector<UINT>({1, 0, 0, 1}));
  EXPECT_EQ(name, CString(u"ES"));
}

TEST(MessageFormatting, NumberedInserts) {
  struct Case {
    const char16_t* format;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"Error número %1!d!. No se puede copiar el archivo %2!s!.", u"Error número 5. No se puede copiar el archivo C:\\a.txt."},
      {u"%2!s! antes de %1!d!", u"C:\\a.txt antes de 5"},
      {u"%2 y %1!5d!|", u"C:\\a.txt y     5|"},
      {u"100%% %3!s!", u"100% "},  // a missing insert gives nothing
      {u"línea%nsiguiente", u"línea\nsiguiente"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMessageText(CString(c.format), {5LL, CString(u"C:\\a.txt")}), CString(c.expected)) << CString(c.format);
  }
}

// Captures every message box and answers it with OK.
class MessageCapture {
 public:
  MessageCapture() {
    previous_ = win32::SetModalResponder([this](const win32::ModalRequest& request) -> win32::ModalAnswer {
      texts_.push_back(request.text);
      captions_.push_back(request.caption);
      types_.push_back(request.type);
      return IDOK;
    });
  }
  ~MessageCapture() { win32::SetModalResponder(previous_); }
  std::vector<std::u16string> texts_;
  std::vector<std::u16string> captions_;
  std::vector<UINT> types_;

 private:
  win32::ModalResponder previous_;
};

TEST(MessageBoxes, ComposeTheirTexts) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  MessageCapture capture;
  ShowFileNotFound(nullptr, _T(""));
  ShowFileNotFound(nullptr, _T("C:\\x.chs"));
  ShowScreenChannelSetMismatch(nullptr, _T("C:\\Screens\\Alpha\\s.scr"), _T("Beta.chs"));
  ReportFileCopyError(2, _T("C:\\f.dat"));
  ReportFileCopyError(5, _T("C:\\f.dat"));
  ShowInfoMessageId(nullptr, 102);
  ASSERT_EQ(capture.texts_.size(), 6u);
  const std::u16string notFound = LoadLangString(1452).GetString();
  EXPECT_EQ(capture.texts_[0], notFound);
  // Paths as the system spells them ("C:" is the root).
  EXPECT_EQ(capture.texts_[1], notFound + u"/x.chs");
  EXPECT_NE(capture.texts_[2].find(u"/Screens/Alpha/s.scr"), std::u16string::npos);
  EXPECT_NE(capture.texts_[2].find(u"Beta.chs"), std::u16string::npos);
  EXPECT_EQ(capture.texts_[3], u"No se puede encontrar archivo(s):/f.dat");
  EXPECT_EQ(capture.texts_[4], u"Error número 5. No se puede copiar el archivo /f.dat.");
  EXPECT_EQ(capture.types_[4] & MB_SYSTEMMODAL, static_cast<UINT>(MB_SYSTEMMODAL));
  EXPECT_EQ(capture.types_[5], static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  for (const auto& caption : capture.captions_) EXPECT_EQ(caption, u"Aurelon");
}

}  // namespace
