// The session report generator over its three outputs: begin, header,
// capture step, finish and cancel, with the word processor's server
// registered as the program's start-up registers it. Report documents are
// compared as trees of element paths and texts; Word reports are checked as
// packages and converted by LibreOffice.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DatabaseRows.h"
#include "DocxChecks.h"
#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "SessionEnvironment.h"
#include "TempDir.h"
#include "WordServerSupport.h"
#include "com/Activation.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/SessionEventStore.h"
#include "docx/DocxBlank.h"
#include "docx/DocxModel.h"
#include "gdi/Gdi.h"
#include "mfc/CTime.h"
#include "reports/CWordOptions.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/UserClipboard.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;
using Tree = std::vector<std::string>;

// Walks the tree depth first and writes an element before its children. The node passed in is not
// listed itself, so paths begin below the root. A leaf gets "=" and its text, even when that is
// empty; an element with children gets no "=", as in "/MARKERS/DATA" followed by
// "/MARKERS/DATA/COLUMN2=Tos".
void Flatten(xmlNode* node, const std::string& path, Tree& out) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    // Text and comment nodes are passed over, so white space between elements makes no entries.
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = path + "/" + reinterpret_cast<const char*>(child->name);
    std::string entry = name;
    for (xmlAttr* attribute = child->properties; attribute != nullptr; attribute = attribute->next) {
      // xmlGetProp returns an allocated copy, which has to be given back with xmlFree; the same
      // holds for the content of a leaf below.
      xmlChar* value = xmlGetProp(child, attribute->name);
      entry += std::string(" @") + reinterpret_cast<const char*>(attribute->name) + "=" +
               reinterpret_cast<const char*>(value);
      xmlFree(value);
    }
    bool leaf = true;
    for (xmlNode* inner = child->children; inner != nullptr; inner = inner->next)
      if (inner->type == XML_ELEMENT_NODE) leaf = false;
    if (leaf) {
      xmlChar* text = xmlNodeGetContent(child);
      entry += "=" + std::string(reinterpret_cast<const char*>(text));
      xmlFree(text);
    }
    out.push_back(entry);
    // Passes on the bare path, without the attributes, so a child's line does not repeat those of
    // its parent.
    Flatten(child, name, out);
  }
}

// The report document as "path[ @attribute=value]=text" lines; the header's
// date is masked when it has the report's day-first 12-hour form.
Tree DocumentTree() {
  const std::string xml = win32::ToUtf8(ReportGenerator().document.GetXml().GetString());
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
  Tree tree;
  // A document that cannot be parsed gives an empty tree, which then fails the comparison in the
  // test.
  if (doc == nullptr) return tree;
  Flatten(xmlDocGetRootElement(doc), "", tree);
  xmlFreeDoc(doc);
  // The whole entry has to match. A date in another form stays as it is and fails against "*", so
  // the mask checks the format while hiding the value.
  for (std::string& entry : tree)
    if (std::regex_match(entry, std::regex("/HEADER/DATE=\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d (AM|PM)")))
      entry = "/HEADER/DATE=*";
  return tree;
}

std::string Utf8(const CString& text) { return win32::ToUtf8(text.GetString()); }

// The clipboard is emptied in either case, so calling this with false leaves no picture for the
// capture step to find.
void PutBitmapOnClipboard(bool bitmap) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  if (bitmap) {
    const std::vector<uint32_t> green(120 * 30, 0x0000A000);
    // Once the bitmap is handed over, the clipboard owns it, so it is not deleted here.
    SetClipboardData(CF_BITMAP, CreateBitmap(120, 30, 1, 32, green.data()));
  }
  CloseClipboard();
}

