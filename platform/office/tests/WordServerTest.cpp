// The word processor's server through IDispatch::Invoke by dispatch id, as
// the report generator drives it: members, arguments and omitted arguments,
// tables made from bookmarks, merges, widths and pictures, the paper of the
// locale, options kept, and every document saved checked as a package and
// converted by LibreOffice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include "DispatchArguments.h"
#include "DocxChecks.h"
#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/Variant.h"
#include "com/VariantT.h"
#include "win32/Utf.h"
#include "docx/DocxBlank.h"
#include "docx/DocxModel.h"
#include "gdi/Gdi.h"
#include "win32/Module.h"
#include "win32/UserClipboard.h"

namespace {

namespace fs = std::filesystem;

// The string is copied into a BSTR that the VARIANT owns. Invoke below clears its arguments, so a
// value made by these helpers serves for one call.
VARIANT Text(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

VARIANT Short(SHORT value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}

VARIANT Float(float value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R4;
  v.fltVal = value;
  return v;
}

// VARIANT_TRUE is -1, not 1, so the bool is mapped instead of being assigned.
VARIANT Bool(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// Automation's form of an omitted optional argument: an error value with DISP_E_PARAMNOTFOUND. The
// place in the list is still taken, so the arguments after it keep theirs.
VARIANT Missing() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

// Takes a reference of its own, which the VariantClear in Invoke gives back; the caller's pointer
// stays valid. The object must not be null.
VARIANT Object(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  object->AddRef();
  return v;
}

// Where the pages drawn from the PDFs are kept for a look.
fs::path RenderPath(const std::string& name) {
  fs::create_directories(AURELON_RENDER_DIR);
  return fs::path(AURELON_RENDER_DIR) / name;
}

// One late-bound call; the result, or a failure of the test.
struct Call {
  HRESULT hr = S_OK;
  _variant_t result;
  std::u16string description;
};

// Makes the call and takes charge of everything it leaves behind. It checks nothing itself, so
// tests that expect a failure use it directly, while Get, GetLong, Put and Method expect S_OK. The
// arguments are cleared here whether the call succeeds or not.
Call Invoke(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> args = {}) {
  const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
  DispatchArguments arguments(args, put);
  Call call;
  EXCEPINFO error{};
  VARIANT result;
  VariantInit(&result);
  call.hr = object->Invoke(id, IID_NULL, 0, flags, arguments.Params(), &result, &error, nullptr);
  // Attach takes over the result without a copy, so it is released once, with the Call.
  call.result.Attach(result);
  // The description is copied before its string is freed. The caller owns the three strings of
  // EXCEPINFO, and SysFreeString accepts null for those not filled in.
  if (error.bstrDescription != nullptr) call.description = error.bstrDescription;
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrHelpFile);
  for (VARIANT& value : args) VariantClear(&value);
  return call;
}

// A member that must succeed; its object result with its own reference.
CComPtr<IDispatch> Get(IDispatch* object, DISPID id, std::vector<VARIANT> args = {}, WORD flags = DISPATCH_PROPERTYGET) {
  Call call = Invoke(object, id, flags, std::move(args));
  EXPECT_EQ(call.hr, S_OK) << "member " << id;
  CComPtr<IDispatch> result;
  // Anything but an object gives a null pointer. A call may thus succeed and still answer null, as
  // the step beyond the last column does below.
  if (call.result.vt == VT_DISPATCH) result = call.result.pdispVal;
  return result;
}

LONG GetLong(IDispatch* object, DISPID id) {
  Call call = Invoke(object, id, DISPATCH_PROPERTYGET);
  EXPECT_EQ(call.hr, S_OK) << "member " << id;
  // The cast goes through the conversion of _variant_t, so the server may answer with another
  // numeric type than VT_I4.
  return static_cast<LONG>(call.result);
}

void Put(IDispatch* object, DISPID id, VARIANT value) {
  const Call call = Invoke(object, id, DISPATCH_PROPERTYPUT, {value});
  EXPECT_EQ(call.hr, S_OK) << "member " << id;
}

void Method(IDispatch* object, DISPID id, std::vector<VARIANT> args = {}) {
  const Call call = Invoke(object, id, DISPATCH_METHOD, std::move(args));
  // The description is narrowed unit by unit for the message, which is readable for ASCII text.
  EXPECT_EQ(call.hr, S_OK) << "member " << id << ": " << std::string(call.description.begin(), call.description.end());
}

// A report template in miniature: a heading bookmark, an empty paragraph,
// the data bookmark, a closing line.
constexpr const char* kTemplateBody = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:p><w:pPr><w:pStyle w:val="Title"/></w:pPr><w:r><w:t>Report</w:t></w:r></w:p>
<w:p><w:bookmarkStart w:id="1" w:name="TableCaption"/><w:bookmarkEnd w:id="1"/></w:p>
<w:p/>
<w:p><w:bookmarkStart w:id="2" w:name="Table"/><w:bookmarkEnd w:id="2"/></w:p>
<w:p><w:r><w:t>End of report</w:t></w:r></w:p>
<w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr></w:body></w:document>)";

// Gives each test a folder, a registry and an application object of its own. The helpers speak to
// the server by dispatch id alone, the way late-bound callers do, and each hands its result on as
// a counted pointer.
class WordServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry's place is set before the server is loaded and registered, so the registration
    // goes into the test's folder.
    env_.Set("AURELON_REGISTRY_DIR", (folder_.path() / "registry").string());
    fs::create_directories(folder_.path() / "registry");
    CoInitialize(nullptr);
    server_ = LoadLibrary(win32::WindowsPath(AURELON_WORD_SERVER).c_str());
    ASSERT_NE(server_, nullptr);
    auto registerServer = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server_, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    // Registration comes before the ProgID is looked up, since that lookup needs the entries it
    // writes. A failed ASSERT here keeps the test's body from running.
    ASSERT_EQ(registerServer(), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Word.Application", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(&app_)), S_OK);
  }
  void TearDown() override {
    // The last reference goes before CoUninitialize; left to the member's destructor, it would be
    // released after COM had been shut down.
    app_.Release();
    CoUninitialize();
  }

