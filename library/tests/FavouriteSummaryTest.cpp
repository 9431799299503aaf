// The favourites summary: the report documents of an open-display and a
// script favourite, and the summary rendered as HTML by the real report
// factory from the editor.
#include <gtest/gtest.h>

#include <algorithm>

#include "FavouritesFixture.h"
#include "DocxChecks.h"
#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "docx/DocxBlank.h"
#include "datafiles/Formatting.h"
#include "library/CFavouritesEditor.h"
#include "library/FavouriteSummary.h"
#include "reports/CXmlDocument.h"
#include "reports/CXmlNode.h"
#include "reports/ReportOutput.h"
#include "com/Activation.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

using namespace favouritestest;
using namespace reviewtest;
using Editor = CFavouritesEditor;

// Builds the expected caption from the language table rather than a fixed wording, so it holds in
// whatever language is loaded: Labelled(186, "open.fvr") is text 186, then ": ", then open.fvr.
CString Labelled(int text, const CString& value) { return LoadLangString(text) + _T(": ") + value; }

class FavouriteSummaryTest : public FavouritesTest {
 protected:
  void SetUp() override {
    FavouritesTest::SetUp();
    // The recording side has screen number 0 and the reviewing side 1 with a.scr. The expected
    // document therefore has a screens heading without a DATA part under RECORDING, and one row
    // under REVIEWING.
    SaveFavourite({"open.fvr", _T("Calm"), _T(""), _T(""), true, 46000.0,
                   _T("ODChannelSetFileName = 'set.chs', RRChannelSetFileName = 'set.chs', ODScreenNumber = 0, ")
                   _T("RRScreenNumber = 1, RRScreen1FileName = 'a.scr', AutoExcelLaunch = TRUE")});
    // No test here creates calm.prt, so its description comes out empty, as calm.prt (""). The
    // favourite names it for both recording and review.
    SaveFavourite({"script.fvr", _T("Steps"), _T(""), _T(""), false, 46000.0,
                   _T("ScriptFileName = 'calm.prt', ReviewScriptFileName = 'calm.prt', RRChannelSetFileName = 'set.chs'")});
    // Review is TRUE in this only statistics row, so the recording part must show an empty
    // STATISTICS element and the reviewing part the row itself. Virtual channel 103 is printed as
    // V3.
    Execute("open.fvr",
            _T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, ItemIndex) ")
            _T("VALUES (103, 'Alpha', TRUE, 0)"));
    // This is the rejection the open-display document is expected to show: channel 12 is printed
    // as 2B and the threshold 2.5 as 2.500.
    Execute("open.fvr", _T("INSERT INTO Rejection (Type, ChannelNumber, ChannelDescription, Condition, ThresholdValue) ")
                        _T("VALUES (1, 12, 'Fz', FALSE, 2.5)"));
    // This row must stay out of the open-display document: the expected text closes REJECTIONS
    // directly after the threshold of Fz, so a second entry for Cz would break the match.
    Execute("open.fvr", _T("INSERT INTO Rejection (Type, ChannelNumber, ChannelDescription, Condition, ThresholdValue) ")
                        _T("VALUES (0, 13, 'Cz', TRUE, 0)"));
    // In the script favourite a row of Type 0 is reported, with texts 468 and 470 in place of a
    // numeric threshold.
    Execute("script.fvr", _T("INSERT INTO Rejection (Type, ChannelNumber, ChannelDescription, Condition, ThresholdValue) ")
                          _T("VALUES (0, 103, 'Alpha', TRUE, 0)"));
  }
  // Returns void because the ASSERT macros need it. A failed one leaves only this function, so
  // SetUp carries on with its next statement, and the failure is still recorded.
  static void Execute(const char* file, const TCHAR* statement) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(Presets() / file)));
    ASSERT_TRUE(database.Execute(statement)) << CString(statement);
  }
  // The favourite's document; boxes shown meanwhile are answered OK.
  static CString Summary(const TCHAR* file, bool& openDisplay) {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    CXmlDocument document;
    // The root and its TYPE are made by the test; the summary adds its parts after them, which is
    // why the expected text starts with TYPE and goes on with HEADER.
    document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
    document.AppendTextChild(document.GetRoot(), _T("TYPE"), _T("9"));
    // EXPECT and not ASSERT, since this method returns a value and ASSERT would need a void one.
    // The kind of the favourite comes back through openDisplay.
    EXPECT_TRUE(BuildFavouriteSummary(nullptr, file, document, openDisplay));
    // The date is the moment's: it is checked apart.
    CXmlNode date = document.SelectNode(_T("HEADER/DATE"));
    EXPECT_FALSE(date.GetText().IsEmpty());
    // A fixed word replaces the changing date, so that the serialised document can be compared as
    // one string. The node must be changed before GetXml is called.
    date.SetText(_T("now"));
    return document.GetXml();
  }
};

