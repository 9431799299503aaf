// Session folders packed into their cabinet and unpacked again through the
// archive classes: the names they choose, the space they ask for, the
// progress they report and the texts of their errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "HandlerWindowProc.h"
#include "ProgramTextsSetup.h"
#include "TempDir.h"
#include "datafiles/CProgressDialog.h"
#include "library/CCabinetArchive.h"
#include "library/CCabinetExtractor.h"
#include "win32/PlainWindowClass.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;

namespace {

// The shift is done in int, where 1048576 fits; the constant itself is 64 bits wide, so products
// such as 1536 * kMiB and sums past 4 GiB are worked out in 64 bits.
constexpr uint64_t kMiB = 1 << 20;

// The program's texts are loaded before each test because the error tests compare against them.
// gtest builds a new fixture per test, so each one works in its own temporary folder.
class CabinetArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadProgramTexts(); }

  // Turns a host path into the Windows form that the archive classes take. Tests append "\*.*" to
  // the result to make a packing pattern.
  static CString Windows(const fs::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

  // A session folder with the given files (name, size), random content.
  fs::path SessionFolder(std::initializer_list<std::pair<const char*, size_t>> files) {
    // The last folder's name matters: packing this folder's "*.*" puts Sess0003.cab into the
    // folder itself, and the tests look for it there.
    const fs::path folder = dir_.path() / "Clients" / "12" / "Sess0003";
    fs::create_directories(folder);
    // A fixed seed gives the same bytes in each run. The one generator serves all files of a call,
    // so they do not simply repeat each other.
    std::mt19937 random(11);
    for (const auto& [name, size] : files) {
      std::string bytes(size, '\0');
      // Seven byte values only: the content can be compressed, yet it is varied enough for a
      // misplaced block to show up in a comparison.
      for (char& c : bytes) c = static_cast<char>(random() % 7);
      std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    return folder;
  }

  TempDir dir_;
};

// Reads in binary, so no byte is translated. A file that cannot be opened gives an empty string,
// which still fails a comparison with non-empty content.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// One WM_PROGRESS_UPDATE message: the percentage travels in wParam and the kind of stage in
// lParam.
struct Progress {
  WPARAM percent;
  LPARAM kind;
  bool operator==(const Progress&) const = default;
};

// A window that keeps the progress messages sent to it; it goes with the
// recorder, and its handler with it.
class ProgressRecorder {
 public:
  ProgressRecorder() {
    // Static, so the class is registered by the first recorder and its name is used again by later
    // ones; the round trip test makes two.
    static const char16_t* const className =
        win32::RegisterPlainWindowClass(u"CabinetProgress", testwindow::HandlerProc);
    // The handler catches this and writes into the members, so the recorder must stay at one
    // address while its window lives; that is why copying is ruled out. Messages other than
    // progress return nullopt and are left to the window procedure.
    auto* handler = new testwindow::Handler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != WM_PROGRESS_UPDATE) return std::nullopt;
      // Stored before the callback runs, so a callback that looks at seen finds the current
      // message already there as the last one.
      seen.push_back({wParam, lParam});
      if (onProgress) onProgress(seen.back());
      return 0;
    });
    hwnd = CreateWindowEx(0, className, u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, handler);
  }
  // The window goes in the destructor's body, before the members are destroyed, so a message sent
  // during destruction still finds seen and onProgress alive.
  ~ProgressRecorder() { DestroyWindow(hwnd); }
  ProgressRecorder(const ProgressRecorder&) = delete;
  ProgressRecorder& operator=(const ProgressRecorder&) = delete;

  HWND hwnd = nullptr;
  std::vector<Progress> seen;
  // Called as each message arrives, while the sender waits for it.
  std::function<void(const Progress&)> onProgress;
};

// Free space as the test says, per folder: the temporary folder and the rest.
FreeSpaceReader FreeSpace(uint64_t temporary, uint64_t elsewhere) {
  // Catches by value, because the reader is called long after FreeSpace has returned. A path
  // counts as temporary when it begins with the temporary directory, unless it contains
  // "aurelon-test"; such a path gets the figure for elsewhere.
  return [=](const CString& folder, uint64_t* free) {
    const std::string path = win32::ToUtf8(folder.GetString());
    const std::string temp = win32::ToUtf8(win32::WindowsPath(fs::temp_directory_path().string()));
    *free = path.rfind(temp, 0) == 0 && path.find("aurelon-test") == std::string::npos ? temporary : elsewhere;
    return true;
  };
}

