// The statistics section of a session report against a script, a channel
// set and session settings made from the program's templates: the report
// document's tree for HTML and PDF, the Word table's cells, widths and
// merges for Word.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DocxChecks.h"
#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "SessionEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SettingTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ProgramObjects.h"
#include "docx/DocxModel.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/TCellStruct.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace statistics_section_test {

namespace fs = std::filesystem;
using Tree = std::vector<std::string>;

// Language texts arrive as CString while libxml2 hands out UTF-8, so expected strings are
// converted here before they are compared with the tree or with cell texts.
std::string Utf8(const CString& text) { return win32::ToUtf8(text.GetString()); }

// Walks the elements below `node` depth first and adds one line per element: its path, then "
// @name=value" for each attribute, then "=text" if it has no child elements. The node passed in
// gets no line, so the paths begin below the document's root. A COLUMN1 with width 50 and text "x"
// under /STATISTICS/TABLE_HEADING gives "/STATISTICS/TABLE_HEADING/COLUMN1 @width=50=x".
void FlattenElements(xmlNode* node, const std::string& path, Tree& out) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = path + "/" + reinterpret_cast<const char*>(child->name);
    std::string entry = name;
    for (xmlAttr* attribute = child->properties; attribute != nullptr; attribute = attribute->next) {
      // xmlGetProp returns an allocated copy of the value, which has to be released with xmlFree
      // once it has been appended.
      xmlChar* value = xmlGetProp(child, attribute->name);
      entry += std::string(" @") + reinterpret_cast<const char*>(attribute->name) + "=" +
               reinterpret_cast<const char*>(value);
      xmlFree(value);
    }
    // Text is added for leaves alone, because the content of an outer element would repeat the
    // text of its whole subtree. An element with nothing in it is a leaf too and ends in a bare
    // "=", which is how "/STATISTICS=" (empty) is told from "/STATISTICS" (with children).
    bool leaf = true;
    for (xmlNode* inner = child->children; inner != nullptr; inner = inner->next)
      if (inner->type == XML_ELEMENT_NODE) leaf = false;
    if (leaf) {
      xmlChar* text = xmlNodeGetContent(child);
      entry += "=" + std::string(reinterpret_cast<const char*>(text));
      xmlFree(text);
    }
    // The element's line goes in before those of its children, so the list follows document order
    // and a comparison also checks the order of rows and columns.
    out.push_back(entry);
    FlattenElements(child, name, out);
  }
}

// One section of the report document as path lines.
Tree SectionTree(const std::string& section = "/STATISTICS") {
  // The XML text is kept in a local because xmlReadMemory takes a bare pointer and a length.
  const std::string xml = win32::ToUtf8(ReportGenerator().document.GetXml().GetString());
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
  Tree tree;
  if (doc == nullptr) return tree;
  FlattenElements(xmlDocGetRootElement(doc), "", tree);
  xmlFreeDoc(doc);
  // Filtering is by text prefix over the whole flattened document, so a section's own line and its
  // descendants stay and the lines of other sections go. An empty result means that the section's
  // element was not created.
  std::erase_if(tree, [&](const std::string& entry) { return !entry.starts_with(section); });
  return tree;
}

// Copies a template from the program folder over `path`, runs the SQL statements on the copy and
// returns its path in the form the suite's code takes. The overwrite lets one test replace a file
// it made earlier. EXPECT is used because ASSERT needs a function that returns void; a failing
// statement is therefore reported with its text and the remaining ones still run.
CString MakeDataFile(const char* templateName, const fs::path& path, std::initializer_list<const TCHAR*> statements) {
  fs::create_directories(path.parent_path());
  fs::copy_file(sessiontest::AppFolder() / templateName, path, fs::copy_options::overwrite_existing);
  const CString suitePath = sessiontest::SuitePath(path);
  CADODatabase database;
  EXPECT_TRUE(database.Open(suitePath));
  for (const TCHAR* statement : statements) EXPECT_TRUE(database.Execute(statement)) << CString(statement);
  // Closed before returning, so that the database is not held open here when the section under
  // test, or a trailer writer, turns to the same file.
  database.Close();
  return suitePath;
}

// An item of a script run. `interStep` decides which table names the statistic: id 4 with the flag
// is 'Recovery' from InterStepStatistics, while ids 1 and 2 without it are 'Alpha' and 'Beta' from
// Statistic.
TStatisticItem Item(int16_t step, int32_t id, float value, bool interStep = false) {
  TStatisticItem item;
  item.step = step;
  item.statisticId = id;
  item.value = value;
  item.interStep = interStep ? 1 : 0;
  return item;
}

// An open display item carries no statistic id. Its name is found by virtual channel and item
// index, so (101, 1) means the ODStatistics row 'Alpha peak'.
TStatisticItem OpenDisplayItem(int16_t channel, int16_t index, float value) {
  TStatisticItem item;
  item.channel = channel;
  item.arrayItemIndex = index;
  item.value = value;
  return item;
}