// Puts the text in as it stands, without XML escaping. Quotation marks are expected unescaped in
// element text; a text with an ampersand or an angle bracket would have to be escaped by the
// caller.
CString Element(const TCHAR* tag, const CString& text) {
  return CString(_T("<")) + tag + _T(">") + text + _T("</") + tag + _T(">");
}

TEST_F(FavouriteSummaryTest, DocumentsOfBothKinds) {
  // Starts false so that true can only come from the first call, and is then reused while true so
  // that the script favourite has to set it back.
  bool openDisplay = false;
  const CString open = Summary(_T("open.fvr"), openDisplay);
  EXPECT_TRUE(openDisplay);
  const CString set = _T("set.chs (\"Set\")");
  // One unbroken string, so the order of the parts is checked as well as their contents.
  // AutoExcelLaunch = TRUE in the favourite is what brings the EXCEL_OPTIONS part.
  const CString expectedOpen =
      _T("<QZR_REPORT><TYPE>9</TYPE><HEADER>") + Element(_T("FILE"), Labelled(186, _T("open.fvr")) + _T("\n\n")) +
      Element(_T("DESCRIPTION"), Labelled(1025, _T("Calm")) + _T("\n")) +
      Element(_T("SESSION_TYPE"), Labelled(559, LoadLangString(561))) + Element(_T("REPORT_TYPE"), LoadLangString(2226)) +
      Element(_T("DATE"), _T("now")) + _T("</HEADER><RECORDING><CHANNELSETS><TABLE_HEADING><COLUMN1 width=\"100\">") +
      LoadLangString(2257) + _T("</COLUMN1></TABLE_HEADING><DATA>") + Element(_T("COLUMN1"), set) +
      _T("</DATA></CHANNELSETS><SCREENS><TABLE_HEADING><COLUMN1 width=\"100\">") + LoadLangString(2259) +
      _T("</COLUMN1></TABLE_HEADING></SCREENS><STATISTICS/></RECORDING>") +
      _T("<REVIEWING><CHANNELSETS><TABLE_HEADING><COLUMN1 width=\"100\">") + LoadLangString(2258) +
      _T("</COLUMN1></TABLE_HEADING><DATA>") + Element(_T("COLUMN1"), set) +
      _T("</DATA></CHANNELSETS><SCREENS><TABLE_HEADING><COLUMN1 width=\"100\">") + LoadLangString(2253) +
      _T("</COLUMN1></TABLE_HEADING><DATA>") + Element(_T("COLUMN1"), _T("a.scr (\"Alpha\")")) +
      _T("</DATA></SCREENS><STATISTICS><TABLE_HEADING><COLUMN1 width=\"100\">") + LoadLangString(2261) +
      _T(":\n</COLUMN1></TABLE_HEADING><DATA>") + Element(_T("COLUMN1"), _T("V3  \"Alpha\"")) +
      _T("</DATA></STATISTICS></REVIEWING><EXCEL_OPTIONS>") + Element(_T("CAPTION"), LoadLangString(2265)) +
      _T("</EXCEL_OPTIONS><REJECTIONS>") + Element(_T("CAPTION"), LoadLangString(431)) +
      Element(_T("TYPE"), Labelled(934, LoadLangString(2042))) +
      Element(_T("CHANNEL"), Labelled(936, _T("2B  \"Fz\""))) +
      Element(_T("THRESHOLD"), Labelled(937, _T("2.500"))) + _T("</REJECTIONS></QZR_REPORT>");
  // Find instead of equality lets the serialiser put something before the root, such as an XML
  // declaration. On a failure the whole document is printed.
  EXPECT_NE(open.Find(expectedOpen), -1) << open;

  const CString script = Summary(_T("script.fvr"), openDisplay);
  EXPECT_FALSE(openDisplay);
  const CString missing = _T("calm.prt (\"\")");
  // Starts at SESSION_TYPE, so the file name and description of the script favourite are not
  // compared here.
  const CString expectedScript =
      Element(_T("SESSION_TYPE"), Labelled(559, LoadLangString(560))) + Element(_T("REPORT_TYPE"), LoadLangString(2226)) +
      Element(_T("DATE"), _T("now")) + _T("</HEADER><FAV_SCRIPT><SCRIPTS_RECORDING>") +
      Element(_T("CAPTION"), LoadLangString(374)) + Element(_T("SCRIPT"), missing) +
      _T("</SCRIPTS_RECORDING><SCRIPTS_REVIEWING>") + Element(_T("CAPTION"), LoadLangString(375)) +
      Element(_T("SCRIPT"), missing) + _T("</SCRIPTS_REVIEWING><SCREENS><TABLE_HEADING><COLUMN1 width=\"100\">") +
      LoadLangString(2253) + _T("</COLUMN1></TABLE_HEADING></SCREENS></FAV_SCRIPT><REJECTIONS>") +
      Element(_T("CAPTION"), LoadLangString(431)) + Element(_T("TYPE"), Labelled(934, LoadLangString(932))) +
      Element(_T("CHANNEL"), Labelled(936, _T("V3  \"Alpha\""))) +
      Element(_T("THRESHOLD"), Labelled(468, LoadLangString(470))) + _T("</REJECTIONS></QZR_REPORT>");
  EXPECT_NE(script.Find(expectedScript), -1) << script;
  // A script favourite has a FAV_SCRIPT part in place of the RECORDING and REVIEWING ones.
  EXPECT_EQ(script.Find(_T("<RECORDING>")), -1);
}