  fs::path WriteTemplate(const std::string& name) {
    const fs::path path = folder_.path() / name;
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the path is handed out.
    std::ofstream(path, std::ios::binary) << office::PackageWithBody(kTemplateBody);
    return path;
  }

  // Opens by the method with id 12 of the documents collection: the path and nine omitted
  // arguments, ten in all.
  CComPtr<IDispatch> Open(const fs::path& path) {
    CComPtr<IDispatch> documents = Get(app_, 6);
    std::vector<VARIANT> args{Text(win32::WindowsPath(path.string()).c_str())};
    for (int i = 0; i < 9; ++i) args.push_back(Missing());
    return Get(documents, 12, std::move(args), DISPATCH_METHOD);
  }

  CComPtr<IDispatch> BookmarkRange(IDispatch* document, const char16_t* name) {
    CComPtr<IDispatch> bookmarks = Get(document, 4);
    CComPtr<IDispatch> bookmark = Get(bookmarks, 0, {Text(name)}, DISPATCH_METHOD);
    // When the bookmark is not found, Get has already recorded the failure; the null answer just
    // avoids a call through a null pointer.
    return bookmark ? Get(bookmark, 1) : CComPtr<IDispatch>();
  }

  // ConvertToTable with a tab, the rows and columns given, format 16 and
  // every other argument omitted.
  CComPtr<IDispatch> Convert(IDispatch* range, LONG rows, LONG columns) {
    std::vector<VARIANT> args{Text(u"\t"), Long(rows), Long(columns), Missing(), Long(16)};
    // Five arguments and nine omitted ones make fourteen.
    for (int i = 0; i < 9; ++i) args.push_back(Missing());
    return Get(range, 162, std::move(args), DISPATCH_METHOD);
  }