TEST_F(CabinetArchiveTest, NamesComeFromThePath) {
  // A "*.*" pattern takes the cabinet's name from the last folder, while a file path takes it from
  // the file, as notes.dat gives notes.cab. Without an extension there is no name, and the dot in
  // the folder "x.y" must not be taken for one.
  struct Case {
    const char16_t* path;
    const char16_t* folderEnd;
    const char16_t* name;
  } cases[] = {
      {u"D:\\Data\\Clients\\12\\Sess0003\\*.*", u"\\Data\\Clients\\12\\Sess0003\\", u"Sess0003.cab"},
      {u"D:\\x\\notes.dat", u"\\x\\", u"notes.cab"},
      {u"D:\\x\\noextension", u"\\x\\", u""},
      {u"D:\\x.y\\noextension", u"\\x.y\\", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win32::ToUtf8(c.path));
    CCabinetArchive archive(c.path);
    // Only the end of the folder is compared, as long as the expected text, so the test leaves
    // open what stands before it.
    EXPECT_EQ(archive.GetArchiveFolder().Right(CString(c.folderEnd).GetLength()), CString(c.folderEnd));
    EXPECT_EQ(archive.GetArchiveName(), CString(c.name));
  }
  CCabinetArchive bare(_T("*.*"));
  EXPECT_EQ(bare.GetArchiveName(), CString()) << "a pattern needs its folder";
  EXPECT_FALSE(bare.Compress(nullptr));
  EXPECT_EQ(bare.GetErrorCode(), 1);

  CCabinetExtractor extractor(_T("D:\\Data\\Sess0003\\Sess0003.cab"), _T(""));
  EXPECT_EQ(extractor.GetCabinetName(), CString(_T("Sess0003.cab")));
  EXPECT_EQ(extractor.GetDestination(), extractor.GetCabinetFolder()) << "no destination: the cabinet's folder";
}

TEST_F(CabinetArchiveTest, PercentagesAndErrorTexts) {
  // 0 of 0 must give 0 rather than divide by zero. 8 GiB has only zeros in its low 32 bits, so a
  // total cut to 32 bits would be 0 there, and 5 GiB times 100 must not overflow on the way to 50.
  struct Percent {
    uint64_t done, total;
    uint32_t percent;
  } percents[] = {{0, 0, 0}, {1, 3, 33}, {50, 100, 50}, {100, 100, 100}, {5ull << 30, 10ull << 30, 50}, {8ull << 30, 8ull << 30, 100}};
  for (const Percent& p : percents) EXPECT_EQ(CabinetPercent(p.done, p.total), p.percent) << p.done << "/" << p.total;

  // The two classes number their errors separately: code 1 is text 891 for the archive and 902 for
  // the extractor. Archive code 9 and extractor code 12 share text 901, and extractor codes 22 and
  // 23 map to 914 and 913, in reverse order.
  struct Text {
    bool archive;
    int32_t code;
    int text;
  } texts[] = {{true, 0, 890},  {true, 1, 891},  {true, 8, 898},  {true, 20, 899},  {true, 21, 900}, {true, 9, 901},
               {false, 0, 890}, {false, 1, 902}, {false, 4, 905}, {false, 11, 912}, {false, 22, 914},
               {false, 23, 913}, {false, 12, 901}};
  for (const Text& t : texts) {
    const CString text = t.archive ? CCabinetArchive::ErrorText(t.code) : CCabinetExtractor::ErrorText(t.code);
    EXPECT_EQ(text, LoadLangString(t.text)) << (t.archive ? "archive " : "extractor ") << t.code;
    // Needed beside the comparison: if the texts failed to load, both sides could be empty and
    // still be equal.
    EXPECT_FALSE(text.IsEmpty());
  }
}