// Runs the summary through the editor's window with the favourites of the base fixture. The output
// kind is chosen by a global setting, so a test that changes it puts HTML back when it is done.
class FavouriteSummaryOutputTest : public FavouriteSummaryTest {
 protected:
  void SetUp() override {
    FavouriteSummaryTest::SetUp();
    // "true" is the standard command that does nothing and succeeds, so a finished report starts
    // no viewer during the tests.
    env.Set("AURELON_DESKTOP_OPENER", "true");
    g_AcquisitionConfig.ReportFormat = kOutputHtml;
  }
  // Opens a new editor each time, selects the one row the summary needs and clicks the button.
  // Callers set the report format and any held document before the call and look at files and
  // boxes after it.
  void Summarise() {
    Editor editor(nullptr, {});
    Run(editor, Editor::IDD, [](HWND hwnd) {
      SelectFiles(hwnd, Editor::kList, {_T("open.fvr")});
      Click(hwnd, Editor::kSummary);
    });
  }
  static std::vector<fs::path> Reports(const std::string& kind = "HTML") {
    std::vector<fs::path> pages;
    const fs::path base = sessiontest::DataRoot() / "temp" / "reports";
    // A directory_iterator on a folder that does not exist throws, so the state before the first
    // report is answered with an empty list. The result holds the report folders, not the pages in
    // them, and in no particular order.
    if (!fs::exists(base)) return pages;
    for (const auto& entry : fs::directory_iterator(base))
      if (entry.path().filename().string().rfind("QZR_FAVOURITES_SUMARY_" + kind, 0) == 0) pages.push_back(entry.path());
    return pages;
  }