// The fixture prepares one client and one session, a registry folder of its own with the word
// processor's server registered in it, and a recorder in place of the desktop opener. The report
// generator and its settings are global, so TearDown puts them back for the next test.
class SessionReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    // Set before RegisterWordServer, so that the registration lands in the test's own folder.
    env_.Set("AURELON_REGISTRY_DIR", registry_.path().string());
    sessiontest::OpenClientDatabaseWith(7, _T("Pérez"));
    const CString database = sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr");
    fixture::AddRow<CRecSettings>(database, [](CRecSettings& row) { row.ClinicLabel = _T("Clínica Norte"); });
    fixture::AddRow<CRecSessions>(database, [](CRecSessions& row) {
      row.ClientID = 7;
      row.SessionID = 3;
      row.Description = _T("Relajación");
      // A day above 12 keeps day and month from being confused in the date checks.
      row.DateTime = COleDateTime(2026, 12, 17, 10, 30, 0);
      // 3725.5 seconds are 1 hour, 2 minutes and 5.5 seconds, shown as 01:02:05.5000. The half
      // second is exact in a float.
      row.Duration = 3725.5f;
      row.CPTCode = _T("90901");
      // Three lines, so the tests can see whether the line breaks survive.
      row.Notes = _T("uno\ndos\ntres");
    });
    // The report takes its client and session from these two globals, so they must name the rows
    // added above.
    g_nCurrentClientID = 7;
    g_nCurrentSessionID = 3;
    fs::create_directories(sessiontest::DataRoot() / "Temp");
    wordtest::RegisterWordServer();
    // A mixed pattern: if the options were all switched off or all switched on instead of being
    // given back, the later comparison would show it.
    proofing_.Set(TRUE, FALSE, TRUE);
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave its report open, and BeginSessionReport
    // refuses to start while one is open.
    if (ReportGenerator().open) CancelSessionReport();
    // The generator outlives the test, so its reference to the word processor is let go here.
    ReportGenerator().wordOptions.ReleaseDispatch();
    proofing_.Release();
    g_AcquisitionConfig.ReportFormat = 0;
  }

  std::vector<BOOL> OptionValues() { return proofing_.Values(); }

  // A Word report's template copy, as the options dialog prepares it.
  void CopyTemplate(int reportKind) {
    ASSERT_TRUE(CopyReportTemplate(nullptr, _T("SessionReportTemplate.docx"), SessionReportCopyPath(reportKind)));
  }

  fs::path Native(const CString& path) { return win32::NativePath(path.GetString()); }

  // Members are destroyed in reverse order, so the environment is restored before the registry
  // folder it points to is removed.
  TempDir registry_;
  ScopedEnvironment env_;
  wordtest::UserProofingOptions proofing_;
  win32::ScriptedResponder responder_;
  RecordingOpener opener_;
};

// Every output kind with every report kind: HTML keeps its pictures, PDF
// drops them, segment reports are portrait, the others landscape, Word
// saves the template copy and shows it, and 7 counts as HTML.
TEST_F(SessionReportTest, EachOutputAndKindFinishesItsReport) {
  struct Kind {
    bool openSession;
    int argument;
    const char* folderPrefix;
    bool landscape;
  };
  const Kind kinds[] = {{true, 0, "OPEN_SESSION", true},
                        {false, 0, "PROTOCOL_SESSION", true},
                        {false, 1, "SELECTED_SEGMENT", false},
                        {false, 2, "SELECTED_AREA", true},
                        {false, 3, "MULTI_SETTINGS", true}};
  // HTML is 0, PDF is 1 and Word is 2. The 7 stands for no kind of its own and must behave as 0.
  for (int output : {0, 1, 7, 2}) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::to_string(output) + " " + kind.folderPrefix);
      // The opener's record is removed for each pass, so the later check cannot be met by the
      // report of an earlier one.
      fs::remove(opener_.Record());
      g_AcquisitionConfig.ReportFormat = static_cast<uint8_t>(output);
      // The copy has to be there before the report begins, because a Word report is written into
      // it.
      if (output == 2) CopyTemplate(kind.argument);
      ASSERT_TRUE(BeginSessionReport(nullptr));
      EXPECT_FALSE(BeginSessionReport(nullptr)) << "one report at a time";
      WriteReportHeader(kind.openSession, 0, kind.argument, 10.0, 20.0);
      if (output == 2) {
        FinishSessionReport(nullptr);
        const fs::path copy = Native(SessionReportCopyPath(kind.argument));
        EXPECT_NE(opener_.Arguments().find(copy.filename().string()), std::string::npos);
        docx_checks::CheckPackage(copy);
        // A Word report changes the user's proofing options while it is open; finishing it must
        // bring back the values from SetUp.
        EXPECT_EQ(OptionValues(), (std::vector<BOOL>{TRUE, FALSE, TRUE})) << "options given back";
        continue;
      }
      // The setting itself is changed, not just read as HTML: after a report with 7 the global
      // holds 0.
      EXPECT_EQ(g_AcquisitionConfig.ReportFormat, output == 7 ? 0 : output);
      const fs::path folder = Native(ReportGenerator().reportFolder);
      EXPECT_NE(folder.string().find(std::string("/reports/") + kind.folderPrefix), std::string::npos) << folder;
      // A picture file like those of the capture step. HTML refers to its pictures and must keep
      // them, while for PDF the finish step deletes them from the folder.
      std::ofstream(folder / "grh1.tmp") << "x";
      FinishSessionReport(nullptr);
      const bool pdf = output == 1;
      EXPECT_EQ(fs::exists(folder / "grh1.tmp"), !pdf);
      const fs::path report = folder / (pdf ? "REPORT.PDF" : "REPORT.HTML");
      EXPECT_TRUE(fs::exists(report));
      EXPECT_NE(opener_.Arguments().find(report.filename().string()), std::string::npos);
      if (pdf) {
        const std::string info = docx_checks::ReadFile(report);
        // Letter, also in the fixture's es_ES (whose printers hold A4).
        const size_t box = info.find("/MediaBox [ 0 0 ");
        ASSERT_NE(box, std::string::npos);
        // Cuts out the text from "/MediaBox" to its closing bracket. Letter is 8.5 by 11 inches,
        // so 612 by 792 points, and landscape swaps the two.
        EXPECT_EQ(info.substr(box, info.find(']', box) + 1 - box),
                  kind.landscape ? "/MediaBox [ 0 0 792 612 ]" : "/MediaBox [ 0 0 612 792 ]");
      }
    }
  }
}

