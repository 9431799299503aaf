#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ContentFixtures.h"
#include "NumericLocale.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/AfxCmn.h"
#include "mfc/AfxWin.h"
#include "win32/Responder.h"

using namespace testenv;

namespace {

TEST(Formatting, ClientNames) {
  struct Case {
    bool confidential;
    const TCHAR* first;
    const TCHAR* last;
    const TCHAR* expected;
  };
  const Case cases[] = {
      {false, _T("John"), _T("Smith"), _T("Smith, John")},
      {true, _T("John"), _T("Smith"), _T("Sm***, J***")},
      {true, _T("Bo"), _T("Li"), _T("Li, B*")},
      {true, _T("Al"), _T("Lee"), _T("Le*, A*")},
      {true, _T("J"), _T("Lee"), _T("Le*, J")},
      {true, _T(""), _T(""), _T(", ")},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatClientName(c.confidential, c.first, c.last), CString(c.expected));
}

TEST(Formatting, TimesBothWays) {
  EXPECT_EQ(FormatSecondsHMS(12.5f), CString(_T("00:00:12.5000")));
  EXPECT_EQ(FormatSecondsHMS(3725.25f), CString(_T("01:02:05.2500")));
  EXPECT_EQ(FormatSecondsHMS(0), CString(_T("00:00:00.0000")));

  g_chDecimalSeparator = _T('.');
  struct Case {
    const TCHAR* text;
    bool ok;
    float seconds;
  };
  const Case cases[] = {
      {_T("01:02:05"), true, 3725},     {_T("1:02:05"), false, 0},   {_T("00:00:01.5"), true, 1.5f},
      {_T("00:00:01,5"), false, 0},     {_T("00:99:99"), true, 6039}, {_T("00-00-01"), false, 0},
      {_T("00:0a:01"), false, 0},       {_T("00:00:01.5x"), false, 0}, {_T("00:00"), false, 0},
  };
  for (const Case& c : cases) {
    float seconds = -1;
    EXPECT_EQ(ParseTimeHMS(c.text, seconds), c.ok) << CString(c.text);
    EXPECT_FLOAT_EQ(seconds, c.ok ? c.seconds : -1) << CString(c.text);
  }
  g_chDecimalSeparator = _T(',');
  float seconds = 0;
  EXPECT_TRUE(ParseTimeHMS(_T("00:00:01,25"), seconds));
  EXPECT_FLOAT_EQ(seconds, 1.25f);
  // What FormatSecondsHMS wrote reads back in a comma locale too.
  EXPECT_TRUE(ParseTimeHMS(FormatSecondsHMS(3725.25f), seconds));
  EXPECT_FLOAT_EQ(seconds, 3725.25f);
  EXPECT_DOUBLE_EQ(StringToDouble(_T("2.5 Hz")), 2.5);
  EXPECT_DOUBLE_EQ(StringToDouble(_T("Hz")), 0);
}

// The program runs with the user's numeric locale: a time typed with its
// decimal comma keeps its fraction, and so does the time the program wrote.
TEST(Formatting, ATimesFractionReadsUnderTheUsersDecimalComma) {
  NumericLocale locale("es_ES.UTF-8");
  const TCHAR kept = g_chDecimalSeparator;
  g_chDecimalSeparator = _T(',');
  const std::pair<CString, float> cases[] = {
      {_T("00:00:01,25"), 1.25f}, {_T("00:01:05.5"), 65.5f}, {FormatSecondsHMS(3725.25f), 3725.25f}};
  for (const auto& [text, expected] : cases) {
    float seconds = -1;
    EXPECT_TRUE(ParseTimeHMS(text, seconds)) << text;
    EXPECT_FLOAT_EQ(seconds, expected) << text;
  }
  g_chDecimalSeparator = kept;
}

TEST(Formatting, ContrastColours) {
  EXPECT_EQ(ContrastColor(RGB(255, 255, 255)), RGB(0, 0, 0));
  EXPECT_EQ(ContrastColor(RGB(127, 128, 130)), RGB(0, 0, 0));
  EXPECT_EQ(ContrastColor(RGB(0, 0, 255)), RGB(255, 255, 0));
  EXPECT_EQ(ContrastColor(RGB(131, 128, 128)), RGB(124, 127, 127));
}

TEST(Formatting, EncoderNames) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  EXPECT_EQ(GetEncoderTypeName(6), LoadLangString(2720));
  EXPECT_EQ(GetEncoderTypeName(7), LoadLangString(2719));
  EXPECT_EQ(GetEncoderTypeName(8), CString());
  EXPECT_EQ(GetEncoderProtocolName(2), LoadLangString(2426));
  EXPECT_EQ(GetEncoderProtocolName(10), LoadLangString(2720));
  EXPECT_EQ(GetEncoderProtocolName(6), CString());
  EXPECT_FALSE(GetEncoderProtocolName(0).IsEmpty());
}

