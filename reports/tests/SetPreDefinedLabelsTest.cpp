// The event marker labels dialog: the key list whatever the table holds,
// labels stored per key, sorting, the selection mode's checks and the
// labels report.
#include <filesystem>
#include <fstream>
#include <memory>

#include "DocxChecks.h"
#include "HelpKeys.h"
#include "RecordingOpener.h"
#include "ReviewDialogTest.h"
#include "ScopedEnvironment.h"
#include "ScrollRepaint.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "docx/DocxModel.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "datafiles/Formatting.h"
#include "db/SettingsRecords.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "reports/CSetPreDefinedLabels.h"
#include "reports/PreDefinedLabelsReport.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"

namespace {

using reviewtest::Click;
using reviewtest::ItemText;
using reviewtest::ListOf;
using reviewtest::SelectOnlyRow;
using reviewtest::Text;
using LabelsDlg = CSetPreDefinedLabels;

class SetPreDefinedLabels : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    path = reviewtest::CopyTemplate("Labels.emp", sessiontest::DataRoot() / "Labels.dat");
    AddLabel(int('A'), u"Apnea");
    AddLabel(91, u"not a key");
    Reopen();
  }
  void TearDown() override {
    labels.Close();
    database.Close();
    ReviewDialogTest::TearDown();
  }
  void AddLabel(int key, const char16_t* text) {
    fixture::AddRow<CRecPreDefinedLabels>(path, [&](CRecPreDefinedLabels& r) {
      r.LabelID = short(key);
      r.LabelText = text;
    });
  }
  void Reopen() {
    labels.Close();
    database.Close();
    ASSERT_TRUE(database.Open(path));
    ASSERT_TRUE(labels.OpenTable(CADORecordset::openTable, false));
  }
  // The stored label of the key, or "-" when the key has no row.
  std::u16string Stored(int key) {
    Reopen();
    CString criteria;
    criteria.Format(u"LabelID = %d", key);
    return labels.Find(criteria) ? std::u16string(labels.LabelText.GetString()) : u"-";
  }
  static std::u16string Cell(HWND dialog, int row, int column) {
    return std::u16string(ListOf(dialog, LabelsDlg::kListId).GetItemText(row, column).GetString());
  }
  // The dialog's Cancel is its Close button: one left open is ended as
  // Escape does.
  INT_PTR RunDialog(LabelsDlg& dialog, const std::function<void(HWND)>& drive) {
    return Run(dialog, LabelsDlg::IDD, [&](HWND hwnd) {
      drive(hwnd);
      if (dialog.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    });
  }
  static void Type(HWND dialog, const char16_t* text) { ::SetDlgItemText(dialog, LabelsDlg::kLabelTextId, text); }

  CString path;
  CADODatabase database;
  CRecPreDefinedLabels labels{&database};
  int32_t showList = 1;
};

TEST_F(SetPreDefinedLabels, ListsTheThirtySixKeysAndStoresALabelPerKey) {
  LabelsDlg dialog(&labels, true, nullptr, false, 0, showList);
  RunDialog(dialog, [&](HWND hwnd) {
    ASSERT_EQ(ListOf(hwnd, LabelsDlg::kListId).GetItemCount(), 36);
    EXPECT_EQ(Cell(hwnd, 0, 0), u"0");
    EXPECT_EQ(Cell(hwnd, 10, 0), u"A");
    EXPECT_EQ(Cell(hwnd, 10, 1), u"Apnea");
    EXPECT_EQ(Cell(hwnd, 35, 0), u"Z");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, LabelsDlg::kSaveId)));
    // B has no row yet; A's label is cleared but its row stays.
    SelectOnlyRow(hwnd, LabelsDlg::kListId, 11);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, LabelsDlg::kSaveId)));
    Type(hwnd, u"Breath");
    Click(hwnd, LabelsDlg::kSaveId);
    SelectOnlyRow(hwnd, LabelsDlg::kListId, 10);
    EXPECT_EQ(ItemText(hwnd, LabelsDlg::kLabelTextId), u"Apnea");
    Type(hwnd, u"");
    Click(hwnd, LabelsDlg::kSaveId);
    EXPECT_EQ(Cell(hwnd, 11, 1), u"Breath");
    EXPECT_TRUE(dialog.ContinueModal());
  });
  EXPECT_EQ(Stored('B'), u"Breath");
  EXPECT_EQ(Stored('A'), u"");
  EXPECT_EQ(Stored('C'), u"-");
}