TEST_F(SessionReportTest, HeadersOfTheReportDocumentByKindAndNotes) {
  const std::string client = "/HEADER/SESSION/CLIENT=" + Utf8(ClientDisplayName()) + ", Nº. de Id.: 7";
  struct Case {
    bool openSession;
    unsigned char options;
    int kind;
    Tree expected;
  };
  const Tree heading = {"/TYPE", "/HEADER", "/HEADER/TYPE", "/HEADER/PAPER_SIZE=Letter",
                        "/HEADER/PAPER_ORIENTATION=Portrait"};
  (void)heading;
  g_AcquisitionConfig.ReportFormat = 0;
  // Option 1 adds the notes, and kind 1 adds the three segment lines. The middle case has neither,
  // so nothing may follow the common header.
  for (const auto& [openSession, options, kind, tail] :
       std::vector<std::tuple<bool, unsigned char, int, std::vector<std::string>>>{
           {true, 1, 0, {"/HEADER/SESSION/NOTES=Notas de la sesión:", "/HEADER/SESSION/NOTES_VALUE=uno\ndos\ntres"}},
           {false, 0, 0, {}},
           {false, 0, 1,
            {"/HEADER/SESSION/SEGMENT_START_TIME=Instante inicial del segmento: 00:01:05.2500",
             "/HEADER/SESSION/SEGMENT_END_TIME=Instante final del segmento: 01:02:05.5000",
             "/HEADER/SESSION/SEGMENT_DURATION=Duración del segmento: 01:01:00.2500"}}}) {
    ASSERT_TRUE(BeginSessionReport(nullptr));
    // The times are seconds into the session: 65.25 is 00:01:05.2500 and 3725.5 is 01:02:05.5000.
    // Their difference of 3660.25 gives the duration 01:01:00.2500. The kinds that are not
    // segments ignore both.
    WriteReportHeader(openSession, options, kind, 65.25, 3725.5);
    const Tree tree = DocumentTree();
    FinishSessionReport(nullptr);
    // A kind other than 0 is the type itself. With kind 0 an open session is type 0 and a protocol
    // session type 5.
    const int type = kind != 0 ? kind : openSession ? 0 : 5;
    SCOPED_TRACE(type);
    ASSERT_GE(tree.size(), 14u);
    EXPECT_EQ(tree[0], "/TYPE=" + std::to_string(type));
    EXPECT_EQ(tree[2], "/HEADER/TYPE=" + std::to_string(type));
    EXPECT_EQ(tree[3], "/HEADER/PAPER_SIZE=Letter");
    EXPECT_EQ(tree[4], "/HEADER/PAPER_ORIENTATION=Portrait");
    EXPECT_EQ(tree[6], "/HEADER/DATE=*");
    EXPECT_EQ(tree[7], "/HEADER/CLINIC=Clínica Norte");
    EXPECT_EQ(tree[10], client);
    EXPECT_EQ(tree[11], "/HEADER/SESSION/DESCRIPTION=Descripción de la sesión: Relajación");
    EXPECT_EQ(tree[14], "/HEADER/SESSION/DURATION=Duración de la sesión: 01:02:05.5000");
    // The first 16 entries are common to all headers; what follows depends on the options and the
    // kind.
    const Tree rest(tree.begin() + 16, tree.end());
    EXPECT_EQ(rest, tail);
  }
}