TEST_F(CabinetArchiveTest, AFolderRoundTripsWithProgressInOrder) {
  // The three sizes cover a file of several MiB, a small one and one of no bytes, which must come
  // back as an existing file.
  const fs::path folder = SessionFolder({{"Session.dat", 3 * kMiB}, {"Settings.dat", 1000}, {"Events.dat", 0}});
  fs::create_directories(folder / "Video");  // folders are not packed
  // Read before packing, as the originals are deleted before the cabinet is unpacked.
  const std::string session = ReadFile(folder / "Session.dat");

  ProgressRecorder recorder;
  const std::vector<Progress>& packing = recorder.seen;
  // The folder stage is shown while the cabinet is still being completed.
  bool cabinetAtFolderStage = true;
  // The flag starts as true, so the check also fails when no folder stage message arrives at all.
  recorder.onProgress = [&](const Progress& p) {
    if (p.kind == kCabinetFolderStage) cabinetAtFolderStage = fs::exists(folder / "Sess0003.cab");
  };
  CCabinetArchive archive(Windows(folder) + _T("\\*.*"));
  ASSERT_TRUE(archive.Compress(recorder.hwnd)) << archive.GetErrorCode();
  ASSERT_TRUE(fs::exists(folder / "Sess0003.cab"));
  EXPECT_FALSE(cabinetAtFolderStage) << "the folder stage came after the cabinet was complete";
  // The least is one message of each sort: the opening {0, 1}, one percentage of kind 3 and the
  // closing {0, 2}. The asserted size also makes front and back valid.
  ASSERT_GE(packing.size(), 3u);
  EXPECT_EQ(packing.front(), (Progress{0, 1}));
  EXPECT_EQ(packing.back(), (Progress{0, 2}));
  WPARAM last = 0;
  // Skips the first and last message; those between must be percentages that never fall and that
  // end at 100.
  for (size_t i = 1; i + 1 < packing.size(); ++i) {
    EXPECT_EQ(packing[i].kind, 3);
    EXPECT_GE(packing[i].percent, last);
    last = packing[i].percent;
  }
  EXPECT_EQ(last, 100u);

  // With the originals gone, whatever is found afterwards must have come out of the cabinet.
  for (const char* name : {"Session.dat", "Settings.dat", "Events.dat"}) fs::remove(folder / name);
  ProgressRecorder unpackRecorder;
  const std::vector<Progress>& unpacking = unpackRecorder.seen;
  CCabinetExtractor extractor(Windows(folder / "Sess0003.cab"), Windows(folder));
  ASSERT_TRUE(extractor.Extract(unpackRecorder.hwnd)) << extractor.GetErrorCode();
  EXPECT_EQ(ReadFile(folder / "Session.dat"), session);
  EXPECT_EQ(fs::file_size(folder / "Settings.dat"), 1000u);
  EXPECT_TRUE(fs::exists(folder / "Events.dat"));
  ASSERT_FALSE(unpacking.empty());
  for (const Progress& p : unpacking) EXPECT_EQ(p.kind, 4);
  EXPECT_EQ(unpacking.back().percent, 100u);

  // The program's progress box takes the same messages.
  CProgressDialog box(100, _T("Packing"));
  ASSERT_TRUE(box.Create());
  // The folder now holds the cabinet of the first run as well, so this packing also meets an
  // existing file of its own target name.
  CCabinetArchive again(Windows(folder) + _T("\\*.*"));
  ASSERT_TRUE(again.Compress(box.m_hWnd));
  // The closing folder stage message carries 0, as the recorded run showed, yet the bar must stay
  // at 100: that message's number is not a position.
  EXPECT_EQ(::SendDlgItemMessage(box.m_hWnd, CProgressDialog::kBarId, PBM_GETPOS, 0, 0), 100);
  box.DestroyWindow();
}

TEST_F(CabinetArchiveTest, AFolderOfFoldersPacksAnEmptyCabinet) {
  // No file matches the pattern, only a folder. Packing and unpacking must both succeed with
  // nothing to do, and with no window to report to.
  const fs::path folder = SessionFolder({});
  fs::create_directories(folder / "Video");
  CCabinetArchive archive(Windows(folder) + _T("\\*.*"));
  ASSERT_TRUE(archive.Compress(nullptr)) << archive.GetErrorCode();
  CCabinetExtractor extractor(Windows(folder / "Sess0003.cab"), Windows(folder));
  EXPECT_TRUE(extractor.Extract(nullptr)) << extractor.GetErrorCode();
}

