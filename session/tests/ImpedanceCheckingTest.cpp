// The impedance check of a live session: which inputs it lists and by
// which device handle, what it tells the devices, how each reported result
// is shown and coloured against the thresholds, and the thresholds' own
// rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "ChannelSetFiles.h"
#include "DocxChecks.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "docx/DocxModel.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "RecordingOpener.h"
#include "TestSet.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "reports/ReportOutput.h"
#include "session/CImpedanceChecking.h"
#include "session/FocuslineValues.h"
#include "testsupport/DialogDriving.h"
#include "testsupport/ScrollRepaint.h"
#include "win32/Responder.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"
#include "gdi/WindowDc.h"

namespace {

using Dlg = CImpedanceChecking;
using testsupport::Click;

// Drives the impedance dialog against a faked device table and a live channel set of four inputs.
// A test fills g_results, then sends the dialog kResultsMessage with an input's handle; the dialog
// fetches the six values through GetImpedanceCheckResult and shows them in the list, the labels
// and the reports. The values must therefore be in place before the message is sent. g_types
// collects the check types the dialog asks the device for, in order. The device table and the
// report format are process-wide and are put back after use.
std::vector<int32_t> g_types;
// Indexes 0 to 2 are the single electrodes, 3 to 5 the pairs. The fake reads this array without a
// range check, so an index must stay within 0 to 5.
float g_results[6];

// Each test starts with inputs 1 to 4 connected as a live encoder and with no input replaced by a
// constant.
class ImpedanceChecking : public acqtest::ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = u"set.chs";
    ClearReplacedInputs();
    g_types.clear();
    DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
    // The whole table is copied before its entries are changed, so TearDown also undoes an entry
    // that a single test overrides, such as GetSensorCode.
    saved = device;
    // Notes the type, then returns 0; the comma keeps both in one expression.
    device.SetImpedanceCheckType = [](int32_t type) { return g_types.push_back(type), int32_t(0); };
    // The handle is ignored, so any input would get the same six values. Rows differ only by which
    // handle a test sends with the message.
    device.GetImpedanceCheckResult = [](int32_t, int32_t index) { return g_results[index]; };
    // 1A Kelvra, 1B Pellun-Z, 1C a sensor without impedance, 1D Kelvra3
    // replaced by a constant.
    const int sensors[4] = {12, 19, 9, 15};
    std::vector<acqtest::InputSpec> inputs;
    // Inputs count from 1 and the array from 0: input 1 gets sensor 12, input 4 gets sensor 15.
    for (int n = 1; n <= 4; ++n) {
      AddPhysical(n, 1, sensors[n - 1]);
      inputs.push_back({n, 256, uint32_t(sensors[n - 1])});
    }
    StampFiles();
    acqtest::AddEncoder(set, 1, inputs);
    acqtest::ConnectLive(set);
  }
  void TearDown() override {
    acq::Acquisition().m_deviceFunctions = saved;
    ClearReplacedInputs();
    ChannelSetFilesTest::TearDown();
  }

  // Runs the dialog, drives it, and closes it with Esc.
  void Run(const std::function<void(Dlg&, HWND)>& drive) {
    // A new dialog is built for each run. Its address goes to the callback, so a test can call its
    // methods while the window is open.
    Dlg dialog(nullptr, set);
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(Dlg::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      EXPECT_EQ(g_hImpedanceDialog, hwnd) << "the receiver of the device's results";
      // A failed ASSERT inside drive leaves only drive itself, so the Esc below is still sent and
      // DoModal returns.
      drive(dialog, hwnd);
      ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    dialog.DoModal();
  }
  // The message takes the row as its parameter and the column from the item. The buffer starts
  // zeroed, so an empty cell gives an empty string; longer texts are cut at 63 characters.
  static std::u16string Cell(HWND hwnd, int row, int column) {
    char16_t text[64] = {};
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 64;
    ::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETITEMTEXT, WPARAM(row), LPARAM(&item));
    return text;
  }
  static std::u16string Text(HWND hwnd, int id) {
    char16_t text[64] = {};
    ::GetDlgItemText(hwnd, id, text, 64);
    return text;
  }
  // The responder's log holds more than message boxes, hence the filter. Texts pile up over the
  // whole test, so a caller looking for a new box compares the count before and after.
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }

  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  win32::ScriptedResponder responder;
  DeviceFunctionTable saved{};
};

