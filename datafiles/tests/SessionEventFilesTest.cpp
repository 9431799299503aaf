/*
 * Writes hand-built byte images into a temporary folder, loads them through the session file
 * functions and compares the resulting lists, answers and remaining files. Saving is checked from
 * the other side, by reading back the bytes it leaves. The lists, SessionEventsLoaded and the
 * write hook are shared by the whole process, so a test clears what it reuses and the fixture
 * removes the hook. Segment placing runs beside a plain model, ReferenceAdd, on the same input.
 * The failed-save tests keep the bytes of a good first session, make a second save fail and demand
 * the first one back.
 */
#include "StoreFixture.h"

#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "TempDir.h"
#include "datafiles/SessionEventFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the object's memory as it stands, padding and host byte order included, so T must be
// trivially copyable and laid out exactly like the record on disk.
template <class T>
void Put(Bytes& bytes, const T& value) {
  const auto* raw = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// The zeroed record leaves terminators behind the label. The copy is not bounded, so the label
// must fit the field.
TSessionEvent Wide(int type, double time, std::u16string_view label = u"e") {
  TSessionEvent e{};
  e.type = type;
  e.time = time;
  std::copy(label.begin(), label.end(), e.label);
  return e;
}

// The 80-byte event form: 4 + 4 + 8 + 64. The gap before the time is a named member, so
// value-initialising the struct zeroes it and the bytes of a test file are fixed.
struct OldEvent {
  int32_t type;
  uint8_t padding[4];
  double time;
  char label[64];
};
static_assert(sizeof(OldEvent) == 80);

OldEvent Old(int type, double time, const char* label) {
  OldEvent e{};
  e.type = type;
  e.time = time;
  // strncpy fills the rest of the field with zeros, and leaves no terminator when the text takes
  // all 64 bytes.
  std::strncpy(e.label, label, sizeof(e.label));
  return e;
}

// A file that cannot be opened gives an empty vector instead of an error, so two missing files
// would compare equal; the save tests therefore also check sizes or count the files in the folder.
Bytes ReadEventBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteEventBytes(const std::filesystem::path& path, const Bytes& bytes) {
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before a loader opens the file. An existing file is truncated first.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class EventFiles : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    SessionLength = 600.0;
  }
  void TearDown() override {
    // A hook may refer to local variables of the test body, which are gone by now, so it must not
    // survive into the next save.
    SetSessionFileWriteHook(nullptr);
    StoreTest::TearDown();
  }
  // Path names a file in dir_ for the code under test, File names it for std::filesystem; tests
  // write through one and load through the other.
  CString Path(const char* name) const { return CString(std::u16string_view(dir_.File(name))); }
  std::filesystem::path File(const char* name) const { return dir_.path() / name; }
  bool Exists(const char* name) const { return std::filesystem::exists(File(name)); }

  TempDir dir_;
};

// One file image with the outcome expected of loading it. The answer, the loaded flag and the
// file's survival are separate columns because they vary independently: a true answer can go with
// nothing loaded.
struct EventsFileCase {
  const char* name;
  Bytes bytes;
  bool result;
  size_t events;
  bool loaded;  // SessionEventsLoaded afterwards
  bool kept;    // the file is still there
};

Bytes Repeat(const Bytes& one, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), one.begin(), one.end());
  return all;
}