// Help on one of its windows opens the labels topic; the key list is drawn
// anew at once as it scrolls.
TEST_F(SetPreDefinedLabels, HelpOpensTheLabelsTopicAndTheListRepaintsAsItScrolls) {
  testsupport::HelpRequests help;
  LabelsDlg dialog(&labels, true, nullptr, false, 0, showList);
  bool repainted = false;
  RunDialog(dialog, [&](HWND hwnd) {
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, LabelsDlg::kListId, nullptr, 0, {}};
    ::SendMessage(hwnd, WM_HELP, 0, LPARAM(&info));
    info.iContextType = HELPINFO_MENUITEM;
    ::SendMessage(hwnd, WM_HELP, 0, LPARAM(&info));
    const HWND list = ::GetDlgItem(hwnd, LabelsDlg::kListId);
    RECT rows{};
    ::GetClientRect(list, &rows);
    repainted = testsupport::ScrollRepaintsAtOnce(list, list, POINT{rows.right / 2, rows.bottom - 4});
  });
  ASSERT_EQ(help.seen.size(), 1u);
  EXPECT_EQ(help.seen[0].command, UINT(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, DWORD_PTR(25));
  EXPECT_TRUE(repainted);
}

// A label the database refuses (a table opened read-only) is dropped and
// the list keeps the stored text.
TEST_F(SetPreDefinedLabels, ARefusedStoreIsDroppedAndTheListKeepsTheStoredText) {
  labels.Close();
  ASSERT_TRUE(labels.OpenTable(CADORecordset::openTable, true));
  LabelsDlg dialog(&labels, true, nullptr, false, 0, showList);
  RunDialog(dialog, [&](HWND hwnd) {
    SelectOnlyRow(hwnd, LabelsDlg::kListId, 10);
    Type(hwnd, u"Arousal");
    Click(hwnd, LabelsDlg::kSaveId);
    EXPECT_EQ(Cell(hwnd, 10, 1), u"Apnea");
  });
  EXPECT_EQ(Stored('A'), u"Apnea");
}

TEST_F(SetPreDefinedLabels, SortsByLabelAndReversesOnASecondClick) {
  AddLabel(int('7'), u"zebra");
  Reopen();
  LabelsDlg dialog(&labels, true, nullptr, false, 0, showList);
  RunDialog(dialog, [&](HWND hwnd) {
    SelectOnlyRow(hwnd, LabelsDlg::kListId, 2);
    Type(hwnd, u"Mid");
    Click(hwnd, LabelsDlg::kSaveId);
    NMLISTVIEW click{};
    click.hdr.hwndFrom = ::GetDlgItem(hwnd, LabelsDlg::kListId);
    click.hdr.idFrom = LabelsDlg::kListId;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 1;
    ::SendMessage(hwnd, WM_NOTIFY, LabelsDlg::kListId, LPARAM(&click));
    EXPECT_EQ(Cell(hwnd, 33, 1), u"Apnea");
    EXPECT_EQ(Cell(hwnd, 34, 1), u"Mid");
    EXPECT_EQ(Cell(hwnd, 35, 1), u"zebra");
    ::SendMessage(hwnd, WM_NOTIFY, LabelsDlg::kListId, LPARAM(&click));
    EXPECT_EQ(Cell(hwnd, 0, 1), u"zebra");
    EXPECT_EQ(Cell(hwnd, 1, 1), u"Mid");
  });
}