  // The heading, the cut of the paragraph mark after it, and the rows.
  CComPtr<IDispatch> MakeTable(IDispatch* document, const std::u16string& rows, LONG lines, LONG rowsClaimed) {
    CComPtr<IDispatch> heading = BookmarkRange(document, u"TableCaption");
    Method(heading, 104, {Text(u"Site\tValue\tUnit\tNote")});
    Convert(heading, 1, 4);
    // The end is asked for after the conversion, as the conversion changes the positions behind
    // the heading.
    const LONG end = GetLong(heading, 4);
    CComPtr<IDispatch> selection = Get(app_, 5);
    // The selection is set to the single position after the heading, and member 119 cuts it.
    Put(selection, 3, Long(end));
    Put(selection, 4, Long(end + 1));
    Method(selection, 119);
    // Looked up after the cut, so the range follows from where the bookmark stands now, not from
    // where the template had it.
    CComPtr<IDispatch> data = BookmarkRange(document, u"Table");
    Method(data, 102, {Text(rows.c_str())});
    (void)lines;
    return Convert(data, rowsClaimed, 4);
  }

  // Declared first and so destroyed last, after env_, whose registry path lies below this folder.
  TempDir folder_;
  ScopedEnvironment env_;
  HMODULE server_ = nullptr;
  CComPtr<IDispatch> app_;
};

TEST_F(WordServerTest, MembersAnswerByIdAndUnknownIdsAreNotFound) {
  // One row for each call: the id, the flags and the result expected. Id 23 is refused as a
  // method, though the last test sets it as a property, so the kind of call matters as well as the
  // id.
  struct Case {
    const char* what;
    DISPID id;
    WORD flags;
    HRESULT expected;
  };
  const Case cases[] = {
      {"Documents", 6, DISPATCH_PROPERTYGET, S_OK},
      {"Options", 93, DISPATCH_PROPERTYGET, S_OK},
      {"Selection", 5, DISPATCH_PROPERTYGET, S_OK},
      {"ActiveWindow", 4, DISPATCH_PROPERTYGET, S_OK},
      {"Visible as a method", 23, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND},
      {"no such member", 4711, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND},
  };
  for (const Case& c : cases) EXPECT_EQ(Invoke(app_, c.id, c.flags).hr, c.expected) << c.what;
  // The Selection needs a document: without one, an exception with its
  // reason.
  CComPtr<IDispatch> selection = Get(app_, 5);
  // Getting the Selection object succeeds without a document; it is the call to one of its members
  // that fails.
  const Call start = Invoke(selection, 3, DISPATCH_PROPERTYGET);
  EXPECT_EQ(start.hr, DISP_E_EXCEPTION);
  EXPECT_FALSE(start.description.empty());
}