std::vector<EventsFileCase> EventsFileCases() {
  std::vector<EventsFileCase> cases;
  // An empty file answers true and is the one case in this table whose file is removed.
  cases.push_back({"Empty", {}, true, 0, false, false});
  // 100 bytes are a whole number of neither 144-byte nor 80-byte records, so nothing is loaded,
  // yet the answer is true and the file stays.
  cases.push_back({"HundredBytes", Bytes(100, 1), true, 0, false, true});
  // 720 is the smallest size that both record lengths divide (5 x 144 = 9 x 80), so the size alone
  // cannot tell the form and the contents have to decide.
  Bytes fiveWide;  // 720 bytes whose 80-byte reading has implausible types
  for (int i = 0; i < 5; ++i) Put(fiveWide, Wide(8 + i, 1.0 + i));
  cases.push_back({"SevenTwentyWide", fiveWide, true, 5, true, true});
  Bytes nineOld;  // 720 bytes whose 144-byte reading puts label text in the times
  // Read as 144-byte records, the fifth would start at byte 576 = 7 x 80 + 16, which is where the
  // eighth label begins, so its type would come out as 0x7F7F7F7F.
  for (int i = 0; i < 9; ++i) Put(nineOld, Old(i % 7, 2.0 + i, "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f"));
  cases.push_back({"SevenTwentyOld", nineOld, true, 9, true, true});
  // Nine markers at 0 with empty labels read plausibly in both forms: the
  // form we write wins (three distinct events; the old form would give one)
  // and the file stays.
  Bytes bothPass;
  // The 144-byte reading starts records at 0, 144, 288, 432 and 576. The first has type 1 and the
  // others type 0. The second one's label begins at byte 160, on the type of the third old record,
  // and so holds one unit of value 1. The last three are equal and collapse, which leaves three
  // events.
  for (int i = 0; i < 9; ++i) Put(bothPass, Old(1, 0.0, ""));
  cases.push_back({"SevenTwentyBothPass", bothPass, true, 3, true, true});
  // With all bits set, the type reads as -1 and the time as NaN in both forms. No form fits, so
  // the answer is false, but the file is not deleted.
  Bytes neither = Repeat(Bytes(80, 0xFF), 9);
  cases.push_back({"SevenTwentyNeither", neither, false, 0, false, true});
  Bytes duplicates;
  // The first and third records differ only in the case of the label, so they collapse into one;
  // the second has to move in front of it.
  Put(duplicates, Wide(1, 3.0, u"Dup"));
  Put(duplicates, Wide(1, 1.0, u"x"));
  Put(duplicates, Wide(1, 3.0, u"DUP"));
  cases.push_back({"DuplicatesAndDisorder", duplicates, true, 2, true, true});
  Bytes notFinite;
  // A time that is NaN or infinite drops its own record, not the whole file: the third event still
  // loads.
  Put(notFinite, Wide(1, std::numeric_limits<double>::quiet_NaN()));
  Put(notFinite, Wide(1, std::numeric_limits<double>::infinity()));
  Put(notFinite, Wide(1, 2.0));
  cases.push_back({"NonFiniteTimesSkipped", notFinite, true, 1, true, true});
  return cases;
}

class EventsFileLoading : public EventFiles, public ::testing::WithParamInterface<EventsFileCase> {};

TEST_P(EventsFileLoading, ChoosesTheFormAndKeepsOrDeletesTheFile) {
  const EventsFileCase& c = GetParam();
  WriteEventBytes(File("Events.dat"), c.bytes);
  EXPECT_EQ(LoadSessionEventsFile(Path("Events.dat")), c.result);
  EXPECT_EQ(size_t(GetSessionEventList().GetCount()), c.events);
  EXPECT_EQ(SessionEventsLoaded, c.loaded);
  EXPECT_EQ(Exists("Events.dat"), c.kept);
}

// GoogleTest builds the table before any fixture exists, so the cases must be plain data. The
// names become test names and have to be unique, of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EventsFileLoading, ::testing::ValuesIn(EventsFileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file answers false, unlike an empty one, which answers true.
TEST_F(EventFiles, MissingEventsFileAnswersFalse) { EXPECT_FALSE(LoadSessionEventsFile(Path("Events.dat"))); }

TEST_F(EventFiles, OldLabelsAreWindows1252AndUnterminatedLabelsEndAtTheField) {
  Bytes bytes;
  // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this label
  // tells the two code pages apart.
  Put(bytes, Old(1, 1.0, "Caf\xe9 \x80"));
  WriteEventBytes(File("Events.dat"), bytes);
  ASSERT_TRUE(LoadSessionEventsFile(Path("Events.dat")));
  EXPECT_EQ(Events()[0].label, CString(u"Café €"));

  TSessionEvent full = Wide(1, 1.0);
  // Fills all 64 units and leaves no terminator, so a reader that looked for one would run past
  // the end of the record.
  std::fill(std::begin(full.label), std::end(full.label), u'z');
  Bytes wide;
  Put(wide, full);
  WriteEventBytes(File("Events.dat"), wide);
  ASSERT_TRUE(LoadSessionEventsFile(Path("Events.dat")));
  EXPECT_EQ(Events()[0].label, CString(std::u16string_view(std::u16string(63, u'z'))));  // then cut as any label
}