  // The word processor's server registered from the program folder, and the
  // working folder its documents go to.
  void RegisterWordServer(const TempDir& registry) {
    // Set before DllRegisterServer runs, so that the registration is written to the test's own
    // registry folder. The caller keeps that folder alive until the summary has been made.
    env.Set("AURELON_REGISTRY_DIR", registry.path().string());
    HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
    // A failed ASSERT returns from this helper only, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"))(), S_OK);
    fs::create_directories(sessiontest::DataRoot() / "Temp");
  }

  // The word processor still holds the summary's working document.
  static void HoldWorkingDocument() {
    fs::create_directories(sessiontest::DataRoot() / "Temp");
    sessiontest::WriteFile(sessiontest::DataRoot() / "Temp" / "Favourites.docx", "d");
    // The document counts as held because of this lock file beside it, named ".~lock.", the
    // document's name and "#". The contents of both files are mere fillers.
    sessiontest::WriteFile(sessiontest::DataRoot() / "Temp" / ".~lock.Favourites.docx#", "held");
  }

  ScopedEnvironment env;
};

TEST_F(FavouriteSummaryOutputTest, HtmlInAFolderOfItsOwnEachTimeUnlessWordHoldsTheDocument) {
  Summarise();
  Summarise();
  const std::vector<fs::path> folders = Reports();
  ASSERT_EQ(folders.size(), 2u) << "two folders";
  // Either folder will do: the iteration order is not defined, but both reports come from the same
  // favourite.
  const std::string page = sessiontest::ReadFile(folders[0] / "REPORT.HTML");
  EXPECT_NE(page.find(win32::ToUtf8(LoadLangString(2226).GetString())), std::string::npos);
  EXPECT_NE(page.find("V3  "), std::string::npos);
  EXPECT_NE(page.find("2.500"), std::string::npos);

  HoldWorkingDocument();
  Summarise();
  EXPECT_EQ(Reports().size(), 2u) << "no report while the document is held";
  ASSERT_FALSE(boxes.empty());
  // Text 1166 has a %s in the middle, which the box shows filled in. Only the part before the %s
  // is compared, and rfind with position 0 makes it a test of the beginning.
  EXPECT_EQ(boxes.back().rfind(Text(1166).substr(0, Text(1166).find(u"%s")), 0), 0u);
}

// The favourite is opened before the working document is looked at: a
// favourite gone from its folder is what the user is told, even while the
// document is held.
TEST_F(FavouriteSummaryOutputTest, AFavouriteThatCannotBeOpenedIsToldBeforeTheHeldDocument) {
  HoldWorkingDocument();
  Editor editor(nullptr, {});
  Run(editor, Editor::IDD, [](HWND hwnd) {
    SelectFiles(hwnd, Editor::kList, {_T("open.fvr")});
    // Removed only after the row is selected: the list was filled when the editor opened, and a
    // file missing by then would have no row to select.
    fs::remove(Presets() / "open.fvr");
    Click(hwnd, Editor::kSummary);
  });
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().rfind(Text(189), 0), 0u) << win32::ToUtf8(boxes.back());
  EXPECT_NE(boxes.back().find(u"open.fvr"), std::u16string::npos) << win32::ToUtf8(boxes.back());
  const std::u16string held = Text(1166).substr(0, Text(1166).find(u"%s"));
  // Looks at every box and not just the last one, since a warning about the held document shown
  // earlier would otherwise go unnoticed.
  EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(), [&](const std::u16string& box) { return box.rfind(held, 0) == 0; }));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(FavouriteSummaryOutputTest, PdfCarriesTheTexts) {
  g_AcquisitionConfig.ReportFormat = kOutputPdf;
  Summarise();
  // Put back before the first ASSERT, which could leave the test early with the global setting
  // still on PDF.
  g_AcquisitionConfig.ReportFormat = kOutputHtml;
  const std::vector<fs::path> folders = Reports("PDF");
  ASSERT_EQ(folders.size(), 1u);
  const std::string text = docx_checks::PdfText(folders[0] / "REPORT.PDF");
  // V3 is looked for without the two spaces the HTML test expects after it, because text taken out
  // of a PDF follows the page layout and need not keep the spacing.
  for (const CString& expected : {LoadLangString(2226), CString(_T("open.fvr")), CString(_T("2.500")), CString(_T("V3"))})
    EXPECT_NE(text.find(win32::ToUtf8(expected.GetString())), std::string::npos) << win32::ToUtf8(expected.GetString());
}