TEST_F(CabinetArchiveTest, SpaceChecksUseWholeSizes) {
  const fs::path folder = SessionFolder({{"Session.dat", 3 * kMiB}});
  const CString pattern = Windows(folder) + _T("\\*.*");
  // For a 3 MiB session, exactly 1 MiB free at the destination is refused and one byte more is
  // enough. The temporary folder is refused at one byte less than the session's 3 MiB.
  struct Case {
    uint64_t temporary, elsewhere;
    int32_t error;
  } cases[] = {
      {100 * kMiB, kMiB, CCabinetArchive::kNoDestinationSpace},
      {100 * kMiB, kMiB + 1, 0},
      {3 * kMiB - 1, 100 * kMiB, CCabinetArchive::kNoTemporarySpace},
  };
  for (const Case& c : cases) {
    CCabinetArchive archive(pattern);
    archive.SetFreeSpaceReader(FreeSpace(c.temporary, c.elsewhere));
    EXPECT_EQ(archive.Compress(nullptr), c.error == 0) << c.temporary << " " << c.elsewhere;
    EXPECT_EQ(archive.GetErrorCode(), c.error);
  }

  // A file of 5 GiB (sparse) counts whole, not by its low 32 bits.
  {
    std::ofstream big(folder / "Huge.dat", std::ios::binary);
  }
  // Growing the empty file sets its size without writing data. The low 32 bits of 5 GiB are 1 GiB,
  // which would fit into the 4 GiB given as free below, so only the whole size leads to the error.
  fs::resize_file(folder / "Huge.dat", 5ull << 30);
  CCabinetArchive huge(pattern);
  huge.SetFreeSpaceReader(FreeSpace(4ull << 30, 100ull << 30));
  EXPECT_FALSE(huge.Compress(nullptr));
  EXPECT_EQ(huge.GetErrorCode(), CCabinetArchive::kNoTemporarySpace);
  fs::remove(folder / "Huge.dat");

  // Unpacking asks for four times the cabinet (its whole size) while less
  // than 4 GiB are free; from 4 GiB on any cabinet may go on.
  const fs::path cabinet = folder / "Big.cab";
  // 100 MiB asks for 400 MiB, so 399 fails and 400 passes. 1536 MiB asks for 6 GiB: refused one
  // byte below 4 GiB free, let through at 4 GiB. The last cabinet's low 32 bits are 100 MiB, which
  // would pass with 1 GiB free; its whole size must not.
  struct Unpack {
    uint64_t cabinetSize;
    uint64_t free;
    int32_t error;
  } unpacks[] = {{100 * kMiB, 399 * kMiB, CCabinetExtractor::kNoSpace},
                 {100 * kMiB, 400 * kMiB, 2},
                 {100 * kMiB, 8ull << 30, 2},
                 {1536 * kMiB, (4ull << 30) - 1, CCabinetExtractor::kNoSpace},
                 {1536 * kMiB, 4ull << 30, 2},
                 {1536 * kMiB, 5ull << 30, 2},
                 {(4ull << 30) + 100 * kMiB, 1ull << 30, CCabinetExtractor::kNoSpace}};
  for (const Unpack& u : unpacks) {
    {
      std::ofstream file(cabinet, std::ios::binary | std::ios::trunc);
    }
    // The file holds nothing but zeros, so no case can unpack. Error 2 therefore means that the
    // space check was passed.
    fs::resize_file(cabinet, u.cabinetSize);
    CCabinetExtractor extractor(Windows(cabinet), Windows(folder));
    extractor.SetFreeSpaceReader([&](const CString&, uint64_t* free) {
      *free = u.free;
      return true;
    });
    EXPECT_FALSE(extractor.Extract(nullptr));
    EXPECT_EQ(extractor.GetErrorCode(), u.error)
        << u.cabinetSize << " in " << u.free << " free: 2 is the next check's 'not a cabinet'";
  }
  CCabinetExtractor missing(Windows(folder / "None.cab"), Windows(folder));
  EXPECT_FALSE(missing.Extract(nullptr));
  EXPECT_EQ(missing.GetErrorCode(), CCabinetExtractor::kCabinetMissing);
  CCabinetExtractor noDestination(Windows(cabinet), Windows(folder / "gone"));
  // A reader that returns false stands for a folder whose space cannot be read, reported as a
  // missing destination. The cabinet of the last round still exists, so the check for a missing
  // cabinet does not come first.
  noDestination.SetFreeSpaceReader([](const CString&, uint64_t*) { return false; });
  EXPECT_FALSE(noDestination.Extract(nullptr));
  EXPECT_EQ(noDestination.GetErrorCode(), CCabinetExtractor::kNoDestination);
}

}  // namespace