// Selection mode: what OK accepts, with the session's events present.
TEST_F(SetPreDefinedLabels, SelectionModeRefusesEmptyAndTakenLabels) {
  AddSessionEvent(4.0, 1, u"Cough");
  AddSessionEvent(12.5, 9, u"Rest");
  struct Case {
    const char16_t* typed;
    bool unique;
    int64_t eventTimeMs;
    INT_PTR result;
    int box;  // 0: none
  } cases[] = {
      {u"", false, 0, IDCANCEL, 2003},
      {u"Walk", true, 12500, IDOK, 0},
      {u"cough", true, 12500, IDCANCEL, 2383},  // another event's, in another case
      {u"REST", true, 12500, IDOK, 0},          // the segment's own label
      {u"Rest", true, 20000, IDCANCEL, 2383},   // another segment's
      {u"Cough", false, 0, IDOK, 0},            // markers need not be unique
  };
  for (const Case& c : cases) {
    LabelsDlg dialog(&labels, false, nullptr, c.unique, c.eventTimeMs, showList);
    const INT_PTR result = RunDialog(dialog, [&](HWND hwnd) {
      Type(hwnd, c.typed);
      Click(hwnd, LabelsDlg::kSaveId);
    });
    EXPECT_EQ(result, c.result) << win32::ToUtf8(c.typed);
    const std::vector<std::u16string> expected = c.box ? std::vector{Text(c.box)} : std::vector<std::u16string>{};
    EXPECT_EQ(boxes, expected) << win32::ToUtf8(c.typed);
    if (result == IDOK) EXPECT_EQ(std::u16string(dialog.m_strLabelText.GetString()), c.typed);
  }
}

// A picked label is copied for typing: the row lets go of its selection and
// the text stays when the list is hidden.
TEST_F(SetPreDefinedLabels, SelectionModeCopiesAPickedLabelAndHidesTheListOnRequest) {
  LabelsDlg dialog(&labels, false, nullptr, false, 0, showList);
  const INT_PTR result = RunDialog(dialog, [&](HWND hwnd) {
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hwnd, LabelsDlg::kListId)));
    SelectOnlyRow(hwnd, LabelsDlg::kListId, 10);
    ::SetFocus(::GetDlgItem(hwnd, LabelsDlg::kLabelTextId));
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(LabelsDlg::kLabelTextId, EN_SETFOCUS),
                  LPARAM(::GetDlgItem(hwnd, LabelsDlg::kLabelTextId)));
    EXPECT_EQ(ListOf(hwnd, LabelsDlg::kListId).GetSelectedCount(), 0u);
    EXPECT_EQ(ItemText(hwnd, LabelsDlg::kLabelTextId), u"Apnea");
    Click(hwnd, LabelsDlg::kShowLabelsId);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, LabelsDlg::kListId)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, LabelsDlg::kReportId)));
    Click(hwnd, LabelsDlg::kSaveId);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(std::u16string(dialog.m_strLabelText.GetString()), u"Apnea");
  EXPECT_EQ(showList, 0);
}

class RecordingFactory : public QZRReports::CReportFactory {
 public:
  explicit RecordingFactory(std::vector<std::string>& built, std::vector<UINT_PTR>* cursors = nullptr)
      : built_(built), cursors_(cursors) {}
  void BuildReport(int type, CXmlDocument* document, int, int kind, int, int, std::u16string path) override {
    built_.push_back(std::to_string(type) + " " + std::to_string(kind) + " " + win32::ToUtf8(path));
    built_.push_back(document->Tree().ToText());
    if (cursors_) cursors_->push_back(win32::ShownCursorShape());
  }
  void OpenReport() override {}

 private:
  std::vector<std::string>& built_;
  std::vector<UINT_PTR>* cursors_;
};

// The labels report is built under the wait cursor, in HTML and in PDF,
// and the cursor the user had is back afterwards.
TEST_F(SetPreDefinedLabels, TheReportIsBuiltUnderTheWaitCursor) {
  for (const int format : {0, 1}) {
    SCOPED_TRACE(format);
    std::vector<std::string> built;
    std::vector<UINT_PTR> cursors;
    InstallReportFactory(std::make_unique<RecordingFactory>(built, &cursors));
    g_AcquisitionConfig.ReportFormat = static_cast<uint8_t>(format);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    WritePreDefinedLabelsReport({{u"A", u"Apnea"}}, nullptr);
    g_AcquisitionConfig.ReportFormat = 0;
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0], reinterpret_cast<UINT_PTR>(IDC_WAIT));
    EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
    ReleaseReportFactory();
  }
}