// What the reader sees of the header, on the rendered pages: the session's
// start time labelled as a time (not as the duration, which has its own
// line), the notes in the lines they were written in; the page heading's
// date is day first in every locale, the PDF's own page date the locale's.
TEST_F(SessionReportTest, TheRenderedHeaderLabelsTimesKeepsNoteLinesAndDatesTheHeadingDayFirst) {
  for (const char* locale : {"es_ES.UTF-8", "en_US.UTF-8"}) {
    // Declared inside the loop, so each pass gives the locale back before the next one sets its
    // own.
    ScopedEnvironment environment;
    environment.Set("AURELON_LOCALE", locale);
    // The expected texts are made after the locale is set, since VAR_DATEVALUEONLY and
    // VAR_TIMEVALUEONLY with the user's locale depend on it. The heading's date has a fixed
    // pattern and stays the same in both passes.
    const std::string sessionDate = Utf8(COleDateTime(2026, 12, 17, 0, 0, 0).Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT));
    const std::string headingToday = Utf8(CTime::GetCurrentTime().Format(u"%d/%m/%Y"));
    const std::string pageToday = Utf8(COleDateTime::GetCurrentTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT));
    const std::string startTime = Utf8(COleDateTime(2026, 12, 17, 10, 30, 0).Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT));
    for (int output : {0, 1}) {
      SCOPED_TRACE(std::string(locale) + (output == 0 ? " HTML" : " PDF"));
      g_AcquisitionConfig.ReportFormat = static_cast<uint8_t>(output);
      ASSERT_TRUE(BeginSessionReport(nullptr));
      WriteReportHeader(true, 1, 0);
      // The path is taken while the report is still open, and the file is read after
      // FinishSessionReport.
      const fs::path report = Native(ReportGenerator().reportFolder) / (output == 0 ? "REPORT.HTML" : "REPORT.PDF");
      FinishSessionReport(nullptr);
      const std::string text = output == 0 ? docx_checks::ReadFile(report) : docx_checks::PdfText(report);
      // In HTML the label is set in bold and the colon follows the closing tag; in the PDF's text
      // the colon comes right after the label.
      EXPECT_NE(text.find("Hora de inicio de la sesión" + std::string(output == 0 ? "</strong>:" : ":") + " " + startTime),
                std::string::npos) << text;
      EXPECT_NE(text.find("Duración de la sesión"), std::string::npos);
      EXPECT_EQ(text.find("Duración de sesión"), std::string::npos) << "no duration label on the start time";
      EXPECT_NE(text.find(sessionDate), std::string::npos) << text;
      const std::string& today = output == 0 ? headingToday : pageToday;
      EXPECT_NE(text.find(today), std::string::npos) << "today's date: " << today << "\n" << text;
      if (output == 0) {
        // Each line break of the notes becomes a break element, with the newline kept behind it.
        EXPECT_NE(text.find("uno<br/>\ndos<br/>\ntres"), std::string::npos) << text;
        continue;
      }
      // pdftotext puts each line of the page on a line of its own.
      std::istringstream lines(text);
      std::vector<std::string> noteLines;
      for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        const std::string word = line.substr(start, line.find_last_not_of(' ') - start + 1);
        // A line counts only if the word stands alone on it once the spaces are trimmed. Notes run
        // together as "uno dos tres" would give an empty list and fail.
        if (word == "uno" || word == "dos" || word == "tres") noteLines.push_back(word);
      }
      EXPECT_EQ(noteLines, (std::vector<std::string>{"uno", "dos", "tres"})) << text;
    }
  }
}