// The section's input: lists owned for the test's length.
struct ItemLists {
  // Value-initialised, so a slot that is not filled stays null and stands for an activity without
  // a list. For scripts the index is the activity number less one: slot 0 is activity 1 and slot 2
  // is activity 3.
  TStatisticItemLists slots{};
  // The lists hold pointers, so each item is copied to the heap. A slot may be named once per
  // initialiser, since naming it again would replace the pointer to its first list.
  ItemLists(std::initializer_list<std::pair<int, std::vector<TStatisticItem>>> filled) {
    for (const auto& [slot, items] : filled) {
      slots[slot] = new CStatisticItemList;
      for (const TStatisticItem& item : items) slots[slot]->AddTail(new TStatisticItem(item));
    }
  }
  // The lists and their items are released here, after the section has read them. The section
  // borrows them and must leave them to this owner.
  ~ItemLists() { FreeStatisticItemLists(slots); }
};

// Gives each test an empty data folder, a registry folder of its own with the Word server
// registered in it, and answered message boxes. A test then makes its data files, calls
// BeginReport, writes a section, and either reads the document tree and cancels, or finishes the
// Word file and reads its table back.
class StatisticsSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    // Set before the server is registered below, so that the registration goes to this test's
    // temporary folder.
    env_.Set("AURELON_REGISTRY_DIR", registry_.path().string());
    // These two names have to match the files that MakeChannelSet and MakeScript create under
    // Channels and Scripts; the section finds its inputs through them.
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    Program().m_strCurrentScriptFile = _T("calm.prt");
    fs::create_directories(sessiontest::DataRoot() / "Temp");
    fs::create_directories(sessiontest::DataRoot() / "Clients");
    // Message boxes are answered with OK and kept by the responder. The tests read Requests() to
    // see what the user was told.
    responder_.OnMessageBox(u"", IDOK);
    HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
    ASSERT_NE(server, nullptr);
    // The server registers itself through its exported entry point, which is needed before a
    // report can create the Word objects by way of COM.
    auto registerServer = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"));
    ASSERT_EQ(registerServer(), S_OK);
  }
  void TearDown() override {
    // The report generator and the acquisition settings are shared by the whole program. A test
    // that stops at a failed ASSERT, or ends with its report still open, would otherwise pass that
    // state on to the next one.
    if (ReportGenerator().open) CancelSessionReport();
    ReportGenerator().wordOptions.ReleaseDispatch();
    g_AcquisitionConfig.ReportFormat = 0;
  }

  // A script report reads the channel set before the script, so MakeScript calls this first. The
  // file goes where the program's current channel set name points.
  static void MakeChannelSet() {
    MakeDataFile("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / "set.chs",
                 {_T("INSERT INTO SetInfo (Description, Category) VALUES ('Set', 'EEG')")});
  }
  // The script claims three activities but has an Activity row and Step rows for activity 1 alone,
  // which lets activity 3 show up with empty descriptions. Statistics 1 and 2 exist and 99 does
  // not; the tests use 99 for a statistic that is gone from the script.
  static void MakeScript() {
    MakeChannelSet();
    MakeDataFile(
        "Protocols.emp", sessiontest::DataRoot() / "Scripts" / "calm.prt",
        {_T("INSERT INTO Protocol (Description, NumberOfActivities) VALUES ('Calm', 3)"),
         _T("INSERT INTO Activity (ActivityNumber, Description) VALUES (1, 'Warm up')"),
         _T("INSERT INTO Step (ActivityNumber, StepNumber, Description) VALUES (1, 1, 'Breathe')"),
         _T("INSERT INTO Step (ActivityNumber, StepNumber, Description) VALUES (1, 2, 'Rest')"),
         _T("INSERT INTO InterStepStatistics (StatisticNumber, StatisticDescription) VALUES (4, 'Recovery')"),
         _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription) VALUES (1, 101, 'Alpha')"),
         _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription) VALUES (2, 102, 'Beta')")});
  }
  // The open display's statistics, found by channel and item index: (101, 0) and (102, 0) are in
  // review, (101, 1) is not, and channel 103 has no row.
  static void MakeSettings() {
    MakeDataFile(
        "Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat",
        {_T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ItemIndex, ChannelDescription, Review) VALUES (5, 101, 0, 'Alpha mean', TRUE)"),
         _T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ItemIndex, ChannelDescription, Review) VALUES (6, 101, 1, 'Alpha peak', FALSE)"),
         _T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ItemIndex, ChannelDescription, Review) VALUES (7, 102, 0, 'Beta mean', TRUE)")});
  }

  // Output 2 is Word; 0 and 1 build the document tree. Word works on a copy of the template, which
  // therefore has to be in place before the session report begins. An ASSERT that fails here
  // leaves this helper, not the calling test.
  void BeginReport(int output) {
    g_AcquisitionConfig.ReportFormat = static_cast<uint8_t>(output);
    if (output == 2)
      ASSERT_TRUE(CopyReportTemplate(nullptr, _T("SessionReportTemplate.docx"), SessionReportCopyPath(0)));
    ASSERT_TRUE(BeginSessionReport(nullptr));
  }

  // The Word report's one table, after finishing the report.
  office::Table FinishedWordTable() {
    // The report has to be finished before the file is read back. It is then parsed from the same
    // copy path that BeginReport filled.
    FinishSessionReport(nullptr);
    const auto document = office::DocxDocument::FromFile(
        win32::NativePath(SessionReportCopyPath(0).GetString()));
    // Exactly one table shows that the heading and the data rows ended up joined and not as two
    // tables in a row.
    EXPECT_EQ(document->TableCount(), 1);
    return document->TableById(document->TableIdAt(0));
  }

  // Joins the characters of the cell's paragraphs with no separator between them. Rows and columns
  // count from 0 and row 0 is the heading, so the first data row is row 1.
  static std::string CellText(const office::Table& table, size_t row, size_t column) {
    std::u16string text;
    for (const office::Paragraph& paragraph : table.rows[row].cells[column].paragraphs)
      for (const office::Glyph& glyph : paragraph.text) text += glyph.ch;
    return win32::ToUtf8(text);
  }

  // Declared before `env_`: members are destroyed in reverse order, so the environment setting
  // goes before the folder that it names.
  TempDir registry_;
  ScopedEnvironment env_;
  win32::ScriptedResponder responder_;
  RecordingOpener opener_;
};