TEST_F(EventFiles, SavingEventsSkipsScriptAndTemporaryMarkers) {
  for (int type : {2, 3, 4, 7, 8}) AddSessionEvent(type, type, u"x");
  // Puts a file there first, so that its absence after the save shows that having nothing to write
  // deletes it.
  WriteEventBytes(File("Events.dat"), Bytes(144, 0));
  EXPECT_TRUE(SaveSessionEventsFile(Path("Events.dat")));
  EXPECT_FALSE(Exists("Events.dat"));
  AddSessionEvent(9, kEventAreaEntry, u"in");
  EXPECT_TRUE(SaveSessionEventsFile(Path("Events.dat")));
  // The five earlier events are still in the list, so a size of one record shows that they were
  // left out of the file.
  EXPECT_EQ(ReadEventBytes(File("Events.dat")).size(), 144u);
}

TEST_F(EventFiles, SegmentsFileIgnoresTheIncompleteTailAndBackwardSegments) {
  Bytes bytes;
  Put(bytes, TSessionSegment{1, 2, 3, {}});
  Put(bytes, TSessionSegment{5, 4, 3, {}});  // ends before it starts
  Put(bytes, TSessionSegment{1.5, 4, 3, {}});
  // Half a 24-byte record at the end. The whole records before it still count: {1,2} and {1.5,4}
  // merge into {1,4}.
  bytes.resize(bytes.size() + 12);
  WriteEventBytes(File("ChannelSegments.dat"), bytes);
  LoadSessionSegmentsFile(Path("ChannelSegments.dat"));
  EXPECT_EQ(Segments(), (std::vector<Span>{{1, 4, 3}}));

  Bytes sixty;
  Put(sixty, TSessionSegment{1, 2, 3, {}});
  Put(sixty, TSessionSegment{3, 4, 3, {}});
  sixty.resize(60);
  WriteEventBytes(File("ChannelSegments.dat"), sixty);
  LoadSessionSegmentsFile(Path("ChannelSegments.dat"));
  // 60 bytes are two records and a half. The count also shows that loading replaces the list:
  // added to the {1,4} of the first file, both segments would be covered and the count would be 1.
  EXPECT_EQ(GetSessionSegmentCount(), 2);
}

// The placing rule walked segment by segment over a plain vector: the
// reference the store's block-skipping placement must match exactly.
int ReferenceAdd(std::vector<StoreTest::Span>& list, double start, double end, int channel) {
  // Answers 0 when the new span is already covered, 2 when an entry of its channel grew, and 1
  // when a new entry was inserted.
  for (size_t i = 0; i < list.size(); ++i) {
    StoreTest::Span& s = list[i];
    if (s.channel != channel) continue;
    if (s.start <= start && end <= s.end) return 0;
    // The comparison is strict, so spans that merely touch go on to be merged: {2,4} and {4,6}
    // give {2,6}.
    if (start > s.end) continue;
    if (s.start > end) break;
    // The new span begins earlier but ends inside, so only the start moves. The entry keeps its
    // place in the list, which is why the list is not strictly ordered by start.
    if (end <= s.end) {
      s.start = start;
      return 2;
    }
    s.start = std::min(s.start, start);
    double newEnd = end;
    // Takes in directly following entries of the same channel that begin by the new end; an entry
    // of another channel stops it. Adding {0.5,4.5} to {0,1}, {2,3}, {4,5} erases {2,3}, then
    // {4,5}, whose later end is kept, giving {0,5}.
    while (i + 1 < list.size() && list[i + 1].channel == channel && !(list[i + 1].start > end)) {
      const double followingEnd = list[i + 1].end;
      list.erase(list.begin() + std::ptrdiff_t(i + 1));
      if (followingEnd >= end) {
        newEnd = followingEnd;
        break;
      }
    }
    list[i].end = newEnd;
    return 2;
  }
  // The new entry goes before the first one, on whatever channel, that starts after its end, not
  // after its start. So {1,10} on another channel is placed behind {5,6}.
  const auto at = std::find_if(list.begin(), list.end(), [&](const StoreTest::Span& s) { return s.start > end; });
  list.insert(at, {start, end, channel});
  return 1;
}

