// Checks of the .docx files the tests write: the package unzipped and every
// XML part parsed, every relationship of the body pointing at a part that
// is there, every picture a PNG; and the document converted by LibreOffice
// (headless, with a profile of its own) to PDF, whose text pdftotext gives
// and whose pages pdftoppm draws.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "docx/DocxModel.h"
#include "docx/DocxPackage.h"

namespace docx_checks {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

inline bool WellFormed(const std::string& text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (doc == nullptr) return false;
  xmlFreeDoc(doc);
  return true;
}

// The package's parts; a failure of the test names what is wrong.
inline office::PackageParts CheckPackage(const std::filesystem::path& path) {
  office::PackageParts parts = office::UnzipPackage(ReadFile(path));
  EXPECT_TRUE(parts.count("[Content_Types].xml")) << path;
  EXPECT_TRUE(parts.count("word/document.xml")) << path;
  for (const auto& [name, data] : parts) {
    if (name.ends_with(".xml") || name.ends_with(".rels")) {
      EXPECT_TRUE(WellFormed(data)) << name << " of " << path;
    } else if (name.starts_with("word/media/")) {
      EXPECT_EQ(data.substr(0, 4), "\x89PNG") << name << " of " << path;
    }
  }
  const std::string& relations = parts["word/_rels/document.xml.rels"];
  for (size_t at = relations.find("Target=\""); at != std::string::npos; at = relations.find("Target=\"", at + 1)) {
    const size_t start = at + 8;
    const std::string target = relations.substr(start, relations.find('"', start) - start);
    EXPECT_TRUE(parts.count("word/" + target)) << "relationship to " << target << " of " << path;
  }
  const std::string& body = parts["word/document.xml"];
  for (size_t at = body.find("r:embed=\""); at != std::string::npos; at = body.find("r:embed=\"", at + 1)) {
    const size_t start = at + 9;
    const std::string id = body.substr(start, body.find('"', start) - start);
    EXPECT_NE(relations.find("Id=\"" + id + "\""), std::string::npos) << "picture " << id << " of " << path;
  }
  return parts;
}

// The pixel width and height a PNG's header gives.
inline std::pair<int, int> PngSize(const std::string& png) {
  const auto number = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && at + i < png.size(); ++i) value = value << 8 | static_cast<unsigned char>(png[at + i]);
    return static_cast<int>(value);
  };
  return {number(16), number(20)};
}

// Every picture of the document is drawn in its own proportions, whatever
// size it was given.
inline void ExpectPicturesInTheirProportions(const std::filesystem::path& docx) {
  const office::PackageParts parts = office::UnzipPackage(ReadFile(docx));
  const auto document = office::DocxDocument::FromFile(docx.string());
  for (const office::Picture& picture : document->Pictures()) {
    const auto [width, height] = PngSize(parts.at(picture.media));
    ASSERT_GT(width, 0) << picture.media;
    EXPECT_NEAR(picture.height / picture.width, static_cast<double>(height) / width, 1e-3 * height / width)
        << picture.media << " of " << width << " x " << height << " pixels drawn " << picture.width << " x "
        << picture.height << " points";
  }
}

inline int Run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The PDF LibreOffice makes of the document, beside it; empty when the
// conversion failed (which fails the test).
inline std::filesystem::path ConvertToPdf(const std::filesystem::path& docx) {
  const std::filesystem::path folder = docx.parent_path();
  const std::filesystem::path profile = folder / ".lo-profile";
  const std::string command = "HOME=" + folder.string() + " soffice -env:UserInstallation=file://" + profile.string() +
                              " --headless --norestore --convert-to pdf --outdir '" + folder.string() + "' '" +
                              docx.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(Run(command), 0) << command;
  std::filesystem::path pdf = docx;
  pdf.replace_extension(".pdf");
  EXPECT_TRUE(std::filesystem::exists(pdf)) << "LibreOffice made no PDF of " << docx;
  return std::filesystem::exists(pdf) ? pdf : std::filesystem::path();
}

// The PDF's text, pages kept apart by form feeds.
inline std::string PdfText(const std::filesystem::path& pdf) {
  const std::filesystem::path text = pdf.string() + ".txt";
  EXPECT_EQ(Run("pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'"), 0);
  return ReadFile(text);
}

// The page (from 1) of each picture of the PDF, in the order they come.
inline std::vector<int> PdfPicturePages(const std::filesystem::path& pdf) {
  const std::filesystem::path list = pdf.string() + ".images";
  EXPECT_EQ(Run("pdfimages -list '" + pdf.string() + "' > '" + list.string() + "'"), 0);
  std::istringstream lines(ReadFile(list));
  std::vector<int> pages;
  std::string line;
  for (int skipped = 0; skipped < 2 && std::getline(lines, line); ++skipped) {
  }  // the heading and its rule
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int page = 0, number = 0;
    std::string type;
    // A picture with a transparency mask lists its mask ("smask") as well.
    if (fields >> page >> number >> type && type == "image") pages.push_back(page);
  }
  return pages;
}

// The size of the PDF's pages in points as pdfinfo gives it ("595.276 x
// 841.89" for A4, "612 x 792" for Letter); empty when it cannot tell.
inline std::string PdfPageSize(const std::filesystem::path& pdf) {
  const std::filesystem::path info = pdf.string() + ".info";
  EXPECT_EQ(Run("pdfinfo '" + pdf.string() + "' > '" + info.string() + "'"), 0);
  const std::string text = ReadFile(info);
  const size_t at = text.find("Page size:");
  if (at == std::string::npos) return {};
  const size_t start = text.find_first_not_of(' ', at + 10);
  const size_t end = text.find(" pts", start);
  return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

// Page `page` (from 1) as a PNG beside the PDF, for a look.
inline std::filesystem::path PdfPage(const std::filesystem::path& pdf, int page, const std::string& name) {
  const std::filesystem::path prefix = pdf.parent_path() / name;
  EXPECT_EQ(Run("pdftoppm -png -r 50 -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                pdf.string() + "' '" + prefix.string() + "'"),
            0);
  return prefix.string() + ".png";
}

}  // namespace docx_checks