// Twelve spaces and the four characters of 2.50 make the 16 places. The 1.00 and 3.00 literals in
// the script test are padded in the same way.
const std::string kPadded = "            2.50";  // "%16.2f"

// Open display: list order kept, a statistic out of review left out, an
// unmeasured value empty; no statistics at all is told and gives false.
TEST_F(StatisticsSectionTest, OpenDisplayTableInTheReportDocument) {
  MakeSettings();
  BeginReport(0);
  // Traced in list order: (102, 0) is 'Beta mean' with 1e38, the mark of an unmeasured value, so
  // its cell is empty; (101, 1) is out of review; (101, 0) is 'Alpha mean' with 2.50; (103, 0) has
  // no settings row and is left out. Two rows remain.
  ItemLists lists({{0, {OpenDisplayItem(102, 0, 1e38f), OpenDisplayItem(101, 1, 9.0f), OpenDisplayItem(101, 0, 2.5f),
                        OpenDisplayItem(103, 0, 1.0f)}}});
  ASSERT_TRUE(WriteStatisticsSection(true, lists.slots, nullptr));
  // The value heading carries two leading spaces in front of the language text, and the tree has
  // to show them.
  const std::string value = Utf8(_T("  ") + LoadLangString(336));
  EXPECT_EQ(SectionTree(),
            (Tree{"/STATISTICS", "/STATISTICS/TABLE_HEADING",
                  "/STATISTICS/TABLE_HEADING/COLUMN1 @width=50=" + Utf8(LoadLangString(539)),
                  "/STATISTICS/TABLE_HEADING/COLUMN2 @width=50=" + value, "/STATISTICS/DATA",
                  "/STATISTICS/DATA/COLUMN1=Beta mean", "/STATISTICS/DATA/COLUMN2=", "/STATISTICS/DATA",
                  "/STATISTICS/DATA/COLUMN1=Alpha mean", "/STATISTICS/DATA/COLUMN2=" + kPadded}));
  CancelSessionReport();

  BeginReport(0);
  // With no slot filled there is no statistic to show. The call returns false after one message,
  // yet the section's element has already been created and stays as an empty leaf.
  ItemLists empty({});
  EXPECT_FALSE(WriteStatisticsSection(true, empty.slots, nullptr));
  EXPECT_EQ(SectionTree(), Tree{"/STATISTICS="}) << "an empty section stays";
  ASSERT_EQ(responder_.Requests().size(), 1u);
  EXPECT_EQ(CString(std::u16string_view(responder_.Requests()[0].text)), LoadLangString(364));
}

