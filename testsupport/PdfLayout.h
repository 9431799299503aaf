// Where a PDF's text lines and pictures lie, as pdftohtml lays its pages
// out at 72 dpi: page by page, in points from each page's top left, so in
// pixels of pages that pdftoppm draws at 72 dpi.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace pdflayout {

struct Item {
  int page = 0, left = 0, top = 0, width = 0, height = 0;
  bool picture = false;
  std::string text;  // a text line, without its markup and outer blanks
  int Bottom() const { return top + height; }
};

struct Page {
  int number = 0, width = 0, height = 0;
};

struct Layout {
  std::vector<Page> pages;
  std::vector<Item> items;  // in the order each page holds them
};

inline Layout ReadLayout(const std::filesystem::path& pdf) {
  Layout layout;
  const std::filesystem::path folder = pdf.parent_path() / (pdf.stem().string() + "-layout");
  std::filesystem::create_directories(folder);
  const std::string command =
      "pdftohtml -xml -zoom 1 -q '" + pdf.string() + "' '" + (folder / "layout").string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::ifstream in(folder / "layout.xml");
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  static const std::regex element(
      R"re(<page number="(\d+)"[^>]*height="(\d+)" width="(\d+)"|<image top="(-?\d+)" left="(-?\d+)" width="(\d+)" height="(\d+)"|<text top="(-?\d+)" left="(-?\d+)" width="(\d+)" height="(\d+)"[^>]*>(.*?)</text>)re");
  static const std::regex markup("<[^>]*>|^\\s+|\\s+$");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      layout.pages.push_back({std::stoi(m[1]), std::stoi(m[3]), std::stoi(m[2])});
    } else if (m[4].matched) {
      layout.items.push_back({layout.pages.back().number, std::stoi(m[5]), std::stoi(m[4]), std::stoi(m[6]),
                              std::stoi(m[7]), true, {}});
    } else {
      layout.items.push_back({layout.pages.back().number, std::stoi(m[9]), std::stoi(m[8]), std::stoi(m[10]),
                              std::stoi(m[11]), false, std::regex_replace(m[12].str(), markup, "")});
    }
  }
  return layout;
}

}  // namespace pdflayout
