// Blobchunker as an outside program uses it: loaded by its Windows name
// from the program folder, its exports taken by name or by ordinal, on
// files of a data root of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "win32/SanitizerBuild.h"
#if defined(AURELON_ADDRESS_SANITIZER)
// The sanitizers' runtime counts what its allocator hands out; GCC ships no
// header that declares the count.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "../BlobchunkerRecords.h"
#include "UpgradeTestSupport.h"
#include "com/Bstr.h"
#include "datafiles/DataFileTrailers.h"
#include "win32/Module.h"
#include "win32/WinError.h"

namespace {

using namespace upgradetest;

// Loads the built library and calls its exports through function pointers, with records filled as
// a caller would fill them. The fixture loads the library for each test and finds exports by name
// or ordinal; most tests write a file, read it back into a zeroed record and compare the fields.
// Strings put into an input record stay owned by the test, while strings a read puts into an
// output record must be freed by it. The last test needs a process of its own, because it depends
// on a load that fails.
template <typename Record>
using Export = int32_t (*)(Record*);

// Owns one automation string for the length of a scope. Records borrow the pointer in value, so
// the owner has to outlive each call that uses the record, and a borrowed field must not be freed
// or handed to a read as an output field.
struct OwnedBstr {
  explicit OwnedBstr(const std::u16string& text) : value(SysAllocStringLen(text.data(), UINT(text.size()))) {}
  ~OwnedBstr() { SysFreeString(value); }
  BSTR value;
};

// A null string has length 0 and compares as empty text; the stored length is used, so the text
// does not end at an embedded zero.
std::u16string Text(BSTR text) { return std::u16string(text ? text : u"", SysStringLen(text)); }

// The bytes the process's allocator has handed out and not got back.
size_t BytesInUse() {
#if defined(AURELON_ADDRESS_SANITIZER)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  // Large blocks may be mapped separately and are then counted in hblkhd, not in uordblks. Without
  // the sum, a freed block of two megabytes could go unnoticed.
  return info.uordblks + info.hblkhd;
#endif
}

class Blobchunker : public DataRootTest {
 protected:
  void SetUp() override {
    // The base goes first, since loading the library already asks for the data root and makes it
    // if missing.
    DataRootTest::SetUp();
    library = LoadLibrary(win32::FromUtf8(AURELON_PROGRAM_DIR "/Blobchunker.dll").c_str());
    ASSERT_NE(library, nullptr);
  }
  void TearDown() override { FreeLibrary(library); }

  template <typename Record>
  Export<Record> ByName(const char* name) {
    // Nothing checks the record type against the export: the caller must name the one that fits,
    // as the cast accepts any.
    return reinterpret_cast<Export<Record>>(GetProcAddress(library, name));
  }
  template <typename Record>
  Export<Record> ByOrdinal(uintptr_t ordinal) {
    // GetProcAddress takes a pointer value below 65536 as an ordinal and not as the address of a
    // name.
    return reinterpret_cast<Export<Record>>(GetProcAddress(library, reinterpret_cast<LPCSTR>(ordinal)));
  }

  // The version field of the file's last block.
  static void SetLastVersion(const fs::path& path, size_t blockSize, uint32_t version) {
    std::string bytes = ReadFile(path);
    // The version lies 8 bytes into the block, and the block ends the file, so blockSize must be
    // the exact size of the chunk: 1580 for a channel set, 2088 for a script.
    std::memcpy(bytes.data() + bytes.size() - blockSize + 8, &version, sizeof version);
    WriteFile(path, bytes);
  }