// Script: groups by activity and by runs of one step (step 1 again after
// step 2 is a group of its own), an activity without a list or without an
// Activity row, and a statistic gone from the script left out with the
// step group it alone made. HTML and PDF record no Word merges.
TEST_F(StatisticsSectionTest, ScriptTableInTheReportDocument) {
  MakeScript();
  BeginReport(1);
  // In slot 0 the steps run 1, 2, 1, 3, giving the groups Recovery, Beta and Alpha; the fourth
  // item has the unknown id 99, so neither it nor a heading for step 3 appears. Slot 1 is null, so
  // activity 2 is passed over. Slot 2 gives activity 3 with an unmeasured Alpha.
  ItemLists lists({{0, {Item(1, 4, 2.5f, true), Item(2, 2, 1.0f), Item(1, 1, 3.0f), Item(3, 99, 4.0f)}},
                   {2, {Item(1, 1, 1e38f)}}});
  ASSERT_TRUE(WriteStatisticsSection(false, lists.slots, nullptr));
  const std::string activity = Utf8(LoadLangString(294));
  const std::string step = Utf8(LoadLangString(296));
  // Groups nest in the tree: an activity's COLUMN1 holds a DATA for each step group, and that
  // group's COLUMN2 holds the DATA with the statistic's name and value. The group titles are in
  // VALUE attributes, not in element text.
  const std::string a1 = "/STATISTICS/DATA/COLUMN1";
  const std::string s = a1 + "/DATA/COLUMN2";
  EXPECT_EQ(SectionTree(),
            (Tree{"/STATISTICS", "/STATISTICS/TABLE_HEADING",
                  "/STATISTICS/TABLE_HEADING/COLUMN1 @width=25=" + activity,
                  "/STATISTICS/TABLE_HEADING/COLUMN2 @width=25=" + step,
                  "/STATISTICS/TABLE_HEADING/COLUMN3 @width=40=" + Utf8(LoadLangString(539)),
                  "/STATISTICS/TABLE_HEADING/COLUMN4 @width=10=" + Utf8(_T("  ") + LoadLangString(336)),
                  "/STATISTICS/DATA", a1 + " @VALUE=" + activity + " 1: Warm up", a1 + "/DATA",
                  s + " @VALUE=" + step + " 1: Breathe", s + "/DATA", s + "/DATA/COLUMN3=Recovery",
                  s + "/DATA/COLUMN4=" + kPadded, a1 + "/DATA", s + " @VALUE=" + step + " 2: Rest", s + "/DATA",
                  s + "/DATA/COLUMN3=Beta", s + "/DATA/COLUMN4=            1.00", a1 + "/DATA",
                  s + " @VALUE=" + step + " 1: Breathe", s + "/DATA", s + "/DATA/COLUMN3=Alpha",
                  s + "/DATA/COLUMN4=            3.00", "/STATISTICS/DATA", a1 + " @VALUE=" + activity + " 3: ",
                  a1 + "/DATA", s + " @VALUE=" + step + " 1: ", s + "/DATA", s + "/DATA/COLUMN3=Alpha",
                  s + "/DATA/COLUMN4="}));
  EXPECT_TRUE(Program().m_listReportCells.IsEmpty());
}

// Word, the worked example: steps 1, 1 and 2 of activity 1 merge column 2
// over rows 2 to 3 and column 1 over rows 2 to 4; widths 140, 140, the
// rest and 120; a merge that an interrupted earlier table left waiting does
// not reach this one. A script table without a statistic is its heading
// alone.
TEST_F(StatisticsSectionTest, ScriptTableInWordWithItsMerges) {
  MakeScript();
  BeginReport(2);
  // Planted before the section runs, to stand for a merge that was recorded and not applied.
  AddReportCellMerge(3, 2, 4);
  ItemLists lists({{0, {Item(1, 4, 2.5f, true), Item(1, 1, 3.0f), Item(2, 2, 1.0f)}}});
  // The sections run inside RunReportSections with the header written first. The merges are
  // checked after it returns, when the list has to be empty again.
  ASSERT_TRUE(RunReportSections(nullptr, [&] {
    WriteReportHeader(false, 0, 0);
    EXPECT_TRUE(WriteStatisticsSection(false, lists.slots, nullptr));
  }));
  EXPECT_TRUE(Program().m_listReportCells.IsEmpty()) << "merges applied and freed";
  const office::Table table = FinishedWordTable();
  ASSERT_EQ(table.rows.size(), 4u);
  // Four widths are expected, but the third is not compared because it takes whatever the page
  // leaves over.
  ASSERT_EQ(table.widths.size(), 4u);
  EXPECT_EQ(table.widths[0], 140);
  EXPECT_EQ(table.widths[1], 140);
  EXPECT_EQ(table.widths[3], 120);
  using office::VMerge;
  // One entry per data row, table rows 2 to 4. kRestart opens a merged cell, kContinue extends the
  // one above and kNone stands alone. All three rows belong to activity 1; the first two share
  // step 1, and the third is step 2 with a cell of its own.
  const VMerge activityColumn[] = {VMerge::kRestart, VMerge::kContinue, VMerge::kContinue};
  const VMerge stepColumn[] = {VMerge::kRestart, VMerge::kContinue, VMerge::kNone};
  for (size_t row = 1; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(table.rows[row].cells[0].merge, activityColumn[row - 1]);
    EXPECT_EQ(table.rows[row].cells[1].merge, stepColumn[row - 1]);
    EXPECT_EQ(table.rows[row].cells[2].merge, VMerge::kNone);
  }
  EXPECT_EQ(CellText(table, 1, 0), Utf8(LoadLangString(294)) + " 1: Warm up");
  EXPECT_EQ(CellText(table, 3, 1), Utf8(LoadLangString(296)) + " 2: Rest");
  EXPECT_EQ(CellText(table, 2, 2), "Alpha");
  EXPECT_EQ(CellText(table, 1, 3), kPadded);

  BeginReport(2);
  // Statistic 99 is not in the script, so no data row is left. The section still returns true,
  // unlike the case with no lists at all, because the heading was written.
  ItemLists gone({{0, {Item(1, 99, 1.0f)}}});
  ASSERT_TRUE(RunReportSections(nullptr, [&] {
    WriteReportHeader(false, 0, 0);
    EXPECT_TRUE(WriteStatisticsSection(false, gone.slots, nullptr));
  }));
  EXPECT_EQ(FinishedWordTable().rows.size(), 1u) << "the heading stays, no data table";
}

