// The content library editor lists a folder of each kind: 500 channel
// sets, 500 screens with their pictures, 500 scripts and 500 favourites,
// each file read by its information block and shown in the editor's list
// (screens as thumbnails). Each listing is set beside the bare reads of the
// same blocks through POSIX calls (and, for screens, each picture's time
// and size: the editor decoded the pictures at its first listing and shows
// the kept thumbnails while the files stay as they were; for scripts, the
// block of the channel set that gives their protocol).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScreenThumbnail.h"
#include "db/ProgramObjects.h"
#include "gdi/GdiPlus.h"
#include "library/CCategoryEditor.h"
#include "win32/Message.h"
#include "win32/Path.h"
#include "win32/User.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 500;
constexpr uint8_t kProtocol = 10;
enum Kind { kChannelSets, kScreens, kScripts, kFavourites };
constexpr int kRadios[] = {CCategoryEditor::kChannelSetRadio, CCategoryEditor::kScreenRadio,
                           CCategoryEditor::kScriptRadio, CCategoryEditor::kFavouriteRadio};
constexpr const char* kFolders[] = {"Channels", "Screens/set", "Scripts", "Presets"};
constexpr const char* kExtensions[] = {".chs", ".scr", ".prt", ".fvr"};

CString Suite(const fs::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

CLSID JpegEncoder() {
  UINT count = 0, size = 0;
  GdipGetImageEncodersSize(&count, &size);
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  GdipGetImageEncoders(count, size, encoders.data());
  for (const auto& encoder : encoders)
    if (std::u16string_view(encoder.MimeType) == u"image/jpeg") return encoder.Clsid;
  return CLSID{};
}

// A data root with the four folders filled, each file 64 KiB of database
// bytes and a current information block.
class Library {
 public:
  Library() {
    std::string pattern = (fs::temp_directory_path() / "library-listing-bench-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    const fs::path app = base_ / "app";
    fs::create_directories(app);
    fs::create_symlink(AURELON_LANG_LIBRARY, app / fs::path(AURELON_LANG_LIBRARY).filename());
    fs::current_path(app);
    g_strAppFolder = GetProgramFolderText();
    Program();
    LoadLanguageLibrary(_T("AurelonLang.dll"));
    setenv("AURELON_COMMON_APPDATA", base_.c_str(), 1);
    TCHAR root[MAX_PATH] = {};
    GetCommonDataFolder(MAX_PATH, root);
    g_strDataRoot = root;
    root_ = win32::NativePath(std::u16string_view(root));
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    for (int kind = 0; kind < 4; ++kind) {
      fs::create_directories(root_ / kFolders[kind]);
      for (int i = 0; i < kFiles; ++i) Make(kind, i);
    }
    Program().m_strCurrentChannelSetFile = _T("set.chs");
  }
  ~Library() {
    Gdiplus::GdiplusShutdown(token_);
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  const std::vector<std::string>& Files(int kind) const { return files_[kind]; }
  std::string SetPath() const { return (root_ / "Channels" / "set.chs").string(); }

 private:
  void Make(int kind, int i) {
    const std::string name = (kind == kChannelSets && i == 0) ? "set" : "item" + std::to_string(i);
    const fs::path file = root_ / kFolders[kind] / (name + kExtensions[kind]);
    std::ofstream(file, std::ios::binary) << std::string(65536, 'D');
    const CString path = Suite(file);
    switch (kind) {
      case kChannelSets: {
        TChannelSetFileInfo info;
        info.Description = _T("Configuración de canales");
        info.ProtocolID = kProtocol;
        WriteChannelSetTrailer(info, path, true);
        break;
      }
      case kScreens: {
        TScreenFileInfo info;
        info.Description = _T("Pantalla de barras");
        info.ChannelSet = _T("set.chs");
        WriteScreenTrailer(info, path, true);
        Picture(root_ / kFolders[kind] / (name + ".jpg"));
        break;
      }
      case kScripts: {
        TScriptFileInfo info;
        info.Description = _T("Guion");
        info.ChannelSet = _T("set.chs");
        WriteScriptTrailer(info, path, true);
        break;
      }
      default: {
        TFavouriteFileInfo info;
        info.Description = _T("Favorito");
        WriteFavouriteTrailer(info, path, true);
        break;
      }
    }
    files_[kind].push_back(file.string());
  }

  void Picture(const fs::path& path) {
    GpBitmap* picture = nullptr;
    GdipCreateBitmapFromScan0(kScreenThumbnailWidth, kScreenThumbnailHeight, 0, PixelFormat32bppRGB, nullptr, &picture);
    const CLSID jpeg = JpegEncoder();
    GdipSaveImageToFile(picture, Suite(path), &jpeg, nullptr);
    GdipDisposeImage(picture);
  }

  fs::path base_, root_;
  ULONG_PTR token_ = 0;
  std::vector<std::string> files_[4];
};

const Library& TheLibrary() {
  static const Library library;
  return library;
}

// The editor in its edit mode, modeless, with the
// protocol of the channel sets chosen once.
class OpenEditor {
 public:
  OpenEditor() : editor(CCategoryEditor::kEditMode, nullptr) {
    GlobalOptions.PictureView = 1;
    editor.Create(CCategoryEditor::IDD, nullptr);
    Choose(kChannelSets);
    const HWND combo = ::GetDlgItem(editor.m_hWnd, CCategoryEditor::kCriterion);
    const int count = int(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
      if (::SendMessage(combo, CB_GETITEMDATA, i, 0) == kProtocol) ::SendMessage(combo, CB_SETCURSEL, i, 0);
    ::SendMessage(editor.m_hWnd, WM_COMMAND, MAKEWPARAM(CCategoryEditor::kCriterion, CBN_SELCHANGE), LPARAM(combo));
  }
  ~OpenEditor() { editor.DestroyWindow(); }

  // The kind's radio pressed: its folder is listed.
  void Choose(int kind) {
    for (int i = 0; i < 4; ++i) ::CheckDlgButton(editor.m_hWnd, kRadios[i], i == kind ? BST_CHECKED : BST_UNCHECKED);
    ::SendMessage(editor.m_hWnd, WM_COMMAND, MAKEWPARAM(kRadios[kind], BN_CLICKED),
                  LPARAM(::GetDlgItem(editor.m_hWnd, kRadios[kind])));
  }
  int Rows() const { return int(::SendDlgItemMessage(editor.m_hWnd, CCategoryEditor::kList, LVM_GETITEMCOUNT, 0, 0)); }

  CCategoryEditor editor;
};

template <class Block>
void ReadLastBlock(const std::string& path) {
  Block block{};
  const int fd = ::open(path.c_str(), O_RDONLY);
  const off_t end = ::lseek(fd, 0, SEEK_END);
  benchmark::DoNotOptimize(::pread(fd, &block, sizeof block, end - static_cast<off_t>(sizeof block)));
  ::close(fd);
}

// A picture's time and size, by which the list knows that the thumbnail it
// decoded at its first listing still shows the file.
void StatPicture(const std::string& path) {
  struct stat status {};
  benchmark::DoNotOptimize(::stat(path.c_str(), &status));
}

void BareReads(int kind) {
  for (const std::string& path : TheLibrary().Files(kind)) {
    switch (kind) {
      case kChannelSets: ReadLastBlock<TChannelSetTrailer>(path); break;
      case kScreens:
        ReadLastBlock<TScreenTrailer>(path);
        StatPicture(path.substr(0, path.size() - 3) + "jpg");
        break;
      case kScripts:
        ReadLastBlock<TScriptTrailer>(path);
        ReadLastBlock<TChannelSetTrailer>(TheLibrary().SetPath());
        break;
      default: ReadLastBlock<TFavouriteTrailer>(path); break;
    }
  }
}

void BM_ListingAgainstBareReads(benchmark::State& state) {
  const int kind = int(state.range(0));
  TheLibrary();
  OpenEditor open;
  const int other = kind == kFavourites ? kScripts : kFavourites;
  side_by_side::Compare(state, [&] { open.Choose(other); }, [&] { open.Choose(kind); }, [&] { BareReads(kind); });
  open.Choose(kind);
  state.counters["rows"] = open.Rows();
}
BENCHMARK(BM_ListingAgainstBareReads)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
