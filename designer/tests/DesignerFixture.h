// A data root for the designer's tests: a channel set and a screen folder
// made from the generated templates, stamped as the suite stamps them, the
// designer's texts loaded from the program folder, and helpers that read
// back what a run leaves.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "TempDir.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/PanelsmithTexts.h"
#include "gdi/GdiPlus.h"
#include "win32/Path.h"

namespace designertest {

namespace fs = std::filesystem;

// The canvas's and most instruments' background.
constexpr COLORREF kWhite = RGB(255, 255, 255);

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline CString SuitePath(const fs::path& path) { return win32::WindowsPath(path.string()).c_str(); }

// The texts of both libraries, found in the program folder the tests start
// the designer's code in.
inline void LoadDesignerTexts() {
  ASSERT_EQ(::chdir(AURELON_PROGRAM_DIR), 0);
  ASSERT_TRUE(LoadPanelsmithLanguage(u"PanelsmithLang.dll"));
  ASSERT_TRUE(LoadLanguageLibrary(u"AurelonLang.dll"));
  g_strAppTitle = PanelsmithText(118);
}

// An instrument's input connections in a screen file, as (group,
// algorithm, option), in that order.
using ConnectionRow = std::array<int, 3>;
inline std::vector<ConnectionRow> InputConnectionsOf(CADODatabase& screen, int controlId) {
  CString sql;
  sql.Format(u"SELECT * FROM InputConnections WHERE ControlID = %d ORDER BY GroupNumber, AlgorithmID", controlId);
  CADORecordset rows(&screen);
  std::vector<ConnectionRow> found;
  if (!rows.Open(CADORecordset::openQuery, sql, true)) return found;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    ConnectionRow row{};
    rows.GetFieldInt(u"GroupNumber", row[0]);
    rows.GetFieldInt(u"AlgorithmID", row[1]);
    rows.GetFieldInt(u"ConnectionOption", row[2]);
    found.push_back(row);
  }
  return found;
}

template <class Record>
void AddRow(const CString& path, const std::function<void(Record&)>& fill) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(path)) << path;
  auto make = [&database] {
    // Tables with an automatic key are written without it.
    if constexpr (std::is_constructible_v<Record, CADODatabase*>)
      return Record(&database);
    else
      return Record(&database, true);
  };
  Record record = make();
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  fill(record);
  record.Update();
}

// Opens the record's table at the row of that control; false without one.
template <class Record>
bool FindControlRow(Record& row, int controlId) {
  CString criterion;
  criterion.Format(u"ControlID = %d", controlId);
  return row.OpenTable(CADORecordset::openTable, true) && row.Find(criterion);
}

// An instrument's place on a screen, 200 by 150 pixels (unless told) from (left, 10).
inline void AddControlRow(const CString& screen, int id, int type, int left = 10, int width = 200, int height = 150) {
  AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
    r.ControlID = short(id);
    r.Type = BYTE(type);
    r.Left = left;
    r.Top = 10;
    r.Width = width;
    r.Height = height;
  });
}

// A JPEG read back: its size and its pixels.
class Picture {
 public:
  explicit Picture(const fs::path& file) {
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(win32::WindowsPath(file.string()).c_str(), &bitmap) == Gdiplus::Ok) image_ = bitmap;
  }
  ~Picture() {
    if (image_) GdipDisposeImage(image_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool Loaded() const { return image_ != nullptr; }
  int Width() const { return image_ ? image_->Width() : 0; }
  int Height() const { return image_ ? image_->Height() : 0; }
  COLORREF At(int x, int y) const {
    const uint32_t p = image_->Row(y)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Within the tolerance of a JPEG's blur on each channel.
  bool Near(int x, int y, COLORREF expected, int tolerance = 48) const {
    const COLORREF got = At(x, y);
    return std::abs(GetRValue(got) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(got) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(got) - GetBValue(expected)) <= tolerance;
  }

 private:
  GpImage* image_ = nullptr;
};

// The data root of one test, named where the designer finds it
// ("Veltrane\Aurelon" under the common application-data folder), with
// the channel set "Home Set.chs" and its screens folder.
class DataRoot {
 public:
  DataRoot() {
    ::setenv("AURELON_COMMON_APPDATA", dir_.path().c_str(), 1);
    fs::create_directories(Root() / "Channels");
    fs::create_directories(ScreensFolder());
    CopyTemplate("ChannelSets.emp", Root() / "Channels" / kSet);
    EXPECT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, SuitePath(ChannelSet()), true));
    g_strDataRoot = SuitePath(Root());
  }
  ~DataRoot() { g_strDataRoot.Empty(); }
  DataRoot(const DataRoot&) = delete;
  DataRoot& operator=(const DataRoot&) = delete;

  static constexpr const char* kSet = "Home Set.chs";
  fs::path Root() const { return dir_.path() / "Veltrane" / "Aurelon"; }
  fs::path ChannelSet() const { return Root() / "Channels" / kSet; }
  fs::path ScreensFolder() const { return Root() / "Screens" / "Home Set"; }
  fs::path WorkingCopy() const { return Root() / "Temp.scr"; }
  fs::path ExchangeFile() const { return Root() / "Trans.tmp"; }

  // A screen of the set from the empty template, with its [ScreenInfo] row
  // (the rectangle given) and the designer's block.
  fs::path AddScreen(const std::string& name, RECT rect = {0, 0, 1024, 768}, const char16_t* description = u"") {
    const fs::path file = ScreensFolder() / name;
    CopyTemplate("Screens.emp", file);
    AddRow<CRecScreenInfo>(SuitePath(file), [&](CRecScreenInfo& row) {
      row.Left = rect.left;
      row.Top = rect.top;
      row.Right = rect.right;
      row.Bottom = rect.bottom;
      row.BackgroundType = 1;
      row.BackgroundColor = RGB(0, 0, 255);
      row.Description = description;
    });
    TScreenFileInfo info;
    info.Description = description;
    EXPECT_TRUE(WriteDesignerScreenTrailer(info, SuitePath(file), true));
    return file;
  }

  // The exchange file's name, or "(none)".
  std::u16string ExchangedName() const {
    if (!fs::exists(ExchangeFile())) return u"(none)";
    const std::string bytes = ReadBytes(ExchangeFile());
    std::u16string name;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
      if (unit == 0) break;
      name.push_back(unit);
    }
    return name;
  }

  static void CopyTemplate(const char* name, const fs::path& target) {
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / name, target, fs::copy_options::overwrite_existing);
  }

 private:
  TempDir dir_;
};

// A z-score channel whose filter settings match none of its known forms.
inline void AddZScoreOfNoKnownForm(DataRoot& root) {
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 101;
    r.AlgorithmID = 57;
  });
  AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [](CRecAlgSettings& r) {
    r.VChannelNumber = 101;
    r.NumberOfFilterCoefficients = 5;
  });
}

}  // namespace designertest