// The report's pages are Letter whatever the user's locale prints on.
TEST_F(FavouriteSummaryOutputTest, PdfPagesAreLetterInEveryLocale) {
  struct Case {
    const char* locale;
    // Width and height in points, 72 to the inch: Letter is 8.5 x 11 inches, so 8.5 * 72 = 612 and
    // 11 * 72 = 792.
    const char* size;
  } cases[] = {{"es_ES.UTF-8", "612 x 792"}, {"en_US.UTF-8", "612 x 792"}};
  g_AcquisitionConfig.ReportFormat = kOutputPdf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    env.Set("AURELON_LOCALE", c.locale);
    // Clears the folder of the case before, so that exactly one is left to check. Reports returns
    // a finished list, so removing folders does not disturb a running directory iteration.
    for (const fs::path& folder : Reports("PDF")) fs::remove_all(folder);
    Summarise();
    const std::vector<fs::path> folders = Reports("PDF");
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(docx_checks::PdfPageSize(folders[0] / "REPORT.PDF"), c.size);
  }
  g_AcquisitionConfig.ReportFormat = kOutputHtml;
}

TEST_F(FavouriteSummaryOutputTest, SummaryNeedsExactlyOneRow) {
  Editor editor(nullptr, {});
  Run(editor, Editor::IDD, [](HWND hwnd) { Click(hwnd, Editor::kSummary); });
  ASSERT_FALSE(boxes.empty()) << "the script's components warning comes first";
  // The last box is compared because the components warning of the opening comes before it.
  EXPECT_EQ(boxes.back(), Text(2229));
  EXPECT_TRUE(Reports().empty());
}

// Word output: the template's copy in "\Temp" gets the texts after its
// bookmarks and is handed to the desktop.
TEST_F(FavouriteSummaryOutputTest, WordFillsTheBookmarksOfTheTemplatesCopy) {
  TempDir registry;
  ASSERT_NO_FATAL_FAILURE(RegisterWordServer(registry));
  RecordingOpener opener;
  g_AcquisitionConfig.ReportFormat = kOutputWord;
  Summarise();
  g_AcquisitionConfig.ReportFormat = kOutputHtml;
  const fs::path copy = sessiontest::DataRoot() / "Temp" / "Favourites.docx";
  EXPECT_NE(opener.Arguments().find("Favourites.docx"), std::string::npos);
  // A .docx file is a package of named parts, and the text of the document is in
  // word/document.xml.
  const office::PackageParts parts = docx_checks::CheckPackage(copy);
  const std::string body = parts.at("word/document.xml");
  for (const CString& text : {LoadLangString(2226), Labelled(186, _T("open.fvr")), LoadLangString(2262),
                              CString(_T("2.500")), LoadLangString(2265), LoadLangString(2259)})
    EXPECT_NE(body.find(win32::ToUtf8(text.GetString())), std::string::npos) << win32::ToUtf8(text.GetString());
  EXPECT_TRUE(Reports().empty()) << "no HTML page";
}