// Markers: listable kinds only, area markers out of a multi-settings
// review, times as h:m:s with four decimals; in Word one table at the
// markers' bookmarks with widths 100 and 130 around the label column.
TEST_F(SessionReportTest, MarkersByOutputAndMultiSettingsReview) {
  // The event list is shared by the whole program, so it is cleared at the start and again once
  // the Word report is finished.
  ClearSessionEventList();
  AddSessionEvent(7.0, 7, _T("hidden"));
  AddSessionEvent(11.0, 11, _T("hidden"));
  g_AcquisitionConfig.ReportFormat = 0;
  ASSERT_TRUE(BeginSessionReport(nullptr));
  // Kinds 7 and 11 are in the list but are not shown. A section without rows returns false and
  // writes nothing: the tree below holds a single MARKERS element after two refused calls.
  EXPECT_FALSE(WriteMarkersSection(nullptr, false)) << "no listable event";
  // Kind 9 is an area marker: it is listed in an ordinary review and dropped when the second
  // argument says multi-settings.
  AddSessionEvent(12.0, 9, _T("Area"));
  EXPECT_FALSE(WriteMarkersSection(nullptr, true)) << "area markers leave a multi-settings review";
  AddSessionEvent(3725.5, 1, _T("Tos"));
  EXPECT_TRUE(WriteMarkersSection(nullptr, false));
  // The rows come after one heading whose widths add up to 100. The times are in seconds, so 12.0
  // becomes 00:00:12.0000, and the third column names the kind of event in the program's language.
  EXPECT_EQ(DocumentTree(), (Tree{"/MARKERS", "/MARKERS/TABLE_HEADING",
                                  "/MARKERS/TABLE_HEADING/COLUMN1 @width=20=" + Utf8(LoadLangString(2037)),
                                  "/MARKERS/TABLE_HEADING/COLUMN2 @width=50=" + Utf8(LoadLangString(2038)),
                                  "/MARKERS/TABLE_HEADING/COLUMN3 @width=30=" + Utf8(LoadLangString(2039)),
                                  "/MARKERS/DATA", "/MARKERS/DATA/COLUMN1=00:00:12.0000", "/MARKERS/DATA/COLUMN2=Area",
                                  "/MARKERS/DATA/COLUMN3=" + Utf8(LoadLangString(2405)), "/MARKERS/DATA",
                                  "/MARKERS/DATA/COLUMN1=01:02:05.5000", "/MARKERS/DATA/COLUMN2=Tos",
                                  "/MARKERS/DATA/COLUMN3=" + Utf8(LoadLangString(824))}));
  // The checks needed just the document in memory, so the report is dropped and not written out.
  // It has to be closed before the Word report can begin.
  CancelSessionReport();

  g_AcquisitionConfig.ReportFormat = 2;
  CopyTemplate(0);
  ASSERT_TRUE(BeginSessionReport(nullptr));
  ASSERT_TRUE(RunReportSections(nullptr, [] {
    WriteReportHeader(true, 0, 0);
    EXPECT_TRUE(WriteMarkersSection(nullptr, true));
  }));
  FinishSessionReport(nullptr);
  ClearSessionEventList();
  // Read again from the disk after the finish, so the table is checked as it was saved and not as
  // it stood in the running word processor.
  const auto document = office::DocxDocument::FromFile(Native(SessionReportCopyPath(0)).string());
  ASSERT_EQ(document->TableCount(), 1);
  const office::Table& table = document->TableById(document->TableIdAt(0));
  ASSERT_EQ(table.rows.size(), 2u) << "the heading and the one event of a multi-settings review";
  ASSERT_EQ(table.widths.size(), 3u);
  EXPECT_EQ(table.widths[0], 100);
  EXPECT_EQ(table.widths[2], 130);
  // A4 (the locale's paper here) in landscape: the text is 697.9 points wide.
  EXPECT_NEAR(table.widths[1], 841.9 - 144 - 230, 0.01) << "the table's width less 230";
}