  HMODULE library = nullptr;
};

TEST_F(Blobchunker, ExportsByNameAndOrdinalAreTheSame) {
  const char* names[] = {"ReadChannelSetChunk",   "WriteChannelSetChunk",  "ReadScriptChunk",
                         "WriteScriptChunk",      "ReadSensorPreferences", "WriteSensorPreferences"};
  // The names stand in ordinal order, so ordinal 1 belongs to names[0]; moving a name breaks the
  // pairing.
  for (uintptr_t ordinal = 1; ordinal <= 6; ++ordinal) {
    const FARPROC named = GetProcAddress(library, names[ordinal - 1]);
    EXPECT_NE(named, nullptr) << names[ordinal - 1];
    EXPECT_EQ(GetProcAddress(library, reinterpret_cast<LPCSTR>(ordinal)), named) << ordinal;
  }
}

TEST_F(Blobchunker, ChannelSetChunkRoundTripKeepsOneChunkAndTheLowBytes) {
  const fs::path set = FromTemplate("ChannelSets.emp", Root() / "Channels" / "Relax.chs");
  const auto write = ByName<BlobChannelSetRecord>("WriteChannelSetChunk");
  const auto read = ByOrdinal<BlobChannelSetRecord>(1);
  OwnedBstr path(win32::WindowsPath(set.string())), description(u"Relaxation"), category(u"Breath"),
      suite(u"Night"), longText(std::u16string(300, u'x'));
  BlobChannelSetRecord in{};
  in.SetID = 12;
  in.Path = path.value;
  in.Description = description.value;
  in.Category = category.value;
  in.SuiteName = suite.value;
  in.EncoderPhysChanStatus[0] = 3;
  // A negative status shows that the sign survives the 16-bit field.
  in.EncoderPhysChanStatus[3] = -1;
  in.DateModified = 46000.5;
  // 300 is 256 + 44, so one stored byte keeps 44.
  in.NumberOfEncoders = 300;
  in.EncoderID = 7;
  in.ProtocolID = 2;
  ASSERT_EQ(write(&in), 1);
  // Only the category changes; its 300 characters exceed the field, and the other fields must come
  // through the second write unchanged.
  in.Category = longText.value;
  ASSERT_EQ(write(&in), 1) << "a second write replaces the chunk";
  const std::string bytes = ReadFile(set);
  EXPECT_EQ(LastBlock(set, 1580).tag, kChannelSetTrailerTag);
  // The mark is added only when the file was found to be a database of the current engine needing
  // no conversion.
  EXPECT_EQ(LastBlock(set, 1580).version, kChannelSetVersion + kCurrentEngineMark);
  // find gives the first match, so a match at the start of the last 1580 bytes rules out a chunk
  // left over from the first write.
  EXPECT_EQ(bytes.find(std::string("\x02\xB0\x19\xB9", 4)), bytes.size() - 1580) << "exactly one chunk";

  BlobChannelSetRecord out{};
  out.Path = path.value;
  // An output field must hold null or a real automation string before the call, because the read
  // frees whatever is there.
  out.Description = SysAllocString(u"old");  // freed by the read
  ASSERT_EQ(read(&out), 1);
  EXPECT_EQ(out.SetID, 12);
  EXPECT_EQ(Text(out.Description), u"Relaxation");
  EXPECT_EQ(Text(out.Category), std::u16string(255, u'x')) << "a long text is cut to its field";
  EXPECT_EQ(Text(out.SuiteName), u"Night");
  EXPECT_EQ(out.EncoderPhysChanStatus[0], 3);
  EXPECT_EQ(out.EncoderPhysChanStatus[3], -1);
  // The tolerance is in days: 1e-6 is just under a tenth of a second.
  EXPECT_NEAR(out.DateModified, 46000.5, 1e-6);
  EXPECT_EQ(out.NumberOfEncoders, 44) << "300 keeps its low byte";
  EXPECT_EQ(out.EncoderID, 7);
  EXPECT_EQ(out.ProtocolID, 2);
  for (BSTR text : {out.Description, out.Category, out.SuiteName}) SysFreeString(text);
}

// A data root whose own rights cannot be set still names its folder: the
// chunk is written all the same, behind the old one where the compaction
// could not run there, and a reader finds the new one.
TEST_F(Blobchunker, ChunkWrittenWhenOnlyTheDataRootsRightsFail) {
  // The file lies outside the data root, so the broken root made below does not stop the chunk
  // from being appended.
  const fs::path set = FromTemplate("ChannelSets.emp", dir_.path() / "Relax.chs");
  const fs::path appData = dir_.path() / "product";
  fs::create_directories(appData / "Veltrane");
  // The link leads nowhere, so the root's path exists as a name but not as a usable folder.
  fs::create_symlink(dir_.path() / "nowhere", appData / "Veltrane" / "Aurelon");
  // The library was loaded in SetUp with a good root; the write asks for the root again and meets
  // this one.
  environment_.Set("AURELON_COMMON_APPDATA", appData.string());
  OwnedBstr path(win32::WindowsPath(set.string())), description(u"Relaxation");
  BlobChannelSetRecord in{};
  in.Path = path.value;
  in.Description = description.value;
  ASSERT_EQ(ByName<BlobChannelSetRecord>("WriteChannelSetChunk")(&in), 1);
  BlobChannelSetRecord out{};
  out.Path = path.value;
  ASSERT_EQ(ByName<BlobChannelSetRecord>("ReadChannelSetChunk")(&out), 1);
  EXPECT_EQ(Text(out.Description), u"Relaxation");
  for (BSTR text : {out.Description, out.Category, out.SuiteName}) SysFreeString(text);
}

TEST_F(Blobchunker, ChunkReadsByVersion) {
  const fs::path set = FromTemplate("ChannelSets.emp", Root() / "Channels" / "Set.chs");
  const fs::path script = FromTemplate("Protocols.emp", Root() / "Scripts" / "Calm.prt");
  TChannelSetFileInfo setInfo;
  setInfo.SetID = 5;
  // The chunks are written directly, without the engine mark, so that each case can then set the
  // version field to what it needs.
  ASSERT_TRUE(WriteChannelSetTrailer(setInfo, Windows(set), false));
  TScriptFileInfo scriptInfo;
  scriptInfo.ProtocolID = 9;
  ASSERT_TRUE(WriteScriptTrailer(scriptInfo, Windows(script), false));
  WriteFile(Root() / "Short.chs", std::string(1580, '\0'));
  struct Case {
    const fs::path* file;
    size_t block;
    uint32_t version;
    int32_t answer;
  };
  // Each kind is tried at its lowest accepted version, at the same version with 100000000 added,
  // and at an older one: 670000 passes for a set and 660000 fails, while a script passes from
  // 660001.
  const Case cases[] = {
      {&set, 1580, 670000, 1},   {&set, 1580, 100670000, 1}, {&set, 1580, 660000, 0},
      {&script, 2088, 660001, 1}, {&script, 2088, 100660001, 1}, {&script, 2088, 660000, 0},
  };
  const auto readSet = ByName<BlobChannelSetRecord>("ReadChannelSetChunk");
  const auto readScript = ByName<BlobScriptRecord>("ReadScriptChunk");
  for (const Case& c : cases) {
    SetLastVersion(*c.file, c.block, c.version);
    OwnedBstr path(win32::WindowsPath(c.file->string()));
    BlobChannelSetRecord setRecord{};
    BlobScriptRecord scriptRecord{};
    // Both records borrow the same path, but only the one that fits the block size is passed to a
    // read.
    setRecord.Path = scriptRecord.Path = path.value;
    const int32_t answer = c.block == 1580 ? readSet(&setRecord) : readScript(&scriptRecord);
    EXPECT_EQ(answer, c.answer) << c.file->filename() << " " << c.version;
    // The record not used stays zero, so the sum is the one ID that was read: 5 for a set, 9 for a
    // script, 0 after a refusal.
    EXPECT_EQ(setRecord.SetID + scriptRecord.ProtocolID, c.answer ? (c.block == 1580 ? 5 : 9) : 0)
        << "a failed read leaves the record alone";
    // After a refusal these fields are still null, which SysFreeString accepts.
    SysFreeString(setRecord.Description);
    SysFreeString(setRecord.Category);
    SysFreeString(setRecord.SuiteName);
    for (BSTR text : {scriptRecord.ChannelSet, scriptRecord.Category, scriptRecord.Description, scriptRecord.SuiteName})
      SysFreeString(text);
  }
  // Short.chs is as long as a chunk but holds only zeros, so its size alone must not make it
  // readable.
  for (const fs::path missing : {Root() / "Short.chs", Root() / "Gone.chs"}) {
    OwnedBstr path(win32::WindowsPath(missing.string()));
    BlobChannelSetRecord record{};
    record.Path = path.value;
    EXPECT_EQ(readSet(&record), 0) << missing.filename();
    // The write comes after the read because it gives Short.chs a valid chunk. A file that is no
    // database still takes one; a missing file is not created.
    EXPECT_EQ(ByName<BlobChannelSetRecord>("WriteChannelSetChunk")(&record), missing.filename() == "Gone.chs" ? 0 : 1);
  }
}

TEST_F(Blobchunker, ScriptChunkRoundTripByOrdinal) {
  const fs::path script = FromTemplate("Protocols.emp", Root() / "Scripts" / "Calm.prt");
  OwnedBstr path(win32::WindowsPath(script.string())), set(u"Relax.chs"), category(u"Sleep"), description(u"Calm"),
      suite(u"Night");
  BlobScriptRecord in{};
  in.ProtocolID = 31;
  in.Path = path.value;
  in.ChannelSet = set.value;
  in.Category = category.value;
  in.Description = description.value;
  in.SuiteName = suite.value;
  in.DateModified = 45000.25;
  // 90.1 has no exact binary form, so the float in the file differs from this double, and the
  // check below compares with the narrowed value.
  in.Duration = 90.1;
  in.NumberOfActivities = 4;
  ASSERT_EQ(ByOrdinal<BlobScriptRecord>(4)(&in), 1);
  BlobScriptRecord out{};
  out.Path = path.value;
  ASSERT_EQ(ByOrdinal<BlobScriptRecord>(3)(&out), 1);
  EXPECT_EQ(out.ProtocolID, 31);
  EXPECT_EQ(Text(out.ChannelSet), u"Relax.chs");
  EXPECT_EQ(Text(out.Category), u"Sleep");
  EXPECT_EQ(Text(out.Description), u"Calm");
  EXPECT_EQ(Text(out.SuiteName), u"Night");
  EXPECT_NEAR(out.DateModified, 45000.25, 1e-6);
  EXPECT_EQ(out.Duration, double(90.1f)) << "narrowed to a 32-bit float";
  EXPECT_EQ(out.NumberOfActivities, 4);
  for (BSTR text : {out.ChannelSet, out.Category, out.Description, out.SuiteName}) SysFreeString(text);
}

TEST_F(Blobchunker, SensorPreferencesFiles) {
  const auto write = ByOrdinal<BlobSensorPreferences>(6);
  const auto read = ByName<BlobSensorPreferences>("ReadSensorPreferences");
  const fs::path file = Root() / "sensors.dat";
  struct Case {
    size_t textLength;
    size_t kept;
  };
  // 259 characters just fit before the terminator, 300 are cut to 259, and an empty text must come
  // back empty. Each round overwrites the same file.
  for (const Case c : {Case{259, 259}, Case{300, 259}, Case{0, 0}}) {
    OwnedBstr path(win32::WindowsPath(file.string())), text(std::u16string(c.textLength, u'a'));
    BlobSensorPreferences in{};
    in.Path = path.value;
    in.Text = text.value;
    // -70000 does not fit in 16 bits, so a narrowed field would show.
    in.FirstNumber = -70000;
    in.SecondNumber = -3;
    // The two fills differ, so swapped or overlapping blocks would fail the comparison.
    std::memset(in.FirstBlock, 0x5A, sizeof in.FirstBlock);
    std::memset(in.SecondBlock, 0xA5, sizeof in.SecondBlock);
    ASSERT_EQ(write(&in), 1);
    EXPECT_EQ(fs::file_size(file), 1128u);
    BlobSensorPreferences out{};
    out.Path = path.value;
    out.Text = SysAllocString(u"old");  // freed by the read
    ASSERT_EQ(read(&out), 1);
    EXPECT_EQ(Text(out.Text), std::u16string(c.kept, u'a')) << c.textLength;
    EXPECT_EQ(out.FirstNumber, -70000);
    EXPECT_EQ(out.SecondNumber, -3);
    EXPECT_EQ(std::memcmp(out.FirstBlock, in.FirstBlock, 400), 0);
    EXPECT_EQ(std::memcmp(out.SecondBlock, in.SecondBlock, 200), 0);
    SysFreeString(out.Text);
  }
  // These are the 1128 bytes of the last round, the one with the empty text.
  const std::string whole = ReadFile(file);
  struct Size {
    size_t bytes;
    uint8_t lastOfSecondBlock;
  };
  for (const Size s : {Size{600, 0}, Size{2000, 0xA5}}) {
    // Filler is added and the result cut to size: 600 bytes end inside the first block, while 2000
    // bytes are the whole file and 872 bytes of filler.
    WriteFile(file, (whole + std::string(2000, '\x11')).substr(0, s.bytes));
    OwnedBstr path(win32::WindowsPath(file.string()));
    BlobSensorPreferences out{};
    out.Path = path.value;
    ASSERT_EQ(read(&out), 1) << s.bytes;
    EXPECT_EQ(out.FirstNumber, -70000);
    // The first block starts at byte 528, so index 71 is byte 599, the last one in the short file,
    // and index 72 is the first one missing.
    EXPECT_EQ(out.FirstBlock[71], 0x5A) << "byte 599 is there";
    EXPECT_EQ(out.FirstBlock[72], s.bytes == 600 ? 0 : 0x5A) << "bytes past the file read as zeros";
    // Index 199 is byte 1127, the last of the format; 0xA5 here shows that the filler behind it
    // was not taken in.
    EXPECT_EQ(out.SecondBlock[199], s.lastOfSecondBlock);
    SysFreeString(out.Text);
  }
  OwnedBstr nowhere(win32::WindowsPath((Root() / "no" / "such" / "x.dat").string()));
  BlobSensorPreferences record{};
  record.Path = nowhere.value;
  EXPECT_EQ(read(&record), 0);
  // The write makes no folders, so a path through missing ones fails.
  EXPECT_EQ(write(&record), 0);
}

// The text a read replaces is the caller's, freed by the read: a caller
// reading into the same record again and again loses nothing.
TEST_F(Blobchunker, SensorPreferencesReadFreesTheTextItReplaces) {
  const fs::path file = Root() / "sensors.dat";
  OwnedBstr path(win32::WindowsPath(file.string())), text(u"Alpha");
  BlobSensorPreferences in{};
  in.Path = path.value;
  in.Text = text.value;
  ASSERT_EQ(ByOrdinal<BlobSensorPreferences>(6)(&in), 1);
  // Counted in characters of two bytes, so the old text takes two megabytes, far more than the
  // other allocations of a read.
  constexpr size_t kOldLength = 1 << 20;
  BlobSensorPreferences out{};
  out.Path = path.value;
  out.Text = SysAllocStringLen(nullptr, kOldLength);
  // Taken after the old text is allocated, so that its release shows as a drop.
  const size_t before = BytesInUse();
  ASSERT_EQ(ByName<BlobSensorPreferences>("ReadSensorPreferences")(&out), 1);
  const size_t after = BytesInUse();
  EXPECT_EQ(Text(out.Text), u"Alpha");
  // Asks for a drop of more than one megabyte out of two: a leak gives no drop at all, and the
  // spare megabyte covers small allocations made by the read.
  EXPECT_LT(after + kOldLength, before) << "the old text's two megabytes went back";
  SysFreeString(out.Text);
}

TEST_F(Blobchunker, LoadingMakesTheDataRoot) {
  // SetUp has already loaded the library and so made the root. It must be unloaded first, or the
  // next load would not run its start-up step again.
  FreeLibrary(library);
  fs::remove_all(dir_.path() / "Veltrane");
  // Stored in the fixture's handle, so that TearDown frees this load and not the one released
  // above.
  library = LoadLibrary(win32::FromUtf8(AURELON_PROGRAM_DIR "/Blobchunker.dll").c_str());
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(fs::is_directory(Root()));
}

// A process whose current folder is gone has no program folder: the
// library refuses to load, and makes nothing. In a process of its own, so
// that no earlier load has taken the folder already.
TEST(BlobchunkerLoad, RefusedWithoutACurrentFolder) {
  // This style runs the test program anew for the child, instead of continuing from a fork of a
  // process that has already loaded the library.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  // The child answers by exit code: 0 if the load was refused with the expected error and no data
  // root appeared, 1 if not, and 2 if it could not enter the folder it is about to remove.
  EXPECT_EXIT(
      {
        ::setenv("AURELON_COMMON_APPDATA", dir.path().c_str(), 1);
        const fs::path gone = dir.path() / "gone";
        fs::create_directories(gone);
        if (::chdir(gone.c_str()) != 0) std::_Exit(2);
        fs::remove(gone);
        const HMODULE library = LoadLibrary(win32::FromUtf8(AURELON_PROGRAM_DIR "/Blobchunker.dll").c_str());
        const bool refused = library == nullptr && GetLastError() == ERROR_DLL_INIT_FAILED;
        std::_Exit(refused && !fs::exists(dir.path() / "Veltrane") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