TEST_F(WordServerTest, HeadingCutAndRowsMakeOneTableWithWidthsAndMerges) {
  const fs::path path = WriteTemplate("Table.docx");
  CComPtr<IDispatch> document = Open(path);
  ASSERT_TRUE(document);
  std::u16string rows;
  for (int row = 1; row <= 60; ++row) rows += u"Site " + win32::FromUtf8(std::to_string(row)) + u"\t" +
                                              win32::FromUtf8(std::to_string(row * 3)) + u"\tuV\t\n";
  // NumRows says 2: the rows follow the lines.
  CComPtr<IDispatch> table = MakeTable(document, rows, 60, 2);
  ASSERT_TRUE(table);
  // Walks the columns both ways: 103 steps to the next one, 104 to the one before. From the last
  // column 104 reaches the third, which no other line here touches.
  CComPtr<IDispatch> columns = Get(table, 100);
  CComPtr<IDispatch> first = Get(columns, 100);
  Put(first, 3, Float(100));
  CComPtr<IDispatch> second = Get(first, 103);
  Put(second, 3, Float(130));
  CComPtr<IDispatch> last = Get(columns, 101);
  // Get has checked S_OK, so this is a successful call with no object, not an error.
  EXPECT_FALSE(Get(last, 103)) << "no column after the last";
  Put(Get(last, 104), 3, Float(70));
  Put(last, 3, Float(70));
  // Rows and columns count from 1 here and from 0 in the model: cells (3, 2) and (5, 2) are
  // rows[2] and rows[4] with cells[1], and the merge also takes in rows[3] between them.
  CComPtr<IDispatch> top = Get(table, 17, {Long(3), Long(2)}, DISPATCH_METHOD);
  CComPtr<IDispatch> bottom = Get(table, 17, {Long(5), Long(2)}, DISPATCH_METHOD);
  Method(top, 204, {Object(bottom)});
  Method(document, 108);
  Method(document, 1105, {Short(0), Missing(), Missing()});

  // Reads the file back with the model's own reader, so the checks below look at what was saved
  // and not at the server's state.
  const auto saved = office::DocxDocument::FromFile(path.string());
  ASSERT_EQ(saved->TableCount(), 1) << "heading and rows are one table";
  const office::Table& made = saved->TableById(saved->TableIdAt(0));
  // The heading and 60 lines, although the conversion was told of 2 rows.
  ASSERT_EQ(made.rows.size(), 61u);
  EXPECT_TRUE(made.rows[0].header) << "the heading repeats on each page";
  EXPECT_FALSE(made.rows[1].header);
  EXPECT_EQ(made.widths, (std::vector<double>{100, 130, 70, 70}));
  EXPECT_EQ(made.rows[2].cells[1].merge, office::VMerge::kRestart);
  EXPECT_EQ(made.rows[3].cells[1].merge, office::VMerge::kContinue);
  EXPECT_EQ(made.rows[4].cells[1].merge, office::VMerge::kContinue);
  // The row below the merge shows that it stopped where it was told to.
  EXPECT_EQ(made.rows[5].cells[1].merge, office::VMerge::kNone);
  EXPECT_EQ(made.style, office::kGridTableStyle);
  EXPECT_EQ(saved->ParagraphCount(), 3) << "title, the data bookmark's paragraph and the closing line: the empty one went";

  docx_checks::CheckPackage(path);
  const fs::path pdf = docx_checks::ConvertToPdf(path);
  ASSERT_FALSE(pdf.empty());
  const std::string text = docx_checks::PdfText(pdf);
  size_t at = 0;
  for (int row = 1; row <= 60; ++row) {
    // The space after the number keeps "Site 1" from matching "Site 10", and the search goes on
    // from the last hit, so rows out of order are not found.
    const size_t found = text.find("Site " + std::to_string(row) + " ", at);
    ASSERT_NE(found, std::string::npos) << "row " << row << " in order";
    at = found;
  }
  // Every page starts its part of the table with the heading.
  size_t pages = 0;
  // The text has a form feed between pages. Each turn looks at the piece up to the next one; on
  // the last page the search gives npos and substr takes the rest.
  for (size_t page = 0; page != std::string::npos; page = text.find('\f', page + 1)) {
    const std::string part = text.substr(page, text.find('\f', page + 1) - page);
    // Pages without a row of the table need no heading and are not counted.
    if (part.find("Site ") == std::string::npos) continue;
    ++pages;
    EXPECT_NE(part.find("Value"), std::string::npos) << "heading on page " << pages;
  }
  // With a single page the loop would not have shown that the heading repeats.
  EXPECT_GE(pages, 2u);
  fs::copy_file(docx_checks::PdfPage(pdf, 2, "table-page2"), RenderPath("office-table-page2.png"), fs::copy_options::overwrite_existing);
}