// Files that cannot be read: told with their names, false, nothing written.
TEST_F(StatisticsSectionTest, MissingFilesAreToldAndWriteNothing) {
  struct Case {
    bool openSession;
    bool makeChannelSet;
    const char16_t* told;
  };
  // The cases follow the order of reading: the open display needs the settings file; a script
  // report fails at the channel set first, and reaches the script when the channel set is there.
  for (const Case& test : {Case{true, false, u"SettingsTemp.dat"}, Case{false, false, u"set.chs"},
                           Case{false, true, u"calm.prt"}}) {
    SCOPED_TRACE(win32::ToUtf8(test.told));
    // Clears what SetUp and the previous case left behind, so the Clients folder has to be made
    // again before a report can begin.
    sessiontest::FreshDataRoot();
    fs::create_directories(sessiontest::DataRoot() / "Clients");
    if (test.makeChannelSet) MakeChannelSet();
    BeginReport(0);
    ItemLists lists({{0, {Item(1, 1, 1.0f)}}});
    // The responder collects requests over all three cases, so each case compares with the count
    // it started from and looks at the last message.
    const size_t before = responder_.Requests().size();
    EXPECT_FALSE(WriteStatisticsSection(test.openSession, lists.slots, nullptr));
    // Not even the section's element may exist here, whereas a report without statistics keeps an
    // empty one.
    EXPECT_TRUE(SectionTree().empty());
    ASSERT_GT(responder_.Requests().size(), before);
    EXPECT_EQ(CString(std::u16string_view(responder_.Requests().back().text)), LoadLangString(189) + test.told);
    CancelSessionReport();
  }
}