TEST_F(SessionReportTest, CaptureStepInTheReportDocument) {
  g_AcquisitionConfig.ReportFormat = 0;
  ASSERT_TRUE(BeginSessionReport(nullptr));
  WriteReportHeader(true, 0, 0);
  // The empty line between EEG and Cz makes no caption of its own, so three captions are expected
  // from four lines.
  WriteGraphCaption(_T("EEG\n\nCz\nuV"));
  PutBitmapOnClipboard(true);
  WriteGraphPicture(kNarrowGraphWidth, false);
  PutBitmapOnClipboard(true);
  // With true the picture keeps its own size, so its section carries no WIDTH or HEIGHT. It joins
  // the graph of the caption before it, as no new caption came between.
  WriteGraphPicture(kGraphWidth, true);
  WriteGraphCaption(_T("EMG"));
  PutBitmapOnClipboard(false);
  // With nothing on the clipboard the section is still written with its size, but no picture file
  // is made. That is why two files are expected for three calls.
  WriteGraphPicture(kGraphWidth, false);
  Tree graphs;
  // The names of the picture files are cut off after the last "=", because they are not part of
  // what is compared. Entries without ".tmp" stay whole.
  for (const std::string& entry : DocumentTree())
    if (entry.starts_with("/GRAPHS")) graphs.push_back(entry.substr(0, entry.find(".tmp") != std::string::npos ? entry.rfind("=") + 1 : std::string::npos));
  EXPECT_EQ(graphs, (Tree{"/GRAPHS", "/GRAPHS/GRAPH", "/GRAPHS/GRAPH/CAPTION=EEG", "/GRAPHS/GRAPH/CAPTION=Cz",
                          "/GRAPHS/GRAPH/CAPTION=uV", "/GRAPHS/GRAPH/GSECTION @WIDTH=660 @HEIGHT=85=",
                          "/GRAPHS/GRAPH/GSECTION=", "/GRAPHS/GRAPH", "/GRAPHS/GRAPH/CAPTION=EMG",
                          "/GRAPHS/GRAPH/GSECTION @WIDTH=691 @HEIGHT=85="}));
  EXPECT_EQ(ReportGenerator().wordApplication.m_lpDispatch, nullptr) << "HTML touches no Word object";
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(Native(ReportGenerator().reportFolder)))
    pictures += entry.path().extension() == ".tmp";
  EXPECT_EQ(pictures, 2);
  FinishSessionReport(nullptr);
}

