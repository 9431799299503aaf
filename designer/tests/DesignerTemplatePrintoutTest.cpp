// The line template's printout: its report document, its two folders and
// the page the report factory renders from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "DesignerFixture.h"
#include "RecordingOpener.h"
#include "designer/TemplatePrintout.h"
#include "gdi/Gdi.h"
#include "reports/CXmlDocument.h"
#include "win32/UserClipboard.h"
#include "win32/Responder.h"

namespace {

namespace fs = std::filesystem;

// Checks the printout at two depths. One test builds the report document alone and compares its
// XML; the others run PrintTemplate and read what it leaves under the data root's temp folder. The
// callback given to PrintTemplate plays the chart: it fills the clipboard and tells by its result
// whether it did. RecordingOpener has to exist before PrintTemplate runs, since the page is opened
// during that call.
class DesignerTemplatePrintout : public ::testing::Test {
 protected:
  void SetUp() override { designertest::LoadDesignerTexts(); }

  // An absent temp folder counts as no folders, where directory_iterator would throw. The
  // iterator's order is unspecified, so the paths are sorted to make indexes repeatable.
  std::vector<fs::path> TempFolders() const {
    std::vector<fs::path> folders;
    const fs::path temp = root_.Root() / "temp";
    if (!fs::exists(temp)) return folders;
    for (const auto& entry : fs::directory_iterator(temp)) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
  }

  // What the chart does: a picture of its size on the clipboard.
  static bool PutChartPicture() {
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 64, 48);
    DeleteDC(screen);
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // Once this call succeeds the clipboard owns the bitmap, so it is not deleted here.
    SetClipboardData(CF_BITMAP, picture);
    CloseClipboard();
    return true;
  }

  designertest::DataRoot root_;
};

TEST_F(DesignerTemplatePrintout, TheDocumentNamesTheFileAndThePicture) {
  struct Case {
    const char16_t* name;
    int width, height;
    const char16_t* file;
    const char16_t* graph;
  };
  // The second case has a height but no width: both attributes go, not just WIDTH. An empty name
  // still leaves its quotes.
  const Case cases[] = {
      {u"Alpha.tlt", 640, 480, u"<FILE>Line Template file(s): 'Alpha.tlt'.</FILE>",
       u"<GRAPH WIDTH=\"640\" HEIGHT=\"480\">C:\\p\\grh1.tmp</GRAPH>"},
      {u"", 0, 480, u"<FILE>Line Template file(s): ''.</FILE>", u"<GRAPH>C:\\p\\grh1.tmp</GRAPH>"},
  };
  for (const Case& c : cases) {
    CXmlDocument document;
    // 18:05:09 tells the 12-hour clock from the 24-hour one (06:05:09 PM), and day 29 shows that
    // the day comes before the month.
    BuildTemplatePrintoutDocument(document, c.name, u"C:\\p\\grh1.tmp", c.width, c.height, CTime(2026, 12, 29, 18, 5, 9));
    const std::u16string xml = document.GetXml().GetString();
    const std::u16string header =
        u"<QZR_REPORT><TYPE>41</TYPE><HEADER><TYPE>41</TYPE><PAPER_SIZE>Letter</PAPER_SIZE>"
        u"<PAPER_ORIENTATION>Landscape</PAPER_ORIENTATION><DATE>29/12/2026 06:05:09 PM</DATE>"
        u"<REPORT_TYPE>LINE TEMPLATE PRINTOUT</REPORT_TYPE>";
    // The pieces are joined without gaps, so an extra element or space between them fails; only
    // text around the root element is left open.
    EXPECT_NE(xml.find(header + c.file + u"</HEADER>" + c.graph + u"</QZR_REPORT>"), std::u16string::npos)
        << std::string(xml.begin(), xml.end());
  }
}