TEST(Formatting, LocaleDefaults) {
  struct Case {
    const char* locale;
    bool unitedStates, fahrenheit, sixtyHertz;
  };
  const Case cases[] = {
      {"en_US.UTF-8", true, true, true},
      {"es_ES.UTF-8", false, false, false},
      {"de_DE.UTF-8", false, false, false},
      {"es_MX.UTF-8", false, false, true},  // 52
  };
  for (const Case& c : cases) {
    ::setenv("AURELON_LOCALE", c.locale, 1);
    EXPECT_EQ(IsUserCountryUnitedStates(), c.unitedStates) << c.locale;
    EXPECT_EQ(UsesFahrenheitByDefault(), c.fahrenheit) << c.locale;
    EXPECT_EQ(UsesSixtyHertzMainsByDefault(), c.sixtyHertz) << c.locale;
  }
  ::unsetenv("AURELON_LOCALE");
}

TEST(Formatting, UniqueTexts) {
  CStringArray list;
  AddUniqueNoCase(_T("Alfa"), list);
  AddUniqueNoCase(_T("ALFA"), list);
  AddUniqueNoCase(_T("Beta"), list);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[1], CString(_T("Beta")));
  EXPECT_FALSE(SetWindowThemeDynamic(nullptr, true));
}

TEST(Formatting, CustomColoursAndConfigFile) {
  for (int i = 0; i < 16; ++i) g_CustomColors[i] = RGB(i, 2 * i, 3 * i);
  ASSERT_TRUE(SaveCustomColors());
  EXPECT_EQ(ReadFile(DataRoot() / "colors.ini").size(), 64u);
  std::fill(std::begin(g_CustomColors), std::end(g_CustomColors), 0);
  ASSERT_TRUE(LoadCustomColors());
  EXPECT_EQ(g_CustomColors[15], RGB(15, 30, 45));
  // A longer file gives its first 64 bytes; a short one is refused without
  // touching the colours.
  for (const size_t size : {size_t(65), size_t(40)}) {
    {
      std::ofstream other(DataRoot() / "colors.ini", std::ios::binary | std::ios::trunc);
      other << std::string(size, '\x7f');
    }
    const bool longer = size > 64;
    EXPECT_EQ(LoadCustomColors(), longer) << size;
    EXPECT_EQ(g_CustomColors[15], longer ? COLORREF(0x7f7f7f7f) : RGB(15, 30, 45)) << size;
    for (int i = 0; i < 16; ++i) g_CustomColors[i] = RGB(i, 2 * i, 3 * i);
  }
  // A colour dialog opening on a refused file keeps the colours too; only a
  // missing file makes them black.
  LoadChooserCustomColors();
  EXPECT_EQ(g_CustomColors[15], RGB(15, 30, 45));
  std::filesystem::remove(DataRoot() / "colors.ini");
  LoadChooserCustomColors();
  EXPECT_EQ(g_CustomColors[15], RGB(0, 0, 0));

  std::filesystem::remove(DataRoot() / "QZConfig.dat");
  g_AcquisitionConfig.PacerUnits = 9;
  EXPECT_FALSE(LoadConfigFile());
  EXPECT_EQ(g_AcquisitionConfig.PacerUnits, 9);  // nothing changes without the file

  std::string block(404, '\0');
  block[0] = 1;                          // pacer units: percentages
  block[4] = 1;                          // Fahrenheit
  block[8] = 2;                          // AlgoUnits
  block[12] = static_cast<char>(0xE4);   // code page 1252
  block[13] = 0x04;
  block[20] = 1;                         // NotchEEG
  block[44] = 3;                         // StartOption
  block[45] = 7;                         // no report format: stays 0
  {
    WriteFile(DataRoot() / "QZConfig.dat", block.substr(0, 403));
    g_AcquisitionConfig.PacerUnits = 9;
    g_AcquisitionConfig.ReportFormat = 2;
    EXPECT_FALSE(LoadConfigFile());
    EXPECT_EQ(g_AcquisitionConfig.PacerUnits, 0);
    EXPECT_EQ(g_AcquisitionConfig.ReportFormat, 0);
    EXPECT_EQ(g_AcquisitionConfig.TemperatureScale, 0) << "nothing else is read";
  }
  // A longer file gives its first block: the settings are not lost for
  // bytes after it.
  WriteFile(DataRoot() / "QZConfig.dat", block + std::string(96, 'x'));
  g_AcquisitionConfig = TAcquisitionConfig{};
  ASSERT_TRUE(LoadConfigFile());
  EXPECT_EQ(g_AcquisitionConfig.TemperatureScale, 1);
  EXPECT_EQ(g_AcquisitionConfig.StartOption, 3);
  g_AcquisitionConfig = TAcquisitionConfig{};

  WriteFile(DataRoot() / "QZConfig.dat", block);
  ASSERT_TRUE(LoadConfigFile());
  EXPECT_EQ(g_AcquisitionConfig.PacerUnits, 1);
  EXPECT_EQ(g_AcquisitionConfig.TemperatureScale, 1);
  EXPECT_EQ(g_AcquisitionConfig.AlgoUnits, 2);
  EXPECT_EQ(g_AcquisitionConfig.ExportCodePage, 1252);
  EXPECT_EQ(g_AcquisitionConfig.NotchEEG, 1);
  EXPECT_EQ(g_AcquisitionConfig.StartOption, 3);
  EXPECT_EQ(g_AcquisitionConfig.ReportFormat, 0);
  block[45] = 2;
  WriteFile(DataRoot() / "QZConfig.dat", block);
  ASSERT_TRUE(LoadConfigFile());
  EXPECT_EQ(g_AcquisitionConfig.ReportFormat, 2);
}