TEST_F(SessionReportTest, WordReportWithHeaderAndPicturesOpensInLibreOffice) {
  g_AcquisitionConfig.ReportFormat = 2;
  CopyTemplate(0);
  // Gives the document known content first, so the later comparison shows that the Word path
  // leaves it alone.
  ASSERT_TRUE(ReportGenerator().document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>")));
  ASSERT_TRUE(BeginSessionReport(nullptr));
  // Taken after the start and before the first section, so a change by the header, a caption or a
  // picture would be seen.
  const CString before = ReportGenerator().document.GetXml();
  WriteReportHeader(false, 1, 0);
  WriteGraphCaption(_T("Histograma EMG"));
  PutBitmapOnClipboard(true);
  WriteGraphPicture(kGraphWidth, false);
  WriteGraphCaption(_T("SEA"));
  PutBitmapOnClipboard(true);
  WriteGraphPicture(kGraphWidth, true);
  EXPECT_EQ(ReportGenerator().document.GetXml(), before) << "Word output writes no XML";
  FinishSessionReport(nullptr);

  const fs::path copy = Native(SessionReportCopyPath(0));
  const auto document = office::DocxDocument::FromFile(copy.string());
  ASSERT_EQ(document->Pictures().size(), 2u);
  // A picture written with false is set to the graph width, 691, and its height has to follow in
  // proportion.
  EXPECT_DOUBLE_EQ(document->Pictures()[0].width, 691);
  docx_checks::ExpectPicturesInTheirProportions(copy);
  // At 96 pixels to the inch, 120 pixels are 1.25 inches, or 90 points.
  EXPECT_DOUBLE_EQ(document->Pictures()[1].width, 90) << "120 pixels keep their size";
  const std::u16string text = document->Text({0, document->Length()});
  for (const char16_t* part : {u"Clínica Norte", u"Relajación", u"Notas de la sesión:", u"uno",
                               u"Histograma EMG"})
    EXPECT_NE(text.find(part), std::u16string::npos) << win32::ToUtf8(part);
  docx_checks::CheckPackage(copy);
  // The conversion by LibreOffice shows that a program other than the one that wrote the package
  // can open it and lay out its text.
  const fs::path pdf = docx_checks::ConvertToPdf(copy);
  ASSERT_FALSE(pdf.empty());
  const std::string pages = docx_checks::PdfText(pdf);
  EXPECT_NE(pages.find("Histograma EMG"), std::string::npos);
  EXPECT_NE(pages.find("Clínica Norte"), std::string::npos);
  // The first page is kept as a picture for looking at; a later run replaces it.
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(docx_checks::PdfPage(pdf, 1, "word-session-report"),
                fs::path(AURELON_RENDER_DIR) / "word-session-report.png", fs::copy_options::overwrite_existing);
}

TEST_F(SessionReportTest, CancelDropsTheWordReportAndAFailingSectionLeavesTheGeneratorReady) {
  g_AcquisitionConfig.ReportFormat = 2;
  CopyTemplate(0);
  const fs::path copy = Native(SessionReportCopyPath(0));
  // The bytes of the untouched copy, to compare with after the cancel: the header had already been
  // written into the open document, and none of it may reach the file.
  const auto pristine = docx_checks::ReadFile(copy);
  ASSERT_TRUE(BeginSessionReport(nullptr));
  WriteReportHeader(true, 0, 0);
  CancelSessionReport();
  EXPECT_EQ(opener_.Arguments(), "") << "Cancel opens nothing";
  EXPECT_EQ(docx_checks::ReadFile(copy), pristine) << "closed unsaved";
  EXPECT_EQ(OptionValues(), (std::vector<BOOL>{TRUE, FALSE, TRUE}));

  // A template without the header's bookmarks: the failure is shown with
  // its description, the report dropped, the options given back.
  std::ofstream(copy, std::ios::binary) << office::PackageWithBody(
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p/></w:body></w:document>");
  responder_.OnMessageBox(u"ReportType", IDOK, 1);
  // Starting succeeds even with this template, because the bookmarks are first needed when the
  // header is written.
  ASSERT_TRUE(BeginSessionReport(nullptr));
  // RunReportSections catches the failure, shows it and cancels the report, so no call to
  // FinishSessionReport or CancelSessionReport follows here.
  EXPECT_FALSE(RunReportSections(nullptr, [] { WriteReportHeader(true, 0, 0); }));
  ASSERT_EQ(responder_.Requests().size(), 1u);
  EXPECT_FALSE(ReportGenerator().open);
  EXPECT_EQ(OptionValues(), (std::vector<BOOL>{TRUE, FALSE, TRUE}));
  // The document without bookmarks lies at the path of the copy, so the proper template has to be
  // copied over it before the next start.
  CopyTemplate(0);
  ASSERT_TRUE(BeginSessionReport(nullptr)) << "ready for the next report";
  EXPECT_TRUE(RunReportSections(nullptr, [] { WriteReportHeader(true, 0, 0); }));
  FinishSessionReport(nullptr);
}

// With no desktop opener (none installed, or one that finds no program for
// the file) every output kind keeps its report, tells the user where it is
// and leaves the generator ready for the next report.
TEST_F(SessionReportTest, WithoutAnOpenerEachReportIsKeptAndItsPathShown) {
  struct Opener {
    const char* name;
    std::string program;
  };
  // A script that ends at once with exit code 3. It is made executable so that it really runs and
  // fails by its result, unlike the opener that does not exist.
  const fs::path refusing = opener_.Folder().path() / "refusing-opener";
  std::ofstream(refusing) << "#!/bin/sh\nexit 3\n";
  fs::permissions(refusing, fs::perms::owner_all);
  const Opener openers[] = {{"missing", (opener_.Folder().path() / "no-such-opener").string()},
                            {"refusing", refusing.string()}};
  for (const Opener& opener : openers) {
    env_.Set("AURELON_DESKTOP_OPENER", opener.program);
    for (int output : {0, 1, 2}) {
      SCOPED_TRACE(std::string(opener.name) + " opener, output " + std::to_string(output));
      // A new responder for each pass, so its list of requests holds the messages of this report
      // alone.
      win32::ScriptedResponder responder;
      responder.OnMessageBox(u"", IDOK);
      g_AcquisitionConfig.ReportFormat = static_cast<uint8_t>(output);
      if (output == 2) CopyTemplate(0);
      ASSERT_TRUE(BeginSessionReport(nullptr));
      WriteReportHeader(true, 0, 0);
      // Worked out before the finish, while the generator still has the folder of this report.
      const fs::path report = output == 2 ? Native(SessionReportCopyPath(0))
                                          : Native(ReportGenerator().reportFolder) /
                                                (output == 1 ? "REPORT.PDF" : "REPORT.HTML");
      FinishSessionReport(nullptr);
      EXPECT_FALSE(ReportGenerator().open);
      EXPECT_TRUE(fs::exists(report));
      if (output == 2) docx_checks::CheckPackage(report);
      // The report is already written when the opener fails, so the user gets exactly one message
      // and no report is lost.
      ASSERT_EQ(responder.Requests().size(), 1u);
      const std::u16string text = responder.Requests()[0].text;
      // A result of 0 from rfind with start 0 means the text begins with this sentence.
      EXPECT_EQ(text.rfind(u"No se puede encontrar una aplicación asociada", 0), 0u) << win32::ToUtf8(text);
      // The path stands on a line of its own, in the form the disk uses. canonical needs an
      // existing file, which the check above has looked for.
      EXPECT_NE(text.find(u"\n" + win32::FromUtf8(fs::canonical(report).string())), std::u16string::npos)
          << "the path on disk: " << win32::ToUtf8(text);
    }
  }
  EXPECT_EQ(OptionValues(), (std::vector<BOOL>{TRUE, FALSE, TRUE})) << "options given back";
}

TEST_F(SessionReportTest, WithoutTheWordProcessorTheReportDoesNotStart) {
  // Points the registry at an empty folder, which hides the server that SetUp registered.
  env_.Set("AURELON_REGISTRY_DIR", (registry_.path() / "empty").string());
  fs::create_directories(registry_.path() / "empty");
  g_AcquisitionConfig.ReportFormat = 2;
  responder_.OnMessageBox(u"", IDOK, 1);
  // The failure is told to the user by the start itself, which leaves no report open, so there is
  // nothing to cancel.
  EXPECT_FALSE(BeginSessionReport(nullptr));
  ASSERT_EQ(responder_.Requests().size(), 1u);
  EXPECT_EQ(responder_.Requests()[0].text, u"¡Fallo al iniciar Microsoft Word!");
  EXPECT_FALSE(ReportGenerator().open);
}

TEST_F(SessionReportTest, TheTemplateCopyRefusesADocumentHeldOpenAndAMissingTemplate) {
  const CString target = SessionReportCopyPath(0);
  const fs::path native = Native(target);
  std::ofstream(native) << "x";
  // A document open in LibreOffice has a file of this name beside it, ".~lock.", the document's
  // name and "#". The copy must refuse to overwrite such a document.
  std::ofstream(native.parent_path() / (".~lock." + native.filename().string() + "#")) << "lock";
  responder_.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(CopyReportTemplate(nullptr, _T("SessionReportTemplate.docx"), target));
  // With the lock gone, the second refusal can come only from the template's name.
  fs::remove(native.parent_path() / (".~lock." + native.filename().string() + "#"));
  EXPECT_FALSE(CopyReportTemplate(nullptr, _T("NoSuchTemplate.docx"), target));
  ASSERT_EQ(responder_.Requests().size(), 2u);
  // The message begins with the refusal and the program's own form of the path, not the native one
  // used for the files here.
  EXPECT_EQ(responder_.Requests()[0].text.rfind(u"Acceso denegado al archivo " + std::u16string(target.GetString()), 0), 0u);
  EXPECT_NE(responder_.Requests()[1].text.find(u"NoSuchTemplate.docx"), std::u16string::npos);
  EXPECT_NE(responder_.Requests()[1].text.find(target.GetString()), std::u16string::npos);
}

// The segment report names only the document it would have written when
// the template cannot be copied, the favourite summary only the template;
// the other reports name both.
TEST_F(SessionReportTest, ATemplateThatCannotBeCopiedIsNamedAsTheReportAsks) {
  const CString target = SessionReportCopyPath(1);
  // Templates are looked up in PrintTemplates below the program's folder, so this is the full path
  // the message has to show.
  const CString source = g_strAppFolder + _T("\\PrintTemplates\\NoSuchTemplate.docx");
  struct Case {
    TemplateCopyFailureText naming;
    CString shown;
  };
  CString copyOnly, templateOnly, both;
  copyOnly.Format(LoadLangString(596), target.GetString());
  templateOnly.Format(LoadLangString(596), source.GetString());
  // The copy's path follows the finished sentence about the template directly, with nothing
  // between them.
  both = templateOnly + target;
  responder_.OnMessageBox(u"", IDOK);
  for (const Case& c : {Case{TemplateCopyFailureText::kCopyOnly, copyOnly},
                        Case{TemplateCopyFailureText::kTemplateOnly, templateOnly},
                        Case{TemplateCopyFailureText::kTemplateThenCopy, both}}) {
    EXPECT_FALSE(CopyReportTemplate(nullptr, _T("NoSuchTemplate.docx"), target, c.naming));
    ASSERT_FALSE(responder_.Requests().empty());
    // The responder keeps its requests over the whole loop, so the last one belongs to this case.
    EXPECT_EQ(responder_.Requests().back().text, std::u16string(c.shown.GetString()));
  }
}

}  // namespace