TEST_F(ImpedanceChecking, ListsTheImpedanceSensorsAndShowsEachResultInItsColour) {
  // Takes input 4 off the list. With input 3 having no impedance, only 1A and 1B remain; the
  // report test replaces nothing and gets 1D as a third row.
  g_ReplacedInputs[0] = TReplacedInput{4, 0.0f, 256};
  // 6 lies between the individual thresholds 5 and 7, 999.99 is still a
  // value, 1000 an open electrode; a pair on its upper threshold 15, one
  // below its lower 10, and -1: no result yet.
  const float results[6] = {6.0f, 999.99f, 1000.0f, 15.0f, 9.0f, -1.0f};
  std::copy(results, results + 6, g_results);
  const std::u16string open(LoadLangString(495).GetString());
  Run([&](Dlg& dialog, HWND hwnd) {
    ASSERT_EQ(::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(Cell(hwnd, 0, 0), u"Kelvra");
    EXPECT_EQ(Cell(hwnd, 1, 0), u"Pellun-Z");
    EXPECT_EQ(g_types, std::vector<int32_t>{0}) << "resistive at the start";
    Click(hwnd, Dlg::kTotal);
    EXPECT_EQ(g_types, (std::vector<int32_t>{0, 1}));
    // Pairs and single electrodes must both be on display for all six labels to carry a value.
    Click(hwnd, Dlg::kBoth);
    ::SendMessage(hwnd, Dlg::kResultsMessage, WPARAM(set.GetChannelHandle(1)), 0);
    const std::u16string cells[6] = {u"6.00", u"999.99", open, u"15.00", u"9.00", u""};
    // A value on the upper threshold is still amber: 15 against 15. 999.99 is far above 7 and so
    // red, 9 is under the lower 10 and so green, and -1 has no text and stays white.
    const COLORREF colours[6] = {Dlg::kAmber, Dlg::kRed, Dlg::kRed, Dlg::kAmber, Dlg::kGreen, Dlg::kWhite};
    for (int i = 0; i < 6; ++i) {
      // The results begin at list column 3, so result 5 is in column 8. The large labels must
      // agree with the list.
      EXPECT_EQ(Cell(hwnd, 0, 3 + i), cells[i]) << i;
      EXPECT_EQ(std::u16string(dialog.ValueText(i).GetString()), cells[i]) << i;
      EXPECT_EQ(dialog.ValueColour(i), colours[i]) << i;
    }
    // The message named only input 1's handle, so the row of 1B must stay empty although the fake
    // would answer for it too.
    EXPECT_EQ(Cell(hwnd, 1, 4), u"") << "another input's results stay";
    // Pairs only: the electrodes' labels are empty and white.
    Click(hwnd, Dlg::kPairs);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(dialog.ValueText(i), CString());
      EXPECT_EQ(dialog.ValueColour(i), Dlg::kWhite);
    }
    EXPECT_EQ(dialog.ValueText(3), CString(u"15.00"));
    // Back to the full view, so that the picture shows every value.
    Click(hwnd, Dlg::kBoth);
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    EXPECT_TRUE(RenderWindowToPng(hwnd, std::filesystem::path(AURELON_RENDER_DIR) / "impedance_check.png"));
  });
  EXPECT_EQ(g_hImpedanceDialog, nullptr) << "results after the dialog are dropped";
}

// Close first checks the inputs' sensors, each on the input's own device
// channel (the bridge numbers them by input): every sensor is the one the
// channel set names, so the dialog closes without a word.
// While the list scrolls the whole dialog is drawn anew at once.
TEST_F(ImpedanceChecking, TheDialogIsRedrawnAtOnceAsItsListScrolls) {
  Run([&](Dlg&, HWND hwnd) {
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(hwnd, ::GetDlgItem(hwnd, Dlg::kListId), POINT{2, 2}));
  });
}

