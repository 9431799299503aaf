/*
 * Checks the information block that stands at the end of the suite's data files: where its fields
 * lie, which blocks the checks accept and what the writers append. The version cases build their
 * blocks by hand with Block and Put32, while the writer tests let the library append a block and
 * look at the raw bytes through Get32 before reading it back, so that an error shared by writer
 * and reader still shows. The checks answer with a number: 0 for an accepted block, 1 for an old
 * version, 2 for a foreign tag, 3 for a file that cannot be opened and 4 for a file too short.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>

#include "TestEnvironment.h"
#include "datafiles/DataFileTrailers.h"
#include "win32/FileApi.h"

namespace fs = std::filesystem;
using testenv::SuitePath;

namespace {

// The layouts, field by field, as other programs of the suite read them.
static_assert(offsetof(TChannelSetTrailer, nSetID) == 12 && offsetof(TChannelSetTrailer, byProtocolID) == 16 &&
              offsetof(TChannelSetTrailer, nEncoderPhysChanStatus) == 18 &&
              offsetof(TChannelSetTrailer, byNumberOfEncoders) == 26 && offsetof(TChannelSetTrailer, byEncoderID) == 27 &&
              offsetof(TChannelSetTrailer, szDescription) == 28 && offsetof(TChannelSetTrailer, DateModified) == 540 &&
              offsetof(TChannelSetTrailer, szCategory) == 556 && offsetof(TChannelSetTrailer, szSuiteName) == 1068);
// The date stands near the end here, not in front of the category as in the channel set. Its 16
// bytes run from 1552 to 1568, and the four bytes of nOpenSession bring the block to 1572.
static_assert(offsetof(TFavouriteTrailer, nPresetID) == 12 && offsetof(TFavouriteTrailer, szDescription) == 16 &&
              offsetof(TFavouriteTrailer, szCategory) == 528 && offsetof(TFavouriteTrailer, szSuiteName) == 1040 &&
              offsetof(TFavouriteTrailer, DateModified) == 1552 && offsetof(TFavouriteTrailer, nOpenSession) == 1568);
// nScreenType takes two bytes, so the texts start at 18 and the date at 2066 is not on a multiple
// of four. The date ends at 2082, while the block is 2084 bytes long in the cases below; the size
// therefore includes two bytes of padding.
static_assert(offsetof(TScreenTrailer, nScreenID) == 12 && offsetof(TScreenTrailer, nScreenType) == 16 &&
              offsetof(TScreenTrailer, szDescription) == 18 && offsetof(TScreenTrailer, szCategory) == 530 &&
              offsetof(TScreenTrailer, szSuiteName) == 1042 && offsetof(TScreenTrailer, szChannelSet) == 1554 &&
              offsetof(TScreenTrailer, DateModified) == 2066);
// This layout matches TScreenTrailer up to the category and then leaves out the suite name. Offset
// 1042 holds the channel set here but the suite name there, so a reader must know which of the two
// blocks it has before it takes the texts. wReserved fills the last two bytes up to 1572.
static_assert(offsetof(TDesignerScreenTrailer, nScreenID) == 12 && offsetof(TDesignerScreenTrailer, nScreenType) == 16 &&
              offsetof(TDesignerScreenTrailer, szDescription) == 18 &&
              offsetof(TDesignerScreenTrailer, szCategory) == 530 &&
              offsetof(TDesignerScreenTrailer, szChannelSet) == 1042 &&
              offsetof(TDesignerScreenTrailer, DateModified) == 1554 &&
              offsetof(TDesignerScreenTrailer, wReserved) == 1570);
// The suite name comes last, after the date: 1576 plus 512 bytes gives the 2088 of the script
// cases.
static_assert(offsetof(TScriptTrailer, nProtocolID) == 12 && offsetof(TScriptTrailer, nNumberOfActivities) == 16 &&
              offsetof(TScriptTrailer, fDuration) == 20 && offsetof(TScriptTrailer, szDescription) == 24 &&
              offsetof(TScriptTrailer, szCategory) == 536 && offsetof(TScriptTrailer, szChannelSet) == 1048 &&
              offsetof(TScriptTrailer, DateModified) == 1560 && offsetof(TScriptTrailer, szSuiteName) == 1576);

// Writes the lowest byte first, whatever the byte order of the machine: 670000 is 0x000A3930 and
// becomes 30 39 0A 00. The string must already reach to offset + 4, since nothing is appended.
void Put32(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reverses Put32 by starting at the highest byte and shifting it up. The cast to unsigned char
// matters where char is signed: a byte such as 0xB9 would otherwise be extended with one bits and
// overwrite the bytes already collected.
uint32_t Get32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// A block of the given size whose first twelve bytes are tag, size and version.
std::string Block(uint32_t tag, uint32_t size, uint32_t version) {
  // The size counts the twelve header bytes too, so it must be at least 12. With exactly 12, as in
  // the session cases, the block is nothing but its header.
  std::string block(size, '\0');
  Put32(block, 0, tag);
  Put32(block, 4, size);
  Put32(block, 8, version);
  return block;
}

// The two session kinds go to the same check function and differ in its flag, which decides the
// oldest version accepted.
enum Kind { chs, fvr, scr, prt, sessionScript, sessionSettings };

int Check(Kind kind, const CString& path) {
  switch (kind) {
    case chs: return CheckChannelSetTrailer(path);
    case fvr: return CheckFavouriteTrailer(path);
    case scr: return CheckScreenTrailer(path);
    case prt: return CheckScriptTrailer(path);
    case sessionScript: return CheckSessionFileTrailer(path, true);
    case sessionSettings: return CheckSessionFileTrailer(path, false);
  }
  // No check is expected to answer -1, so a kind without a branch above fails its comparison.
  return -1;
}

// Each case is a file of filler bytes followed by one block, and the check has to find the block
// from the end of the file. Versions stand in pairs on both sides of a limit, for example 660000
// and 660001 for a script.
TEST(Trailers, VersionChecksOnByteFixtures) {
  struct Case {
    const char* name;
    Kind kind;
    size_t databaseBytes;  // what stands in front of the block
    uint32_t tag, size, version;
    int expected;
  };
  // The engine mark adds 100000000 to the version and must not count in the comparison: 100669999
  // is still old because 669999 is below 670000. A file as long as its block gives 4, and a single
  // byte in front is enough for 0. A screen may also end in the 1572-byte block, but there 620002
  // is accepted, with or without the mark, while 610000 is old.
  const Case cases[] = {
      {"channel set current", chs, 4096, 0xB919B002, 1580, 670000, 0},
      {"channel set with the engine mark", chs, 4096, 0xB919B002, 1580, 100670000, 0},
      {"channel set old", chs, 4096, 0xB919B002, 1580, 669999, 1},
      {"channel set old with the mark", chs, 4096, 0xB919B002, 1580, 100669999, 1},
      {"channel set wrong tag", chs, 4096, 0xA919A002, 1580, 670000, 2},
      {"channel set exactly one block long", chs, 0, 0xB919B002, 1580, 670000, 4},
      {"one byte more than a block", chs, 1, 0xB919B002, 1580, 670000, 0},
      {"favourite current", fvr, 2048, 0xD919D002, 1572, 660000, 0},
      {"favourite with the mark", fvr, 2048, 0xD919D002, 1572, 100660000, 0},
      {"screen written by the screen utility", scr, 4096, 0xA919A002, 2084, 680200, 0},
      {"screen utility version with the mark", scr, 4096, 0xA919A002, 2084, 100680200, 0},
      {"screen ending in the designer's shorter block", scr, 4096, 0xA919A002, 1572, 620002, 0},
      {"designer's block with the engine mark", scr, 4096, 0xA919A002, 1572, 100620002, 0},
      {"designer-sized block under another version", scr, 4096, 0xA919A002, 1572, 610000, 1},
      {"designer-sized block with another tag", scr, 4096, 0xB919B002, 1572, 620002, 2},
      {"screen old", scr, 4096, 0xA919A002, 2084, 670000, 1},
      {"script 660000 is old", prt, 4096, 0xC919C002, 2088, 660000, 1},
      {"script current", prt, 4096, 0xC919C002, 2088, 660001, 0},
      {"script copy current", sessionScript, 4096, 0xE919E002, 12, 600006, 0},
      {"script copy old", sessionScript, 4096, 0xE919E002, 12, 600005, 1},
      {"settings copy current", sessionSettings, 4096, 0xE919E002, 12, 100670000, 0},
      {"settings copy with a script copy's version", sessionSettings, 4096, 0xE919E002, 12, 600006, 1},
      {"session copy of twelve bytes only", sessionSettings, 0, 0xE919E002, 12, 670000, 4},
  };
  const fs::path folder = testenv::FreshFolder("trailers");
  for (const Case& c : cases) {
    const fs::path file = folder / "file.bin";
    // The same file name serves each case, so the file must be replaced and not extended;
    // otherwise the cases with 0 or 1 byte in front would see the wrong length.
    testenv::WriteFile(file, std::string(c.databaseBytes, 'D') + Block(c.tag, c.size, c.version));
    EXPECT_EQ(Check(c.kind, SuitePath(file)), c.expected) << c.name;
  }
  // A file that does not exist gives 3, while one that opens but has just five bytes, less than a
  // header, gives 4.
  EXPECT_EQ(CheckScreenTrailer(SuitePath(folder / "missing.scr")), 3);
  testenv::WriteFile(folder / "tiny.prt", "12345");
  EXPECT_EQ(CheckScriptTrailer(SuitePath(folder / "tiny.prt")), 4);
}

// An open succeeds only if its share mode admits the access that existing handles already have,
// and if their share modes admit its own. The handles here share both reading and writing, so a
// refusal comes from the share mode that the check itself asks for.
TEST(Trailers, OpenFilesAndSharing) {
  const fs::path folder = testenv::FreshFolder("sharing");
  testenv::WriteFile(folder / "a.chs", std::string(100, 'D') + Block(0xB919B002, 1580, 670000));
  testenv::WriteFile(folder / "a.fvr", std::string(100, 'D') + Block(0xD919D002, 1572, 660000));
  const CString chsPath = SuitePath(folder / "a.chs");
  const CString fvrPath = SuitePath(folder / "a.fvr");
  // Another reader: the channel set's check shares writing only, so it fails.
  HANDLE reader = CreateFile(chsPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(CheckChannelSetTrailer(chsPath), 3);
  // The handle has to be closed before the next step, or the reader would still block the check
  // and hide the effect of the writer.
  CloseHandle(reader);
  // A writer that shares: the channel set is still read, the favourite not.
  HANDLE writer = CreateFile(chsPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(CheckChannelSetTrailer(chsPath), 0);
  CloseHandle(writer);
  writer = CreateFile(fvrPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(CheckFavouriteTrailer(fvrPath), 3);
  CloseHandle(writer);
}

// Goes through the appended block by fixed offsets first and only then uses the library's own
// reader. The values are chosen to show errors: a negative ID, a text too long for its field,
// letters outside ASCII and a leap day.
TEST(Trailers, FavouriteWriterLaysOutEveryField) {
  const fs::path file = testenv::FreshFolder("writers") / "f.fvr";
  testenv::WriteFile(file, std::string(300, 'D'));
  TFavouriteFileInfo info;
  info.PresetID = -7;
  info.Description = CString(std::u16string(300, u'é'));  // cut to 255
  info.Category = _T("Relajación");
  info.SuiteName = _T("Suite");
  info.DateModified = COleDateTime(2024, 2, 29, 13, 14, 15);
  info.OpenSession = 1;
  ASSERT_TRUE(WriteFavouriteTrailer(info, SuitePath(file), true));
  const std::string bytes = testenv::ReadFile(file);
  // The 300 database bytes stay in front, so the offsets below count from the start of the block.
  ASSERT_EQ(bytes.size(), 300u + 1572u);
  const std::string block = bytes.substr(300);
  EXPECT_EQ(Get32(block, 0), 0xD919D002u);
  EXPECT_EQ(Get32(block, 4), 1572u);
  // The last argument of the writer, true here, puts the engine mark on the version: 660000
  // becomes 100660000.
  EXPECT_EQ(Get32(block, 8), 100660000u);
  EXPECT_EQ(Get32(block, 12), static_cast<uint32_t>(-7));
  // Texts are stored as UTF-16 with the low byte first. The explicit length 4 is needed because
  // the literal contains zero bytes, at which the string would otherwise end.
  EXPECT_EQ(block.substr(16, 4), std::string("\xE9\x00\xE9\x00", 4));
  // The field has 512 bytes, or 256 units. The terminator is the last of them, at 16 + 510 = 526,
  // directly before the category at 528.
  EXPECT_EQ(block.substr(16 + 255 * 2, 2), std::string("\0\0", 2));  // the terminator after 255 units
  EXPECT_EQ(block.substr(528, 4), std::string("R\0e\0", 4));
  // The date as the system time structure: 2024, February, Thursday, 29, 13:14:15.000.
  const uint16_t date[] = {2024, 2, 4, 29, 13, 14, 15, 0};
  // Joins two bytes for each of the eight fields, low byte first: 2024 is stored as E8 07. The
  // casts keep E8 from turning negative where char is signed.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(block[1552 + 2 * i]) | (static_cast<unsigned char>(block[1553 + 2 * i]) << 8),
              date[i]) << "date field " << i;
  }
  EXPECT_EQ(Get32(block, 1568), 1u);
  EXPECT_EQ(CheckFavouriteTrailer(SuitePath(file)), 0);

  // The reader is given the expected tag and the size of the structure, and answers 0 on success
  // like the checks. InfoFromTrailer then turns the block into the form the writer took, with the
  // description still cut to 255 units.
  TFavouriteTrailer read{};
  ASSERT_EQ(ReadTrailerBlock(SuitePath(file), kFavouriteTrailerTag, &read, sizeof read), 0);
  TFavouriteFileInfo back;
  InfoFromTrailer(read, back);
  EXPECT_EQ(back.PresetID, -7);
  EXPECT_EQ(back.Description, CString(std::u16string(255, u'é')));
  EXPECT_EQ(back.Category, info.Category);
  EXPECT_EQ(back.OpenSession, 1);
  EXPECT_EQ(back.DateModified, info.DateModified);
}

// Takes the remaining writers through one round each, on databases of ten bytes. The block starts
// at offset 10 there, and its version at 18.
TEST(Trailers, WritersOfEveryKindAppendAndReadBack) {
  const fs::path folder = testenv::FreshFolder("kinds");
  testenv::WriteFile(folder / "a.chs", std::string(10, 'D'));
  testenv::WriteFile(folder / "a.scr", std::string(10, 'D'));
  testenv::WriteFile(folder / "a.prt", std::string(10, 'D'));
  testenv::WriteFile(folder / "Settings.dat", std::string(10, 'D'));

  TChannelSetFileInfo set;
  set.SetID = 12;
  set.EncoderPhysChanStatus[3] = -2;
  // An invalid date has to survive the round trip as a date that is not valid, not as some real
  // day; the zeros checked below are its stored form.
  set.DateModified.SetStatus(COleDateTime::invalid);
  ASSERT_TRUE(WriteChannelSetTrailer(set, SuitePath(folder / "a.chs"), false));
  const std::string chs = testenv::ReadFile(folder / "a.chs").substr(10);
  // With false as the last argument the version carries no engine mark, unlike the screen written
  // further down.
  EXPECT_EQ(Get32(chs, 8), 670000u);
  EXPECT_EQ(chs.substr(540, 16), std::string(16, '\0'));  // an invalid date is all zeros
  TChannelSetTrailer setBlock{};
  ASSERT_EQ(ReadTrailerBlock(SuitePath(folder / "a.chs"), kChannelSetTrailerTag, &setBlock, sizeof setBlock), 0);
  TChannelSetFileInfo setBack;
  InfoFromTrailer(setBlock, setBack);
  EXPECT_EQ(setBack.SetID, 12);
  EXPECT_EQ(setBack.EncoderPhysChanStatus[3], -2);
  EXPECT_NE(setBack.DateModified.GetStatus(), COleDateTime::valid);

  TScreenFileInfo screen;
  screen.ChannelSet = _T("Alpha.chs");
  screen.ScreenType = 3;
  ASSERT_TRUE(WriteScreenTrailer(screen, SuitePath(folder / "a.scr"), true));
  EXPECT_EQ(CheckScreenTrailer(SuitePath(folder / "a.scr")), 0);
  EXPECT_EQ(Get32(testenv::ReadFile(folder / "a.scr"), 10 + 8), 100680000u);

  // The designer's block behind a database shorter than the main program's
  // block: read back whole, with the version it was written under.
  testenv::WriteFile(folder / "b.scr", std::string(600, 'D'));
  screen.Description = _T("Calm");
  screen.ScreenID = 9;
  // The file becomes 600 + 1572 = 2172 bytes long. The last 2084 bytes, where the longer screen
  // block would stand, start at 88 inside the database, so the reader must also look 1572 bytes
  // before the end, at 600.
  ASSERT_TRUE(WriteDesignerScreenTrailer(screen, SuitePath(folder / "b.scr"), false));
  const std::string designer = testenv::ReadFile(folder / "b.scr");
  ASSERT_EQ(designer.size(), 600u + 1572u);
  EXPECT_EQ(Get32(designer, 600 + 4), 1572u);
  EXPECT_EQ(Get32(designer, 600 + 8), 620002u);
  EXPECT_EQ(designer.substr(600 + 1042, 4), std::string("A\0l\0", 4));
  TScreenFileInfo designerBack;
  // ReadScreenTrailer reports the version through this argument, and 620002 shows that the shorter
  // block was the one found.
  uint32_t version = 0;
  ASSERT_EQ(ReadScreenTrailer(SuitePath(folder / "b.scr"), designerBack, version), 0);
  EXPECT_EQ(version, 620002u);
  EXPECT_EQ(designerBack.Description, CString(_T("Calm")));
  EXPECT_EQ(designerBack.ChannelSet, CString(_T("Alpha.chs")));
  EXPECT_EQ(designerBack.ScreenType, 3);
  EXPECT_EQ(designerBack.ScreenID, 9);

  TScriptFileInfo script;
  script.Duration = 12.5f;
  script.NumberOfActivities = 4;
  ASSERT_TRUE(WriteScriptTrailer(script, SuitePath(folder / "a.prt"), false));
  TScriptTrailer scriptBlock{};
  ASSERT_EQ(ReadTrailerBlock(SuitePath(folder / "a.prt"), kScriptTrailerTag, &scriptBlock, sizeof scriptBlock), 0);
  // 12.5 has an exact binary form, so a plain comparison is enough.
  EXPECT_EQ(scriptBlock.fDuration, 12.5f);
  EXPECT_EQ(scriptBlock.nNumberOfActivities, 4);

  // The first flag picks the settings version and the second adds the mark. The block is twelve
  // bytes, which makes 10 + 12 = 22. The settings version also passes the script check, but not
  // the other way round, as the 600006 case above shows.
  ASSERT_TRUE(WriteSessionFileTrailer(SuitePath(folder / "Settings.dat"), false, true));
  EXPECT_EQ(testenv::ReadFile(folder / "Settings.dat").size(), 22u);
  EXPECT_EQ(CheckSessionFileTrailer(SuitePath(folder / "Settings.dat"), false), 0);
  EXPECT_EQ(CheckSessionFileTrailer(SuitePath(folder / "Settings.dat"), true), 0);  // 670000 >= 600006

  // A writer only appends: the old block stays in front of the new one.
  ASSERT_TRUE(WriteSessionFileTrailer(SuitePath(folder / "Settings.dat"), false, false));
  EXPECT_EQ(testenv::ReadFile(folder / "Settings.dat").size(), 34u);
  // A writer needs a file that is already there and returns false for a missing one.
  EXPECT_FALSE(WriteSessionFileTrailer(SuitePath(folder / "missing.dat"), false, false));
}

}  // namespace