TEST(Formatting, TheConfigurationBlockIsWrittenBackWithItsUnusedBytesCleared) {
  std::string block(404, '\0');
  block[100] = 'k';
  block[403] = 'z';
  WriteFile(DataRoot() / "QZConfig.dat", block);
  g_AcquisitionConfig = TAcquisitionConfig{};
  g_AcquisitionConfig.PacerUnits = 1;
  g_AcquisitionConfig.StimUnits = 1;
  g_AcquisitionConfig.ExportCodePage = 65001;
  g_AcquisitionConfig.VideoSound = 1;
  g_AcquisitionConfig.StartOption = 4;
  g_AcquisitionConfig.ReportFormat = 2;
  ASSERT_TRUE(SaveConfigFile());
  const std::string written = ReadFile(DataRoot() / "QZConfig.dat");
  ASSERT_EQ(written.size(), 404u);
  EXPECT_EQ(written.substr(46), std::string(404 - 46, '\0')) << "what the old file held is not kept";
  EXPECT_EQ(written[45], 2);
  g_AcquisitionConfig = TAcquisitionConfig{};
  ASSERT_TRUE(LoadConfigFile());
  EXPECT_EQ(g_AcquisitionConfig.PacerUnits, 1);
  EXPECT_EQ(g_AcquisitionConfig.StimUnits, 1);
  EXPECT_EQ(g_AcquisitionConfig.ExportCodePage, 65001);
  EXPECT_EQ(g_AcquisitionConfig.VideoSound, 1);
  EXPECT_EQ(g_AcquisitionConfig.StartOption, 4);
  EXPECT_EQ(g_AcquisitionConfig.ReportFormat, 2);
}

TEST(Formatting, ListColumnsFillTheWidthInProportion) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 400), nullptr, 0));
  const int scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
  CListCtrl list;
  // Client width 800 once the scroll bar's width is set aside.
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800 + scrollBar, 200), &host, 1));
  CRect client;
  list.GetClientRect(&client);
  ASSERT_EQ(client.Width(), 800 + scrollBar);
  list.InsertColumn(0, u"A", LVCFMT_LEFT, 100);
  list.InsertColumn(1, u"B", LVCFMT_LEFT, 100);
  list.InsertColumn(2, u"C", LVCFMT_LEFT, 200);
  FitListColumnsToWidth(list, 3);
  EXPECT_EQ(list.GetColumnWidth(0), 200);
  EXPECT_EQ(list.GetColumnWidth(1), 200);
  EXPECT_EQ(list.GetColumnWidth(2), 400);

  CListCtrl empty;  // no width to share: nothing changes
  ASSERT_TRUE(empty.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 100), &host, 2));
  empty.InsertColumn(0, u"A", LVCFMT_LEFT, 0);
  FitListColumnsToWidth(empty, 1);
  EXPECT_EQ(empty.GetColumnWidth(0), 0);
  host.DestroyWindow();
}

}  // namespace

namespace {

TEST(Formatting, XmlFilesAreCheckedBeforeUse) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  const auto folder = FreshFolder("xml");
  struct Case {
    const char* name;
    std::string bytes;  // nullopt-like: "-" means the file is not made
    int warning;        // 0: valid, no box
  } cases[] = {
      {"missing.xml", "-", 1044},
      {"empty.xml", "", 1151},
      {"bom-only.xml", "\xFF\xFE", 1151},
      {"broken.xml", "<Screens><Screen></Screens>", 1152},
      {"ansi.xml", "<?xml version=\"1.0\"?><Screens name=\"caf\xE9\"/>", 0},
      {"utf16.xml", std::string("\xFF\xFE<\0a\0/\0>\0", 10), 0},
      {"utf16-broken.xml", std::string("\xFF\xFE<\0a\0>\0", 8), 1152},
  };
  for (const Case& c : cases) {
    const auto path = folder / c.name;
    if (c.bytes != "-") WriteFile(path, c.bytes);
    win32::ScriptedResponder responder;
    if (c.warning != 0) {
      const std::u16string expected = LoadLangString(c.warning).GetString() + std::u16string(SuitePath(path).GetString());
      responder.OnMessageBox(expected, IDOK, 1);
    }
    EXPECT_EQ(ValidateXmlFile(SuitePath(path)), c.warning == 0) << c.name;
    EXPECT_EQ(responder.Requests().size(), c.warning == 0 ? 0u : 1u) << c.name;
  }
}

}  // namespace