// Segments on a coarse grid, so that equal times, equal starts on other
// channels, all-channel segments, covered, touching and chained overlaps
// are frequent; shuffled, or in time order as a saved file holds them.
std::vector<TSessionSegment> GridSegments(int count, bool shuffled) {
  // The fixed seed makes each call with the same arguments repeat its segments, so a mismatch can
  // be reproduced.
  std::mt19937 random(27);
  // Times are half-second steps from 0 to count. A length of 0 gives segments that start and end
  // at once.
  std::uniform_int_distribution<int> slot(0, 2 * count), length(0, 6), channel(-1, 6);
  std::vector<TSessionSegment> segments;
  for (int i = 0; i < count; ++i) {
    const double start = 0.5 * slot(random);
    const int c = channel(random);
    segments.push_back({start, start + 0.5 * length(random), c == 0 ? kAllChannels : c, {}});
  }
  // The stable sort keeps segments with equal starts in the order drawn.
  if (!shuffled)
    std::stable_sort(segments.begin(), segments.end(),
                     [](const TSessionSegment& a, const TSessionSegment& b) { return a.start < b.start; });
  return segments;
}

TEST_F(EventFiles, LoadingSegmentsGivesTheOrderAndMergesOfAddingThemOneByOne) {
  for (const bool shuffled : {true, false}) {
    SCOPED_TRACE(shuffled ? "shuffled" : "in time order");
    const std::vector<TSessionSegment> segments = GridSegments(3000, shuffled);
    Bytes bytes;
    std::vector<Span> expected;
    for (const TSessionSegment& s : segments) {
      Put(bytes, s);
      ReferenceAdd(expected, s.start, s.end, s.channel);
    }
    ASSERT_GT(expected.size(), 500u);  // enough for many blocks
    WriteEventBytes(File("ChannelSegments.dat"), bytes);
    LoadSessionSegmentsFile(Path("ChannelSegments.dat"));
    EXPECT_EQ(Segments(), expected);

    // Adding onto a list that already holds segments, in one batch and one
    // by one with the answer of each.
    const std::vector<TSessionSegment> more = GridSegments(400, true);
    std::vector<Span> batch = expected;
    for (const TSessionSegment& s : more) ReferenceAdd(batch, s.start, s.end, s.channel);
    AddSessionSegments(more);
    EXPECT_EQ(Segments(), batch);
    for (const TSessionSegment& s : GridSegments(150, true)) {
      const int reference = ReferenceAdd(batch, s.start, s.end, s.channel);
      // Stops at the first different answer, since the two lists have parted by then and later
      // mismatches would say nothing new.
      ASSERT_EQ(AddSessionSegment(s.start, s.end, s.channel), reference) << s.start << " " << s.end << " " << s.channel;
    }
    EXPECT_EQ(Segments(), batch);
    ClearSessionSegmentList();
  }
}