// A template that lacks the bookmark the open-display part goes to: the
// summary names the bookmark, and no document is handed to the desktop.
TEST_F(FavouriteSummaryOutputTest, WordNamesAMissingBookmarkAndHandsNothingOver) {
  TempDir registry;
  ASSERT_NO_FATAL_FAILURE(RegisterWordServer(registry));
  // The program folder's templates, for this test, without "Bookmark5".
  const fs::path templates = sessiontest::AppFolder() / "PrintTemplates";
  // PrintTemplates is a symbolic link in the test's program folder. Its target is kept to restore
  // the link later, and the remove that follows takes away the link alone, not the installed
  // templates.
  const fs::path installed = fs::read_symlink(templates);
  fs::remove(templates);
  fs::create_directories(templates);
  std::string body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
  int id = 0;
  // Each name gets a paragraph with an empty bookmark whose start and end share one id, counted
  // from 1: ReportType has 1 and Bookmark4 has 7.
  for (const char* name : {"ReportType", "Date", "FavouriteName", "Bookmark1", "Bookmark2", "Bookmark3", "Bookmark4"}) {
    const std::string number = std::to_string(++id);
    body += "<w:p><w:bookmarkStart w:id=\"" + number + "\" w:name=\"" + name + "\"/><w:bookmarkEnd w:id=\"" + number +
            "\"/></w:p>";
  }
  body += "</w:body></w:document>";
  sessiontest::WriteFile(templates / "Favourites.docx", office::PackageWithBody(body));
  RecordingOpener opener;
  g_AcquisitionConfig.ReportFormat = kOutputWord;
  Summarise();
  g_AcquisitionConfig.ReportFormat = kOutputHtml;
  // The link is restored before any result is checked, so that a failed ASSERT cannot leave the
  // next tests with these templates. The folder has to go first, as create_symlink fails on an
  // existing name.
  fs::remove_all(templates);
  fs::create_symlink(installed, templates);
  EXPECT_EQ(opener.Arguments().find("Favourites.docx"), std::string::npos) << "nothing handed to the desktop";
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find(u"Bookmark5"), std::u16string::npos) << win32::ToUtf8(boxes.back());
  EXPECT_TRUE(Reports().empty()) << "no HTML page";
}

// The template is copied before the favourite is read: without it the
// summary stops at once, before any of the favourite's files is looked at.
TEST_F(FavouriteSummaryOutputTest, WordWithoutItsTemplateStopsBeforeTheFavouriteIsRead) {
  const fs::path templates = sessiontest::AppFolder() / "PrintTemplates";
  const fs::path installed = fs::read_symlink(templates);
  fs::remove(templates);
  // An empty folder takes the place of the link, so the template is the one thing missing; the
  // working folder is made below so that it cannot be the cause.
  fs::create_directories(templates);
  fs::create_directories(sessiontest::DataRoot() / "Temp");
  g_AcquisitionConfig.ReportFormat = kOutputWord;
  Editor editor(nullptr, {});
  Run(editor, Editor::IDD, [](HWND hwnd) {
    // This favourite is chosen for its missing calm.prt: had the summary read it, a box about that
    // script would appear.
    SelectFiles(hwnd, Editor::kList, {_T("script.fvr")});
    Click(hwnd, Editor::kSummary);
  });
  g_AcquisitionConfig.ReportFormat = kOutputHtml;
  fs::remove_all(templates);
  fs::create_symlink(installed, templates);
  ASSERT_FALSE(boxes.empty());
  // The summary names the template it could not copy, and nothing else.
  CString expected;
  expected.Format(LoadLangString(596).GetString(), (g_strAppFolder + _T("\\PrintTemplates\\Favourites.docx")).GetString());
  EXPECT_EQ(boxes.back(), std::u16string(expected.GetString()));
  // Whole boxes are compared, so the components warning of the opening, which lists calm.prt among
  // its lines, does not count.
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), Text(189) + u"calm.prt"), 0) << "the missing script is not described";
}

}  // namespace