// A pasted picture keeps its proportions as the word processor's pictures
// do: its height and then its width set, it is as wide as the last asked
// (within the page's text: 691 points are taken down to the 468 of a
// portrait Letter page) and as high as its own proportions make it; so
// again once the saved document is opened anew.
TEST_F(WordServerTest, APastedPictureKeepsItsProportionsAndStylesApply) {
  const fs::path path = WriteTemplate("Picture.docx");
  CComPtr<IDispatch> document = Open(path);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // 200 by 40 pixels of one colour, so height to width is 1 to 5, the ratio checked after saving.
  const std::vector<uint32_t> blue(200 * 40, 0x000000FF);
  // From here on the clipboard owns the bitmap, so the test does not delete it.
  SetClipboardData(CF_BITMAP, CreateBitmap(200, 40, 1, 32, blue.data()));
  CloseClipboard();

  CComPtr<IDispatch> paragraphs = Get(document, 16);
  CComPtr<IDispatch> lastParagraph = Get(paragraphs, 4);
  Put(lastParagraph, 100, Text(u"GraphCaption"));
  CComPtr<IDispatch> range = Get(lastParagraph, 0);
  Method(range, 121);
  CComPtr<IDispatch> shapes = Get(range, 319);
  ASSERT_EQ(GetLong(shapes, 1), 1);
  CComPtr<IDispatch> shape = Get(shapes, 0, {Long(1)}, DISPATCH_METHOD);
  // Member 8 is the height and 9 the width. The order matters: the width set last decides, and the
  // 85 points do not survive it.
  Put(shape, 8, Float(85));
  Put(shape, 9, Float(691));
  // A style the document lacks is refused with its name.
  const Call refused = Invoke(lastParagraph, 100, DISPATCH_PROPERTYPUT, {Text(u"NoSuchStyle")});
  // The refusal leaves the style set before it in place, which the search for GraphCaption in the
  // saved body confirms.
  EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
  EXPECT_NE(refused.description.find(u"NoSuchStyle"), std::u16string::npos);
  Method(document, 108);
  Method(document, 1105, {Short(0), Missing(), Missing()});

  const office::PackageParts parts = docx_checks::CheckPackage(path);
  // A reference into parts, and the match below points into it in turn, so parts has to stay alive
  // to the end of the checks.
  const std::string& body = parts.at("word/document.xml");
  // Relies on WritePicture writing cx before cy and nothing else in the element.
  const std::regex extent(R"re(<wp:extent cx="(\d+)" cy="(\d+)"/>)re");
  std::smatch size;
  ASSERT_TRUE(std::regex_search(body, size, extent)) << body;
  // 468 points at 12700 EMU each are 5943600. At 1 to 5 the height is then 93.6 points, or 1188720
  // EMU.
  EXPECT_EQ(std::stol(size[1]), 468 * 12700) << "the width of the page's text";
  EXPECT_NEAR(std::stod(size[2]) / std::stod(size[1]), 40.0 / 200.0, 1e-6) << "its own proportions";
  EXPECT_NE(body.find("<w:pStyle w:val=\"GraphCaption\"/>"), std::string::npos);
  // Opened again, its proportions are still locked.
  CComPtr<IDispatch> reopened = Open(path);
  CComPtr<IDispatch> content = Get(reopened, 1000);
  CComPtr<IDispatch> again = Get(Get(content, 319), 0, {Long(1)}, DISPATCH_METHOD);
  Put(again, 9, Float(300));
  // A width of 300 at 1 to 5 gives a height of 60. Had the lock been lost in the file, the height
  // would have stayed near 93.6.
  EXPECT_NEAR(static_cast<float>(Invoke(again, 8, DISPATCH_PROPERTYGET).result), 60.0, 0.01);
  Method(reopened, 1105, {Short(0), Missing(), Missing()});
  const fs::path pdf = docx_checks::ConvertToPdf(path);
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(docx_checks::PdfText(pdf).find("Report"), std::string::npos);
  fs::copy_file(docx_checks::PdfPage(pdf, 1, "picture-page1"), RenderPath("office-picture-page1.png"), fs::copy_options::overwrite_existing);
}