TEST_F(EventFiles, TrickySegmentSequencesPlaceAsTheWalkDoes) {
  // Adding directly does not turn away backward segments as loading a file does: {4,3,1} goes into
  // the empty list and answers 1.
  const std::vector<std::vector<Span>> cases = {
      {{5, 6, 1}, {5, 6, 2}, {5, 6, kAllChannels}, {5, 6, 1}, {5, 5, 2}},       // equal times
      {{10, 11, 2}, {2, 10.5, 2}, {3, 4, 1}, {0, 1, 2}, {5, 6, 1}, {1, 12, 1}},  // a start moved earlier
      {{1, 2, 1}, {3, 4, 1}, {5, 6, 1}, {7, 8, 1}, {1.5, 7.5, 1}, {0, 9, 3}},    // chained overlap
      {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {0, 0, 1}, {4, 4, 1}, {2, 2, kAllChannels}},  // touching
      {{4, 3, 1}, {1, 2, 1}, {3, 0.5, 1}, {9, 8, 2}},                            // backward ones
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    std::vector<Span> expected;
    for (const Span& s : cases[c]) {
      const int reference = ReferenceAdd(expected, s.start, s.end, s.channel);
      EXPECT_EQ(AddSessionSegment(s.start, s.end, s.channel), reference);
      EXPECT_EQ(Segments(), expected);
    }
    // The model starts empty for the next case, so the store must too.
    ClearSessionSegmentList();
  }
}

struct HeaderCase {
  const char* file;
  void (*load)(const CString& path);
  int32_t recordSize;
  size_t bytes;  // 0: only part of the header
  bool kept;
};

class ForeignHeaders : public EventFiles, public ::testing::WithParamInterface<HeaderCase> {};

// A list file whose header does not fit loads nothing; the settings
// changes' file is then removed, the others stay for the user to look at.
TEST_P(ForeignHeaders, LoadNothingAndKeepTheFileUnlessItHoldsSettingsChanges) {
  const HeaderCase& c = GetParam();
  Bytes bytes;
  Put(bytes, int32_t(1));
  Put(bytes, c.recordSize);
  // Six bytes end the file in the middle of the second header integer, so even a fitting record
  // size cannot be read whole.
  bytes.resize(c.bytes == 0 ? 6 : c.bytes);
  WriteEventBytes(File(c.file), bytes);
  c.load(Path(c.file));
  EXPECT_EQ(GetAVSyncCount() + GetBloodPressureCount() + GetMultiSettingsCount(), 0);
  EXPECT_EQ(Exists(c.file), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignHeaders,
                         ::testing::Values(HeaderCase{"AVSync.dat", LoadAVSyncFile, 900, 8 + 900, true},
                                           HeaderCase{"BloodPressure.dat", LoadBloodPressureFile, 24, 8 + 24, true},
                                           HeaderCase{"MultiSetting.dat", LoadMultiSettingsFile, 1000, 8 + 1000, false},
                                           HeaderCase{"MultiSetting.dat", LoadMultiSettingsFile, 1480, 0, false}));

TEST_F(EventFiles, SavingAnEmptyListDeletesItsFile) {
  WriteEventBytes(File("BloodPressure.dat"), Bytes(24, 0));
  // Having nothing to save counts as success.
  EXPECT_TRUE(SaveBloodPressureFile(Path("BloodPressure.dat")));
  EXPECT_FALSE(Exists("BloodPressure.dat"));
}

// Puts at least one entry in each of the five lists, because an empty list's file is deleted and
// the session tests compare five files. Both events are of kinds that saving keeps.
void FillAllLists() {
  TVirtChannelSettings block{};
  block.SettingsChanged = 1;
  AddSessionEvent(1.5, kEventUserMarker, u"M1");
  AddSessionEvent(2.5, kEventSettingsChanged, u"(V1) Alpha");
  AddSessionSegment(1, 2, 101);
  AddSessionSegment(3, 4, kAllChannels);
  AddAVSyncEntry(105, 2.0, u"A1", u"set\\face.bmp");
  AddBloodPressureReading(3.0f, 120, 80, 61);
  AddMultiSettingsEntry(2.5, 101, kMultiSettingsBoth, block, 0.5f);
}

// The order matters: tests index the saved bytes by position, so 0 is the events file, 2 the sync
// file and 4 the settings changes' file.
const char* const kFiveFiles[] = {"Events.dat", "ChannelSegments.dat", "AVSync.dat", "BloodPressure.dat",
                                  "MultiSetting.dat"};

TEST_F(EventFiles, ASavedSessionReadsBackIdentical) {
  FillAllLists();
  ASSERT_TRUE(SaveSessionEventFiles(CString(std::u16string_view(win32::WindowsPath(dir_.path().string())))));
  std::vector<Bytes> saved;
  for (const char* name : kFiveFiles) saved.push_back(ReadEventBytes(File(name)));
  EXPECT_EQ(saved[0].size(), 2 * 144u);
  EXPECT_EQ(saved[2].size(), 8 + 912u);
  EXPECT_EQ(saved[4].size(), 8 + 1480u);
  // Empties the lists so that what is saved next can only come from the files.
  ClearAll();
  ASSERT_TRUE(LoadSessionEventsFile(Path("Events.dat")));
  LoadSessionSegmentsFile(Path("ChannelSegments.dat"));
  LoadAVSyncFile(Path("AVSync.dat"));
  LoadBloodPressureFile(Path("BloodPressure.dat"));
  LoadMultiSettingsFile(Path("MultiSetting.dat"));
  EXPECT_TRUE(SessionEventsLoaded);
  ASSERT_TRUE(SaveSessionEventFiles(CString(std::u16string_view(win32::WindowsPath(dir_.path().string())))));
  // Comparing a second save byte for byte covers all stored fields without naming them.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ReadEventBytes(File(kFiveFiles[i])), saved[i]) << kFiveFiles[i];
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 5);  // no temporary left
}