TEST_F(DesignerTemplatePrintout, ThePageIsRenderedBesideItsPictureAndOpened) {
  RecordingOpener opener;
  const CString output = PrintTemplate(nullptr, true, u"Alpha.tlt", &PutChartPicture);
  ASSERT_FALSE(output.IsEmpty());
  const std::vector<fs::path> folders = TempFolders();
  ASSERT_EQ(folders.size(), 2u);
  // rfind with position 0 can match only at the start, which makes it a prefix test. The page
  // folder's name starts with QZR_, so the prefix tells the two apart.
  const fs::path pictures = folders[0].filename().string().rfind("PANELSMITH_LINE_TEMPLATE", 0) == 0 ? folders[0] : folders[1];
  const fs::path page = (pictures == folders[0] ? folders[1] : folders[0]);
  EXPECT_EQ(page.filename().string().rfind("QZR_PANELSMITH_LINE_TEMPLATE_HTML", 0), 0u);
  std::vector<fs::path> pictureFiles;
  for (const auto& entry : fs::directory_iterator(pictures)) pictureFiles.push_back(entry.path());
  ASSERT_EQ(pictureFiles.size(), 1u);
  EXPECT_EQ(pictureFiles[0].filename().string().rfind("grh", 0), 0u);
  designertest::Picture jpeg(pictureFiles[0]);
  // 64 is the width of the bitmap PutChartPicture made, so the saved file came from the clipboard.
  EXPECT_EQ(jpeg.Width(), 64);
  const std::string html = designertest::ReadBytes(page / "REPORT.HTML");
  EXPECT_NE(html.find("LINE TEMPLATE PRINTOUT"), std::string::npos);
  EXPECT_NE(html.find("'Alpha.tlt'."), std::string::npos);
  // The page names its picture by bare file name, without the path of the picture folder.
  EXPECT_NE(html.find("src=\"" + pictureFiles[0].filename().string() + "\""), std::string::npos);
  // The whole record is compared, so a second opening would fail too.
  EXPECT_EQ(opener.Arguments(), (page / "REPORT.HTML").string() + "\n");
}

// The chart could not put its picture on the clipboard: what is there is
// another program's, and the page goes without a picture.
TEST_F(DesignerTemplatePrintout, AChartThatCouldNotCopyItselfPrintsWithoutAPicture) {
  // A usable picture is put there first; a printout that ignored the callback's false would pick
  // it up and show it.
  ASSERT_TRUE(PutChartPicture());
  RecordingOpener opener;
  const CString output = PrintTemplate(nullptr, true, u"Alpha.tlt", [] { return false; });
  ASSERT_FALSE(output.IsEmpty());
  const fs::path page = win32::NativePath(output.GetString());
  const std::string html = designertest::ReadBytes(page / "REPORT.HTML");
  EXPECT_NE(html.find("'Alpha.tlt'."), std::string::npos);
  EXPECT_EQ(html.find("src=\"grh"), std::string::npos);
  // Paths compare element by element, so the page's path is normalized before it is held against
  // those the iterator yields.
  for (const fs::path& folder : TempFolders())
    if (folder != page.lexically_normal() && folder.filename().string().rfind("PANELSMITH", 0) == 0)
      EXPECT_TRUE(fs::is_empty(folder)) << "no picture was saved";
}

TEST_F(DesignerTemplatePrintout, NoPointsMakeOnlyThePictureFolder) {
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"No template to print.", IDOK);
  bool copied = false;
  // The lambda assigns and returns true, so copied stays false only if the chart is never asked.
  EXPECT_TRUE(PrintTemplate(nullptr, false, u"", [&copied] { return copied = true; }).IsEmpty());
  EXPECT_FALSE(copied);
  // The picture folder is there although nothing was printed, while no page folder joins it.
  ASSERT_EQ(TempFolders().size(), 1u);
  EXPECT_EQ(TempFolders()[0].filename().string().rfind("PANELSMITH_LINE_TEMPLATE", 0), 0u);
  EXPECT_EQ(responder.Requests().size(), 1u);
}

}  // namespace