TEST_F(WordServerTest, NewDocumentsTakeTheLocalePaper) {
  struct Case {
    const char* locale;
    LONG paper;
  };
  for (const Case c : {Case{"en_US.UTF-8", 2}, Case{"it_IT.UTF-8", 7}}) {
    // LC_ALL outranks LC_PAPER, so a value from the machine running the test would hide the locale
    // under test.
    env_.Set("LC_ALL", std::nullopt);
    env_.Set("LC_PAPER", std::string(c.locale));
    CComPtr<IDispatch> documents = Get(app_, 6);
    // Both documents come from the same application object, so the locale has to be looked at for
    // each new document, not once when the server starts.
    CComPtr<IDispatch> document = Get(documents, 11, {Missing(), Missing()}, DISPATCH_METHOD);
    ASSERT_TRUE(document);
    CComPtr<IDispatch> page = Get(document, 1101);
    EXPECT_EQ(GetLong(page, 120), c.paper) << c.locale;
    Method(document, 1105, {Short(0), Missing(), Missing()});
  }
}

TEST_F(WordServerTest, OptionsAndWindowStateAreKeptAndMissingBookmarksRaise) {
  CComPtr<IDispatch> options = Get(app_, 93);
  // Both values are used, so a server that answered true to everything, or false to everything,
  // would fail.
  Put(options, 276, Bool(false));
  Put(options, 277, Bool(true));
  Put(options, 285, Bool(false));
  Put(app_, 91, Long(1));
  EXPECT_EQ(GetLong(app_, 91), 1);
  // Another application object sees what the user's options are now.
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Word.Application", &clsid), S_OK);
  CComPtr<IDispatch> other;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(&other)), S_OK);
  // The second object has been told nothing itself, so what it answers must come from somewhere
  // both objects share.
  CComPtr<IDispatch> otherOptions = Get(other, 93);
  EXPECT_FALSE(static_cast<bool>(Invoke(otherOptions, 276, DISPATCH_PROPERTYGET).result));
  EXPECT_TRUE(static_cast<bool>(Invoke(otherOptions, 277, DISPATCH_PROPERTYGET).result));
  EXPECT_FALSE(static_cast<bool>(Invoke(otherOptions, 285, DISPATCH_PROPERTYGET).result));
  // The two options put to false go back to true before the rest of the test.
  Put(options, 276, Bool(true));
  Put(options, 285, Bool(true));

  CComPtr<IDispatch> document = Open(WriteTemplate("Bookmarks.docx"));
  CComPtr<IDispatch> bookmarks = Get(document, 4);
  // Goes through Invoke because Get would report the expected failure. The description has to name
  // the bookmark asked for.
  const Call missing = Invoke(bookmarks, 0, DISPATCH_METHOD, {Text(u"FilterTable")});
  EXPECT_EQ(missing.hr, DISP_E_EXCEPTION);
  EXPECT_NE(missing.description.find(u"FilterTable"), std::u16string::npos);
}

TEST_F(WordServerTest, ShowingTheApplicationOpensTheSavedDocument) {
  // In place before the application is shown, so that the opening is recorded.
  RecordingOpener opener;
  const fs::path path = WriteTemplate("Shown.docx");
  CComPtr<IDispatch> document = Open(path);
  CComPtr<IDispatch> range = BookmarkRange(document, u"TableCaption");
  Method(range, 104, {Text(u"Filled")});
  // Saved before the application is shown, so the file that is opened already holds the new text.
  Method(document, 108);
  Put(app_, 23, Bool(true));
  EXPECT_NE(opener.Arguments().find("Shown.docx"), std::string::npos);
  Method(app_, 1105, {Short(0), Missing(), Missing()});
  // The test still holds its pointer to the document, and the object must answer with an exception
  // after the application has closed it.
  EXPECT_EQ(Invoke(document, 108, DISPATCH_METHOD).hr, DISP_E_EXCEPTION) << "closed with the application";
  // The filled template has about 30 positions, so a range up to 200 covers the whole text.
  EXPECT_NE(office::DocxDocument::FromFile(path.string())->Text({0, 200}).find(u"Filled"), std::u16string::npos);
}

}  // namespace