class FailedSave : public EventFiles {
 protected:
  // Saves a first session, then fills the lists anew for a second save.
  CString SaveFirstSession(const std::filesystem::path& folder) {
    FillAllLists();
    const CString path(std::u16string_view(win32::WindowsPath(folder.string())));
    EXPECT_TRUE(SaveSessionEventFiles(path));
    // The bytes are taken before the lists grow. They are appended, so this may run once per test.
    for (const char* name : kFiveFiles) before_.push_back(ReadEventBytes(folder / name));
    AddSessionEvent(4.0, kEventUserMarker, u"second");
    for (int i = 0; i < 2000; ++i) AddAVSyncEntry(105, 5.0 + i, u"B", u"more.bmp");
    return path;
  }
  void ExpectFirstSession(const std::filesystem::path& folder) {
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ReadEventBytes(folder / kFiveFiles[i]), before_[i]) << kFiveFiles[i];
    // Exactly five entries: none lost, and no temporary file left by the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 5);
  }
  std::vector<Bytes> before_;
};

TEST_F(FailedSave, AThirdWriteFailingKeepsAllFiveEarlierFiles) {
  const CString folder = SaveFirstSession(dir_.path());
  int writes = 0;
  // Answering false makes that write fail. The count checked below stays at 3, so the save gives
  // up at once and does not try the remaining files.
  SetSessionFileWriteHook([&](const CString&) { return ++writes != 3; });
  EXPECT_FALSE(SaveSessionEventFiles(folder));
  EXPECT_EQ(writes, 3);
  ExpectFirstSession(dir_.path());
}

// A small file system that the second save fills up.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=48k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(at_.c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

// Where no tmpfs can be mounted (no root), the process's file-size limit
// makes the same writes fail half-way, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The default action of SIGXFSZ ends the process. Once ignored, a write past the limit returns
    // an error instead, so this has to come before the limit is lowered.
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit is lowered, so the destructor can raise it again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = nullptr;
};

TEST_F(FailedSave, AFullDiskKeepsAllFiveEarlierFiles) {
  // Mounted before the first save so that the first session lies on the small disk, and unmounted
  // when the test body ends, before dir_ is destroyed.
  SmallDisk disk(dir_.path() / "disk");
  const CString folder = SaveFirstSession(dir_.path() / "disk");
  std::optional<FileSizeLimit> limit;
  // Set after the first session is written. The limit holds for the whole process, so it is lifted
  // again before the checks.
  if (!disk.mounted()) limit.emplace(48 * 1024);
  EXPECT_FALSE(SaveSessionEventFiles(folder));  // 2000 sync entries need 1.8 MB
  limit.reset();
  ExpectFirstSession(dir_.path() / "disk");
}

}  // namespace