TEST_F(ImpedanceChecking, CloseAsksEachInputsOwnDeviceChannelForItsSensor) {
  // The fixture does not restore this global, so the test keeps the old value and puts it back at
  // its end.
  const BYTE protocol = g_nCurrentEncoderProtocol;
  g_nCurrentEncoderProtocol = 1;
  acq::Acquisition().m_deviceFunctions.GetSensorCode = [](int32_t handle) {
    constexpr int32_t kSensorOfInput[] = {3, 12, 19, 9, 15};
    // Handles 1 to 4 return the sensors SetUp assigned. Any other handle returns 3, which no input
    // has, so asking on a wrong channel would show up as a mismatch.
    return handle >= 1 && handle <= 4 ? kSensorOfInput[handle] : kSensorOfInput[0];
  };
  Dlg dialog(nullptr, set);
  // Run is not used here because it closes with Esc, while the sensor check belongs to OK.
  responder.OnDialog(Dlg::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(Boxes().empty());
  g_nCurrentEncoderProtocol = protocol;
}

TEST_F(ImpedanceChecking, ThresholdsFollowTheSensorAndRefuseWhatCannotBe) {
  struct Case {
    const char16_t* individual[2];  // lower, upper
    const char16_t* pairs[2];
    int message;  // 0: accepted
  };
  // Each refused case breaks one rule. An individual upper of 200 passes and 200.01 does not; a
  // lower equal to its upper (7 and 7) is refused; in the last case 1 and 2 are in order, but the
  // pairs' 30 is above 20.
  const Case cases[] = {
      {{u"4", u"200"}, {u"10", u"20"}, 0},
      {{u"4", u"200.01"}, {u"10", u"20"}, 783},
      {{u"7", u"7"}, {u"10", u"20"}, 708},
      {{u"1", u"2"}, {u"30", u"20"}, 709},
  };
  Run([&](Dlg&, HWND hwnd) {
    EXPECT_EQ(Text(hwnd, Dlg::kIndividualLower), u"5");
    EXPECT_EQ(Text(hwnd, Dlg::kPairsUpper), u"15");
    // The EMG sensor's row brings its own thresholds.
    ::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_SETITEMSTATE, WPARAM(-1), [] {
      // Static because the lambda returns its address, which must still be valid when the message
      // is handled. With state 0 under the selection mask, sent to row -1, it deselects every row.
      static LVITEM none{};
      none.stateMask = LVIS_SELECTED;
      return LPARAM(&none);
    }());
    LVITEM pick{};
    // Only bits named in stateMask are changed, so the flag has to be set in both fields.
    pick.stateMask = pick.state = LVIS_SELECTED;
    ::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_SETITEMSTATE, 1, LPARAM(&pick));
    EXPECT_EQ(Text(hwnd, Dlg::kIndividualLower), u"15");
    EXPECT_EQ(Text(hwnd, Dlg::kIndividualUpper), u"50");
    EXPECT_EQ(Text(hwnd, Dlg::kPairsLower), u"30");
    EXPECT_EQ(Text(hwnd, Dlg::kPairsUpper), u"100");
    for (const Case& c : cases) {
      ::SetDlgItemText(hwnd, Dlg::kIndividualLower, c.individual[0]);
      ::SetDlgItemText(hwnd, Dlg::kIndividualUpper, c.individual[1]);
      ::SetDlgItemText(hwnd, Dlg::kPairsLower, c.pairs[0]);
      ::SetDlgItemText(hwnd, Dlg::kPairsUpper, c.pairs[1]);
      // Earlier cases may have left boxes in the log, so a new one is recognised by the count
      // growing by one.
      const size_t before = Boxes().size();
      Click(hwnd, Dlg::kApply);
      const std::vector<std::u16string> boxes = Boxes();
      if (c.message == 0) {
        EXPECT_EQ(boxes.size(), before);
        continue;
      }
      ASSERT_EQ(boxes.size(), before + 1);
      // Searched for rather than compared, so the box may hold more than the message.
      EXPECT_NE(boxes.back().find(std::u16string(LoadLangString(c.message).GetString())), std::u16string::npos);
    }
    // The refused pairs went back to the last accepted ones.
    EXPECT_EQ(Text(hwnd, Dlg::kPairsLower), u"10");
    // 10 and 20 come from the first case, the only one accepted, not from the sensor's own 30 and
    // 100. The upper is 20 in every case, so it is the lower, typed as 30 and back at 10, that
    // shows the return.
    EXPECT_EQ(Text(hwnd, Dlg::kPairsUpper), u"20");
  });
}

}  // namespace

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// the searches in it fail.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The program's factory, keeping the text of each document it renders.
class KeepingFactory : public QZRReports::CReportFactory {
 public:
  KeepingFactory(std::vector<std::string>& documents, std::vector<UINT_PTR>& cursors)
      : documents_(documents), cursors_(cursors) {}
  void BuildReport(int kind, CXmlDocument* document, int fontSize, int builder, int paper, int orientation,
                   std::u16string path) override {
    // Text and cursor are noted before the base class renders, so they show the document as handed
    // over and the cursor as it stands while the report is being made.
    documents_.push_back(document->Tree().ToText());
    cursors_.push_back(win32::ShownCursorShape());
    CReportFactory::BuildReport(kind, document, fontSize, builder, paper, orientation, std::move(path));
  }