// Sensor locations: channel order whatever the file's order, "2C" and a
// number without letter, a location without its channel left out; Word
// gets a data row per written row only.
TEST_F(StatisticsSectionTest, SensorLocationsInEachOutput) {
  MakeChannelSet();
  CADODatabase set;
  ASSERT_TRUE(set.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Channels" / "set.chs")));
  // Encoder 2 with input 'C' has to appear as "2C"; channel 3 below, on encoder 1 with an empty
  // input, as plain "1".
  ASSERT_TRUE(set.Execute(_T("INSERT INTO PhysicalChannels (PChannelNumber, EncoderNumber, EncoderChannel, Description, SensorType) VALUES (1, 2, 'C', 'Frontal', 1)")));
  ASSERT_TRUE(set.Execute(_T("INSERT INTO PhysicalChannels (PChannelNumber, EncoderNumber, EncoderChannel, Description, SensorType) VALUES (3, 1, '', 'Hand', 2)")));
  set.Close();
  // The locations are inserted as channels 3, 2, 1. Channel 2 is not in the channel set, so the
  // rows come out as channel 1 and then channel 3.
  MakeDataFile("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat",
               {_T("INSERT INTO SensorLocations (PChannelNumber, Location) VALUES (3, 'Left palm')"),
                _T("INSERT INTO SensorLocations (PChannelNumber, Location) VALUES (2, 'Nowhere')"),
                _T("INSERT INTO SensorLocations (PChannelNumber, Location) VALUES (1, 'Fz')")});
  BeginReport(0);
  ASSERT_TRUE(WriteSensorLocationSection(nullptr));
  const std::string t = "/SENSOR_LOCATION_TABLE";
  EXPECT_EQ(SectionTree(t),
            (Tree{t, t + "/TABLE_HEADING", t + "/TABLE_HEADING/COLUMN1 @width=25=" + Utf8(LoadLangString(349)),
                  t + "/TABLE_HEADING/COLUMN2 @width=25=" + Utf8(LoadLangString(1025)),
                  t + "/TABLE_HEADING/COLUMN3 @width=40=" + Utf8(LoadLangString(348)),
                  t + "/TABLE_HEADING/COLUMN4 @width=10=" + Utf8(LoadLangString(2215)), t + "/DATA",
                  t + "/DATA/COLUMN1=2C", t + "/DATA/COLUMN2=Frontal", t + "/DATA/COLUMN3=" + Utf8(GetSensorTypeName(1)),
                  t + "/DATA/COLUMN4=Fz", t + "/DATA", t + "/DATA/COLUMN1=1", t + "/DATA/COLUMN2=Hand",
                  t + "/DATA/COLUMN3=" + Utf8(GetSensorTypeName(2)), t + "/DATA/COLUMN4=Left palm"}));
  CancelSessionReport();

  // A merge an interrupted earlier table left waiting: HTML and PDF leave
  // the list alone, the Word table drops it.
  AddReportCellMerge(3, 2, 4);
  BeginReport(0);
  ASSERT_TRUE(WriteSensorLocationSection(nullptr));
  EXPECT_EQ(Program().m_listReportCells.GetCount(), 1);
  CancelSessionReport();
  BeginReport(2);
  ASSERT_TRUE(RunReportSections(nullptr, [] {
    WriteReportHeader(true, 0, 0);
    EXPECT_TRUE(WriteSensorLocationSection(nullptr));
  }));
  EXPECT_TRUE(Program().m_listReportCells.IsEmpty()) << "the waiting merge dropped";
  const office::Table table = FinishedWordTable();
  ASSERT_EQ(table.rows.size(), 3u) << "the heading and the two channels found";
  // Row 2 is the second channel written, channel 3 on encoder 1, although its location came first
  // in the file.
  EXPECT_EQ(CellText(table, 2, 0), "1");
  EXPECT_EQ(CellText(table, 2, 3), "Left palm");
}

// Nothing to write: no location, or a channel set that cannot be read
// (told with its full path).
TEST_F(StatisticsSectionTest, SensorLocationsWithoutDataWriteNothing) {
  MakeDataFile("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat", {});
  BeginReport(0);
  // Settings without a location end the section quietly: false, but no message. The channel set
  // file does not exist at this point either, and that is not reported.
  EXPECT_FALSE(WriteSensorLocationSection(nullptr));
  EXPECT_TRUE(responder_.Requests().empty()) << "no location is nothing to tell";
  MakeDataFile("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat",
               {_T("INSERT INTO SensorLocations (PChannelNumber, Location) VALUES (1, 'Fz')")});
  // Now there is a location to look up, so the channel set is needed and its absence is told. The
  // same report is still open from the first call.
  EXPECT_FALSE(WriteSensorLocationSection(nullptr));
  ASSERT_FALSE(responder_.Requests().empty());
  EXPECT_EQ(CString(std::u16string_view(responder_.Requests().back().text)),
            LoadLangString(189) + g_strDataRoot + _T("\\Channels\\set.chs"));
  EXPECT_TRUE(SectionTree("/SENSOR_LOCATION_TABLE").empty());
}


// The filters section's inputs: the screen's settings instruments (`type` 0
// a filter) and the working settings' filters of the virtual channels.
CString MakeFilterScreen(std::initializer_list<const TCHAR*> instruments) {
  const CString screen = MakeDataFile("Screens.emp", sessiontest::DataRoot() / "Screens" / "f.scr", instruments);
  // The trailer is written after MakeDataFile has run its statements and closed the database, so
  // the finished screen file carries both the instruments and its trailer.
  EXPECT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screen, true));
  return screen;
}
// As the expected rows show, type 2 prints as BPF, 0 as LPF and 7 as BSF. Channel 102 is low-pass:
// its 0.5 goes into the shared CF / LCF column and its 40 is not printed. Channel 600 has settings
// so that the test can show it is left out for coming after a channel that has none.
void MakeFilterSettings() {
  MakeDataFile("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat",
               {_T("INSERT INTO VCSettings (VChannelNumber, Type, LowCutoffFrequency, HighCutoffFrequency) VALUES (101, 2, 8, 12)"),
                _T("INSERT INTO VCSettings (VChannelNumber, Type, LowCutoffFrequency, HighCutoffFrequency) VALUES (102, 0, 0.5, 40)"),
                _T("INSERT INTO VCSettings (VChannelNumber, Type, LowCutoffFrequency, HighCutoffFrequency) VALUES (103, 7, 48, 52)"),
                _T("INSERT INTO VCSettings (VChannelNumber, Type, LowCutoffFrequency, HighCutoffFrequency) VALUES (600, 1, 1, 0)")});
}
// The channels run 103, 101, 104, 102 against control ids 1 to 4, so neither file order nor id
// order passes for channel order. 'Gain' has SettingsType 1 and must not appear among the filters.
const TCHAR* const kThreeFilters[] = {
    _T("INSERT INTO SettingsInstr (ControlID, SettingsType, ChannelNumber, ChannelDescription) VALUES (1, 0, 103, 'Notch')"),
    _T("INSERT INTO SettingsInstr (ControlID, SettingsType, ChannelNumber, ChannelDescription) VALUES (2, 0, 101, 'Alpha')"),
    _T("INSERT INTO SettingsInstr (ControlID, SettingsType, ChannelNumber, ChannelDescription) VALUES (3, 1, 104, 'Gain')"),
    _T("INSERT INTO SettingsInstr (ControlID, SettingsType, ChannelNumber, ChannelDescription) VALUES (4, 0, 102, 'Slow')")};

