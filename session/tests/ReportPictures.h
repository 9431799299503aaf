// The graph pictures of a session report as a reader sees them: the PDF's
// pages drawn by pdftoppm at 72 dpi, where pdftohtml says each picture box
// lies (in points, so in pixels of those pages), and the traces inside each
// box told apart by their colour. A report page shot by a browser is probed
// the same way, as one box.
#pragma once

#include "PdfLayout.h"
#include "gdi/FreeImageApi.h"
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace reportpictures {

// What the report's instruments draw their traces in; the pictures are
// JPEGs, so colours are told by hue, not by value. Red is left out: the
// review cursor is drawn in it.
enum Ink { kOrange, kGreen, kCyan, kBlue, kMagenta, kInks };
inline const char* InkName(int ink) {
  static const char* names[kInks] = {"orange", "green", "cyan", "blue", "magenta"};
  return names[ink];
}

// The ink of a pixel, or kInks for paper, black, grey, red and the pale
// blues of the report's banner and table headings.
inline int InkOf(int r, int g, int b) {
  const int high = std::max({r, g, b}), low = std::min({r, g, b});
  if (high - low < 90 || (high - low) * 4 < high * 3) return kInks;
  double hue = 0;
  if (high == r)
    hue = 60.0 * (g - b) / (high - low);
  else if (high == g)
    hue = 60.0 * (b - r) / (high - low) + 120.0;
  else
    hue = 60.0 * (r - g) / (high - low) + 240.0;
  if (hue < 0) hue += 360.0;
  if (hue >= 22 && hue <= 50) return kOrange;
  if (hue >= 90 && hue <= 150) return kGreen;
  if (hue >= 165 && hue <= 195) return kCyan;
  if (hue >= 210 && hue <= 260) return kBlue;
  if (hue >= 280 && hue <= 330) return kMagenta;
  return kInks;
}

// A PNG's pixels.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& png) {
    if (FIBITMAP* loaded = FreeImage_Load(FIF_PNG, png.c_str())) {
      bitmap_ = FreeImage_ConvertTo24Bits(loaded);
      FreeImage_Unload(loaded);
    }
  }
  ~Picture() {
    if (bitmap_) FreeImage_Unload(bitmap_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool Valid() const { return bitmap_ != nullptr; }
  int Width() const { return bitmap_ ? static_cast<int>(FreeImage_GetWidth(bitmap_)) : 0; }
  int Height() const { return bitmap_ ? static_cast<int>(FreeImage_GetHeight(bitmap_)) : 0; }
  // The ink at (x, y), y counted from the top.
  int InkAt(int x, int y) const {
    RGBQUAD c{};
    FreeImage_GetPixelColor(bitmap_, static_cast<unsigned>(x), static_cast<unsigned>(Height() - 1 - y), &c);
    return InkOf(c.rgbRed, c.rgbGreen, c.rgbBlue);
  }

 private:
  FIBITMAP* bitmap_ = nullptr;
};

// A picture's place on a page, in points from the page's top left.
struct Box {
  int page = 0, left = 0, top = 0, width = 0, height = 0;
};

// The pixels of each ink inside a box.
struct Inks {
  std::array<int, kInks> count{};
  int Traces() const {
    int coloured = 0;
    for (int ink : count) coloured += ink;
    return coloured;
  }
};

inline Inks InksIn(const Picture& page, const Box& box) {
  Inks inks;
  const int right = std::min(page.Width(), box.left + box.width), bottom = std::min(page.Height(), box.top + box.height);
  for (int y = std::max(0, box.top); y < bottom; ++y)
    for (int x = std::max(0, box.left); x < right; ++x) {
      const int ink = page.InkAt(x, y);
      if (ink != kInks) ++inks.count[size_t(ink)];
    }
  return inks;
}

inline int Run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where the report's page banner ends, in points from the page's top.
constexpr int kBannerBottom = 80;

// Every graph picture of the PDF with its place, as pdftohtml lays the pages out
// at 72 dpi.
inline std::vector<Box> PictureBoxes(const std::filesystem::path& pdf) {
  std::vector<Box> boxes;
  for (const pdflayout::Item& item : pdflayout::ReadLayout(pdf).items) {
    // The banner at the head of each page is no graph.
    if (!item.picture || item.top < kBannerBottom) continue;
    boxes.push_back({item.page, item.left, item.top, item.width, item.height});
  }
  return boxes;
}

// The PDF's pages at 72 dpi, "<name>-<page>.png" in `folder`, by page number.
inline std::map<int, std::filesystem::path> PagePngs(const std::filesystem::path& pdf,
                                                     const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  const std::string command =
      "pdftoppm -r 72 -png '" + pdf.string() + "' '" + (folder / name).string() + "' >/dev/null 2>&1";
  EXPECT_EQ(Run(command), 0) << command;
  std::map<int, std::filesystem::path> pages;
  const std::regex numbered(name + "-0*(\\d+)\\.png");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, numbered)) pages[std::stoi(m[1])] = entry.path();
  }
  return pages;
}

// The inks inside each picture box of the PDF, box by box; its pages stay in
// `folder` for a look.
inline std::vector<Inks> PictureInks(const std::filesystem::path& pdf, const std::filesystem::path& folder,
                                     const std::string& name) {
  const std::map<int, std::filesystem::path> pages = PagePngs(pdf, folder, name);
  std::vector<Inks> inks;
  for (const Box& box : PictureBoxes(pdf)) {
    const auto page = pages.find(box.page);
    if (page == pages.end()) {
      ADD_FAILURE() << "no page " << box.page << " of " << pdf;
      continue;
    }
    const Picture picture(page->second);
    EXPECT_TRUE(picture.Valid()) << page->second;
    if (picture.Valid()) inks.push_back(InksIn(picture, box));
  }
  return inks;
}

// Each picture box holds traces, and together they hold every ink asked
// for, one for each instrument.
inline void ExpectEveryPictureTraced(const std::vector<Inks>& pictures, size_t atLeast, const std::vector<int>& inks) {
  EXPECT_GE(pictures.size(), atLeast) << "picture boxes";
  std::array<int, kInks> total{};
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Inks& box = pictures[i];
    std::ostringstream said;
    for (int ink = 0; ink < kInks; ++ink) said << InkName(ink) << " " << box.count[size_t(ink)] << " ";
    EXPECT_GT(box.Traces(), 20) << "picture " << i << " shows no trace: " << said.str();
    for (int ink = 0; ink < kInks; ++ink) total[size_t(ink)] += box.count[size_t(ink)];
  }
  for (int ink : inks) EXPECT_GT(total[size_t(ink)], 20) << "no " << InkName(ink) << " trace in any picture";
}

}  // namespace reportpictures