 private:
  std::vector<std::string>& documents_;
  std::vector<UINT_PTR>& cursors_;
};

// The report is the list as it stands: results right-aligned in eight
// places with two decimals, an open electrode indented, an input without
// results with empty cells; each report goes to a folder of its own and is
// opened for the user. The busy cursor shows while the report is made.
TEST_F(ImpedanceChecking, TheReportHoldsTheListAsShown) {
  // The clinic name in the report's heading comes from this database, so it is filled and opened
  // before the dialog runs.
  const CString clients = CopyTemplate("Main.emp", "csdb.qzr");
  acqtest::AddRow<CRecSettings>(clients, [](CRecSettings& r) { r.ClinicLabel = u"Clínica Norte"; });
  ASSERT_TRUE(Program().m_dbClients.Open(clients));
  const float results[6] = {12.5f, 1000.0f, 3.0f, 15.0f, 9.0f, -1.0f};
  std::copy(results, results + 6, g_results);
  const std::u16string open(LoadLangString(495).GetString());
  const RecordingOpener opener;
  // The format counts at each press of the report button: changing it between two clicks gives one
  // HTML and one PDF report from the same dialog.
  g_AcquisitionConfig.ReportFormat = kOutputHtml;
  std::vector<std::vector<std::u16string>> rows;
  Run([&](Dlg&, HWND hwnd) {
    ::SendMessage(hwnd, Dlg::kResultsMessage, WPARAM(set.GetChannelHandle(1)), 0);
    ASSERT_TRUE(testsupport::Enabled(hwnd, Dlg::kReport));
    std::vector<std::string> documents;
    std::vector<UINT_PTR> cursors;
    InstallReportFactory(std::make_unique<KeepingFactory>(documents, cursors));
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    Click(hwnd, Dlg::kReport);
    // Guards documents[0] below, and shows that one click renders one document.
    ASSERT_EQ(documents.size(), 1u);
    // The arrow was set just before the click, so the wait cursor must come from making the
    // report, and the arrow afterwards from the dialog putting it back.
    EXPECT_EQ(cursors, std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(IDC_WAIT)});
    EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
    xml::XmlDocument report;
    ASSERT_TRUE(report.LoadXml(win32::FromUtf8(documents[0])));
    const xml::XmlElement root = report.Root();
    EXPECT_EQ(root.Children(u"HEADER").at(0).Children(u"CLINIC").at(0).Text(), u"Clínica Norte");
    for (const xml::XmlElement& data : root.Children(u"IMPEDANCES").at(0).Children(u"DATA")) {
      rows.emplace_back();
      // The column elements are numbered from 1: COLUMN1 is the sensor, COLUMN2 the input, and
      // COLUMN4 to COLUMN9 the six results.
      for (int column = 1; column <= 9; ++column)
        rows.back().push_back(data.Children(u"COLUMN" + win32::FromUtf8(std::to_string(column))).at(0).Text());
    }
    g_AcquisitionConfig.ReportFormat = kOutputPdf;
    Click(hwnd, Dlg::kReport);
  });
  g_AcquisitionConfig.ReportFormat = kOutputHtml;
  Program().m_dbClients.Close();
  EXPECT_TRUE(Boxes().empty());
  // Eight places: 12.5 becomes three blanks and "12.50", 3 becomes four blanks and "3.00". The -1
  // gives an empty cell, not blanks.
  const std::vector<std::vector<std::u16string>> expected = {
      {u"Kelvra", u"1A ", u"", u"   12.50", u"  " + open, u"    3.00", u"   15.00", u"    9.00", u""},
      {u"Pellun-Z", u"1B ", u"", u"", u"", u"", u"", u"", u""},
      {u"Kelvra3", u"1D ", u"", u"", u"", u"", u"", u"", u""},
  };
  ASSERT_EQ(rows.size(), expected.size());
  // The third column, index 2, is left out of the comparison.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t column = 0; column < 9; ++column)
      if (column != 2) EXPECT_EQ(rows[i][column], expected[i][column]) << i << " column " << column + 1;
  std::vector<std::filesystem::path> reports;
  for (const auto& folder : std::filesystem::directory_iterator(dir.path() / "temp" / "reports"))
    for (const auto& file : std::filesystem::directory_iterator(folder.path()))
      if (file.path().filename().string().rfind("REPORT.", 0) == 0) reports.push_back(file.path());
  // Directory iteration has no fixed order. Sorting by path puts the HTML folder before the PDF
  // one, as the checks by index below expect.
  std::sort(reports.begin(), reports.end());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].filename(), "REPORT.HTML");
  // rfind with position 0 tests whether the name starts with this text; what follows it is left
  // open.
  EXPECT_EQ(reports[0].parent_path().filename().string().rfind("QZR_IMPEDANCE_CHECK_HTML", 0), 0u);
  EXPECT_EQ(reports[1].filename(), "REPORT.PDF");
  const std::string page = ReadWhole(reports[0]);
  for (const char* text : {"INFORME DE IMPEDANCIA", "Clínica Norte", "Descripción de la configuración de canales: ", "12.50"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_NE(opener.Arguments().find("REPORT"), std::string::npos) << "the report is opened";
}

// In Word the list fills the template copy: title, clinic and channel set
// at their bookmarks, and one table of nine columns under its heading.
TEST_F(ImpedanceChecking, TheWordReportFillsTheTemplateCopy) {
  const CString clients = CopyTemplate("Main.emp", "csdb.qzr");
  acqtest::AddRow<CRecSettings>(clients, [](CRecSettings& r) { r.ClinicLabel = u"Clínica Norte"; });
  ASSERT_TRUE(Program().m_dbClients.Open(clients));
  TempDir registry;
  ScopedEnvironment env;
  // The variable must point to the temporary folder before the server registers itself below.
  env.Set("AURELON_REGISTRY_DIR", registry.path().string());
  HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
  ASSERT_NE(server, nullptr);
  // The Word report needs the server registered, so a failure here ends the test before the dialog
  // opens.
  ASSERT_EQ(reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"))(), S_OK);
  std::filesystem::create_directories(dir.path() / "Temp");
  // The program folder of this test is its data folder: the templates come
  // beside it.
  std::filesystem::create_symlink(AURELON_PROGRAM_DIR "/PrintTemplates", dir.path() / "PrintTemplates");
  const float results[6] = {12.5f, 1000.0f, 3.0f, 15.0f, 9.0f, -1.0f};
  std::copy(results, results + 6, g_results);
  const RecordingOpener opener;
  g_AcquisitionConfig.ReportFormat = kOutputWord;
  Run([&](Dlg&, HWND hwnd) {
    ::SendMessage(hwnd, Dlg::kResultsMessage, WPARAM(set.GetChannelHandle(1)), 0);
    Click(hwnd, Dlg::kReport);
  });
  g_AcquisitionConfig.ReportFormat = kOutputHtml;
  Program().m_dbClients.Close();
  // No box is expected; one that appears is reported with its text, which tells why the report
  // failed.
  for (const auto& box : Boxes()) ADD_FAILURE() << win32::ToUtf8(box);
  const std::filesystem::path copy = dir.path() / "Temp" / "ImpedanceReport.docx";
  EXPECT_NE(opener.Arguments().find("ImpedanceReport.docx"), std::string::npos);
  const auto document = office::DocxDocument::FromFile(copy.string());
  ASSERT_EQ(document->TableCount(), 1);
  const office::Table& table = document->TableById(document->TableIdAt(0));
  // The heading and one row each for 1A, 1B and 1D; 1C has no impedance to show.
  EXPECT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(table.widths.size(), 9u);
  EXPECT_TRUE(table.rows[0].header);
  const std::u16string text = document->Text({0, document->Length()});
  for (const char16_t* part : {u"INFORME DE IMPEDANCIA", u"Clínica Norte", u"Kelvra", u"   12.50"})
    EXPECT_NE(text.find(part), std::u16string::npos) << win32::ToUtf8(part);
  docx_checks::CheckPackage(copy);
  const std::filesystem::path pdf = docx_checks::ConvertToPdf(copy);
  // An empty path means the conversion gave no file, so the test stops before reading text from
  // it.
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(docx_checks::PdfText(pdf).find("Kelvra"), std::string::npos);
}

}  // namespace