// Filter instruments in channel order, their kinds and cut-offs; a channel
// without settings stops the section after the rows before it; a screen
// without filter instruments leaves an empty heading and succeeds.
TEST_F(StatisticsSectionTest, FiltersInTheReportDocument) {
  MakeFilterSettings();
  const std::string heading = "/FILTERS/TABLE_HEADING/COLUMN";
  const Tree headings{"/FILTERS/TABLE_HEADING",
                      heading + "1 @width=25=" + Utf8(LoadLangString(219)),
                      heading + "2 @width=25=" + Utf8(LoadLangString(142)),
                      heading + "3 @width=25=CF / LCF", heading + "4 @width=25=HCF"};
  // Builds the five lines of one filter row: the DATA element and its four columns. Cut-offs are
  // five characters wide with one decimal, so 8 is "  8.0"; a filter without a second cut-off has
  // a single space in the last column.
  auto data = [](const char* name, const char* kind, const char* low, const char* high) {
    return Tree{"/FILTERS/DATA", std::string("/FILTERS/DATA/COLUMN1=") + name,
                std::string("/FILTERS/DATA/COLUMN2=") + kind, std::string("/FILTERS/DATA/COLUMN3=") + low,
                std::string("/FILTERS/DATA/COLUMN4=") + high};
  };
  Tree expected{"/FILTERS"};
  expected.insert(expected.end(), headings.begin(), headings.end());
  for (const Tree& row : {data("Alpha", "BPF", "  8.0", " 12.0"), data("Slow", "LPF", "  0.5", " "),
                          data("Notch", "BSF", " 48.0", " 52.0")})
    expected.insert(expected.end(), row.begin(), row.end());
  {
    BeginReport(1);
    const CString screen = MakeFilterScreen({kThreeFilters[0], kThreeFilters[1], kThreeFilters[2], kThreeFilters[3]});
    EXPECT_TRUE(WriteFiltersSection(screen, nullptr));
    EXPECT_EQ(SectionTree("/FILTERS"), expected);
    EXPECT_TRUE(responder_.Requests().empty());
    CancelSessionReport();
  }
  {
    BeginReport(0);
    // In channel order this is 101, 102, 103, 579, 600. Channel 579 has no settings row, so the
    // section stops there: the three rows before it stay, 'After' on 600 is never written, and the
    // call returns false with one message. 'Notch' is kept although it was inserted last, because
    // the instruments are sorted first.
    const CString screen = MakeFilterScreen(
        {kThreeFilters[1], kThreeFilters[3],
         _T("INSERT INTO SettingsInstr (ControlID, SettingsType, ChannelNumber, ChannelDescription) VALUES (5, 0, 579, 'Lost')"),
         _T("INSERT INTO SettingsInstr (ControlID, SettingsType, ChannelNumber, ChannelDescription) VALUES (6, 0, 600, 'After')"),
         kThreeFilters[0]});
    EXPECT_FALSE(WriteFiltersSection(screen, nullptr));
    ASSERT_EQ(responder_.Requests().size(), 1u);
    EXPECT_EQ(CString(std::u16string_view(responder_.Requests()[0].text)), LoadLangString(579));
    Tree kept{"/FILTERS"};
    kept.insert(kept.end(), headings.begin(), headings.end());
    for (const Tree& row : {data("Alpha", "BPF", "  8.0", " 12.0"), data("Slow", "LPF", "  0.5", " "),
                            data("Notch", "BSF", " 48.0", " 52.0")})
      kept.insert(kept.end(), row.begin(), row.end());
    EXPECT_EQ(SectionTree("/FILTERS"), kept);
    CancelSessionReport();
  }
  {
    BeginReport(0);
    // The one instrument is 'Gain', which is not a filter. The heading element is made but gets no
    // columns, hence its bare "=" below.
    const CString screen = MakeFilterScreen({kThreeFilters[2]});
    EXPECT_TRUE(WriteFiltersSection(screen, nullptr));
    EXPECT_EQ(SectionTree("/FILTERS"), (Tree{"/FILTERS", "/FILTERS/TABLE_HEADING="}));
    // A screen that cannot be read is told with the path exactly as it was passed in. The report
    // left open here is cancelled by TearDown.
    EXPECT_FALSE(WriteFiltersSection(_T("C:\\nowhere\\gone.scr"), nullptr));
    EXPECT_EQ(CString(std::u16string_view(responder_.Requests().back().text)),
              LoadLangString(189) + _T("C:\\nowhere\\gone.scr"));
  }
}

// Word: the heading with "  HCF" joined with the rows into one table, the
// three numeric columns 70 points wide and the channel's the rest.
TEST_F(StatisticsSectionTest, FiltersInWord) {
  MakeFilterSettings();
  BeginReport(2);
  WriteReportHeader(false, 0, kProtocolSessionReport);
  const CString screen = MakeFilterScreen({kThreeFilters[0], kThreeFilters[1], kThreeFilters[2], kThreeFilters[3]});
  ASSERT_TRUE(WriteFiltersSection(screen, nullptr));
  const office::Table table = FinishedWordTable();
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(CellText(table, 0, 0), Utf8(LoadLangString(219)));
  EXPECT_EQ(CellText(table, 0, 3), "  HCF");
  EXPECT_EQ(CellText(table, 1, 0), "Alpha");
  EXPECT_EQ(CellText(table, 2, 2), "  0.5");
  EXPECT_EQ(CellText(table, 3, 1), "BSF");
  ASSERT_EQ(table.widths.size(), 4u);
  // The channel column has no fixed width, so it is only checked to be wider than the 70 points of
  // the others.
  EXPECT_GT(table.widths[0], 70.0);
  for (size_t column = 1; column < 4; ++column) EXPECT_DOUBLE_EQ(table.widths[column], 70.0);
  // LibreOffice shows the rows in channel order under the heading.
  const fs::path docx = win32::NativePath(SessionReportCopyPath(0).GetString());
  // The package is checked before the conversion, so a malformed document shows up as such and not
  // as a failed rendering.
  docx_checks::CheckPackage(docx);
  const fs::path pdf = docx_checks::ConvertToPdf(docx);
  ASSERT_FALSE(pdf.empty());
  const std::string text = docx_checks::PdfText(pdf);
  const size_t hcf = text.find("HCF"), alpha = text.find("Alpha"), slow = text.find("Slow"),
               notch = text.find("Notch");
  ASSERT_NE(hcf, std::string::npos);
  // find returns npos, the largest size_t, for a word it does not find. The rising chain together
  // with the test that `notch` is not npos therefore proves that all four words are present and in
  // order.
  EXPECT_TRUE(hcf < alpha && alpha < slow && slow < notch && notch != std::string::npos) << text;
  EXPECT_EQ(text.find("Gain"), std::string::npos);
  // Kept in the build's render folder for a person to look at.
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(docx_checks::PdfPage(pdf, 1, "filters_word"), fs::path(AURELON_RENDER_DIR) / "FiltersWord.png",
                fs::copy_options::overwrite_existing);
}