TEST_F(SetPreDefinedLabels, TheReportListsOnlyLabelledKeysInListOrder) {
  std::vector<std::string> built;
  InstallReportFactory(std::make_unique<RecordingFactory>(built));
  g_AcquisitionConfig.ReportFormat = 7;  // unknown: HTML from now on
  WritePreDefinedLabelsReport({{u"Z", u"Last"}, {u"0", u""}, {u"A", u"Apnea"}}, nullptr);
  EXPECT_EQ(g_AcquisitionConfig.ReportFormat, 0);
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0].substr(0, 5), "10 1 ");
  EXPECT_NE(built[0].find("QZR_PREDEFINED_LABELS_HTML"), std::string::npos);
  xml::XmlDocument document;
  ASSERT_TRUE(document.LoadXml(win32::FromUtf8(built[1])));
  const auto rows = document.Root().FirstDescendant(u"LABELS").Children(u"DATA");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].FirstDescendant(u"COLUMN1").Text(), u"Z");
  EXPECT_EQ(rows[1].FirstDescendant(u"COLUMN2").Text(), u"Apnea");
  EXPECT_EQ(*document.Root().FirstDescendant(u"TABLE_HEADING").FirstDescendant(u"COLUMN2").Attribute(u"width"), u"70");

  built.clear();
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  WritePreDefinedLabelsReport({{u"0", u""}}, nullptr);
  EXPECT_TRUE(built.empty());
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].text, Text(2083));
}

// In Word the labelled keys fill one table of the template copy: the key
// column 100 points wide, the labels' column the rest of the table.
TEST_F(SetPreDefinedLabels, TheWordReportIsOneTableOfTheLabelledKeys) {
  TempDir registry;
  ScopedEnvironment env;
  env.Set("AURELON_REGISTRY_DIR", registry.path().string());
  HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
  ASSERT_NE(server, nullptr);
  ASSERT_EQ(reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"))(), S_OK);
  std::filesystem::create_directories(sessiontest::DataRoot() / "Temp");
  RecordingOpener opener;
  g_AcquisitionConfig.ReportFormat = 2;
  WritePreDefinedLabelsReport({{u"Z", u"Last"}, {u"0", u""}, {u"A", u"Apnea"}}, nullptr);
  g_AcquisitionConfig.ReportFormat = 0;
  const std::filesystem::path copy = sessiontest::DataRoot() / "Temp" / "PreDefinedLabels.docx";
  EXPECT_NE(opener.Arguments().find("PreDefinedLabels.docx"), std::string::npos);
  const auto document = office::DocxDocument::FromFile(copy.string());
  ASSERT_EQ(document->TableCount(), 1);
  const office::Table& table = document->TableById(document->TableIdAt(0));
  ASSERT_EQ(table.rows.size(), 3u);
  ASSERT_EQ(table.widths.size(), 2u);
  EXPECT_EQ(table.widths[0], 100);
  // The copy takes the locale's paper (Letter, in the fixture's en_US):
  // the table keeps the width of its text.
  EXPECT_NEAR(table.widths[0] + table.widths[1], 612 - 144, 0.01);
  const std::u16string text = document->Text({0, document->Length()});
  EXPECT_LT(text.find(u"Last"), text.find(u"Apnea"));
  EXPECT_NE(text.find(Text(357)), std::u16string::npos);
  docx_checks::CheckPackage(copy);
  const std::filesystem::path pdf = docx_checks::ConvertToPdf(copy);
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(docx_checks::PdfText(pdf).find("Apnea"), std::string::npos);
}

// A data root whose report folder cannot be made (it lies below a file):
// the user hears which folder failed and nothing is written anywhere, the
// current folder included.
TEST_F(SetPreDefinedLabels, NoReportIsWrittenWhenItsFolderCannotBeMade) {
  std::vector<std::string> built;
  InstallReportFactory(std::make_unique<RecordingFactory>(built));
  g_AcquisitionConfig.ReportFormat = 0;
  std::ofstream(sessiontest::DataRoot() / "temp") << "a file where the folder should be";
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  WritePreDefinedLabelsReport({{u"A", u"Apnea"}}, nullptr);
  EXPECT_TRUE(built.empty());
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_NE(responder.Requests()[0].text.find(u"QZR_PREDEFINED_LABELS_HTML"), std::u16string::npos)
      << win32::ToUtf8(responder.Requests()[0].text);
  EXPECT_FALSE(std::filesystem::exists("REPORT.HTML"));
  ReleaseReportFactory();
}

}  // namespace