// The sensor locations: one row per location whose physical channel is in
// the channel set, in channel order, the channel as encoder and input
// letter. Word makes the same rows one table under the heading; without
// locations the section writes nothing.
TEST_F(StatisticsSectionTest, SensorLocationsListTheChannelsFoundInChannelOrder) {
  const CString set = MakeDataFile(
      "ChannelSets.emp", sessiontest::DataRoot() / "Channels" / "set.chs",
      {_T("INSERT INTO PhysicalChannels (PChannelNumber, EncoderNumber, EncoderChannel, Description, SensorType) ")
       _T("VALUES (1, 2, 'C', 'Skin', 3)"),
       _T("INSERT INTO PhysicalChannels (PChannelNumber, EncoderNumber, EncoderChannel, Description, SensorType) ")
       _T("VALUES (3, 1, '', 'Pulse', 5)")});
  // This channel set also gets its trailer, written once the database is closed.
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, set, true));
  MakeDataFile("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat",
               {_T("INSERT INTO SensorLocations (PChannelNumber, Location) VALUES (9, 'Nowhere')"),
                _T("INSERT INTO SensorLocations (PChannelNumber, Location) VALUES (3, 'Ear')"),
                _T("INSERT INTO SensorLocations (PChannelNumber, Location) VALUES (1, 'Wrist')")});
  // One list of expected rows serves both outputs, so the document tree and the Word table are
  // held to the same texts and order. Channel 9 has a location but no physical channel and is
  // absent from it.
  const std::vector<std::vector<std::string>> rows = {{"2C", "Skin", Utf8(GetSensorTypeName(3)), "Wrist"},
                                                      {"1", "Pulse", Utf8(GetSensorTypeName(5)), "Ear"}};
  BeginReport(0);
  ASSERT_TRUE(WriteSensorLocationSection(nullptr));
  const std::string t = "/SENSOR_LOCATION_TABLE";
  Tree expected{t, t + "/TABLE_HEADING", t + "/TABLE_HEADING/COLUMN1 @width=25=" + Utf8(LoadLangString(349)),
                t + "/TABLE_HEADING/COLUMN2 @width=25=" + Utf8(LoadLangString(1025)),
                t + "/TABLE_HEADING/COLUMN3 @width=40=" + Utf8(LoadLangString(348)),
                t + "/TABLE_HEADING/COLUMN4 @width=10=" + Utf8(LoadLangString(2215))};
  for (const auto& row : rows) {
    expected.push_back(t + "/DATA");
    for (size_t column = 0; column < row.size(); ++column)
      expected.push_back(t + "/DATA/COLUMN" + std::to_string(column + 1) + "=" + row[column]);
  }
  EXPECT_EQ(SectionTree(t), expected);
  CancelSessionReport();

  BeginReport(2);
  ASSERT_TRUE(RunReportSections(nullptr, [&] {
    WriteReportHeader(true, 0, 0);
    EXPECT_TRUE(WriteSensorLocationSection(nullptr));
  }));
  const office::Table table = FinishedWordTable();
  ASSERT_EQ(table.rows.size(), 3u);
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t column = 0; column < 4; ++column)
      EXPECT_EQ(CellText(table, row + 1, column), rows[row][column]) << row << "," << column;

  // Word is asked for a row per location also when none found its
  // channel: the heading stands over one empty row.
  MakeDataFile("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat",
               {_T("INSERT INTO SensorLocations (PChannelNumber, Location) VALUES (9, 'Nowhere')")});
  BeginReport(2);
  ASSERT_TRUE(RunReportSections(nullptr, [&] {
    WriteReportHeader(true, 0, 0);
    EXPECT_TRUE(WriteSensorLocationSection(nullptr));
  }));
  const office::Table unmatched = FinishedWordTable();
  ASSERT_EQ(unmatched.rows.size(), 2u);
  for (size_t column = 0; column < 4; ++column) EXPECT_EQ(CellText(unmatched, 1, column), "") << column;

  // With the locations gone again, the section returns false and creates no element, even though a
  // readable channel set is present this time.
  MakeDataFile("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat", {});
  BeginReport(0);
  EXPECT_FALSE(WriteSensorLocationSection(nullptr));
  EXPECT_TRUE(SectionTree(t).empty());
}

}  // namespace statistics_section_test
