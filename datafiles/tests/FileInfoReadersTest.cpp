/*
 * Checks how the description and identifier of a content file are read: from a fixed-size block at
 * the end of the file or, where that block doesn't fit and the caller allows it, from the database
 * the file holds. Reading the database appends a fresh block, so that the next reader can do
 * without it. The last argument of the file info readers limits them to the block. The question
 * before a locked file is replaced depends on the same identifier, so the tests follow it from the
 * database row into the block, the list and the question. Files are built as databases or as raw
 * bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentFixtures.h"
#include "datafiles/FileInfoReaders.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

using FileInfoReaders = ContentTest;

TEST_F(FileInfoReaders, TrailerOnlyReadsTheLastBlockWhateverItsVersion) {
  TScreenFileInfo written;
  written.Description = _T("Bars");
  written.ChannelSet = _T("Alpha.chs");
  written.ScreenID = 9;
  // The 4096 filler bytes can't be opened as a database, so a successful read proves that the
  // block alone was used. The same number cuts the block out again further down.
  WriteFile(folder_ / "old.scr", std::string(4096, 'D'));  // no database at all: it is never opened
  ASSERT_TRUE(WriteScreenTrailer(written, SuitePath(folder_ / "old.scr"), false));
  TScreenFileInfo info;
  ASSERT_TRUE(ReadScreenFileInfo(info, SuitePath(folder_ / "old.scr"), true));
  EXPECT_EQ(info.Description, written.Description);
  EXPECT_EQ(info.ChannelSet, written.ChannelSet);
  EXPECT_EQ(info.ScreenID, 9);

  // Exactly one block long: false, even though the bytes form a valid block.
  WriteFile(folder_ / "bare.scr", ReadFile(folder_ / "old.scr").substr(4096));
  TScreenFileInfo untouched;
  // A failed read must leave the caller's record as it was, and this text would show a change.
  // Allowing the database doesn't help either file: one holds none, the other doesn't exist.
  untouched.Description = _T("kept");
  EXPECT_FALSE(ReadScreenFileInfo(untouched, SuitePath(folder_ / "bare.scr"), false));
  EXPECT_EQ(untouched.Description, CString(_T("kept")));
  EXPECT_FALSE(ReadScreenFileInfo(untouched, SuitePath(folder_ / "missing.scr"), false));
}

TEST_F(FileInfoReaders, WrongTagReadsTheDatabaseAndAppendsOneBlock) {
  const fs::path file = folder_ / "a.fvr";
  const CString path = MakeDatabase("Presets.emp", file,
      {_T("INSERT INTO PresetInfo (Description, OpenSession) VALUES ('Calm', TRUE)")});
  // A block of the right size with a channel set's tag.
  std::string bytes = ReadFile(file) + std::string(1572, '\0');
  // The first four bytes of the block are its tag, and the rest stays zero. The size is right for
  // a favourite, so only the tag can give the block away.
  bytes[bytes.size() - 1572] = 0x02;
  bytes[bytes.size() - 1571] = static_cast<char>(0xB0);
  bytes[bytes.size() - 1570] = 0x19;
  bytes[bytes.size() - 1569] = static_cast<char>(0xB9);
  WriteFile(file, bytes);
  // Measured with the wrong block already in place, since the reader adds its own after it and
  // doesn't overwrite it: a database of N bytes ends up as N + 3144.
  const auto size = fs::file_size(file);

  TFavouriteFileInfo info;
  // Limited to the block, the reader fails and must not write, hence the unchanged size.
  EXPECT_FALSE(ReadFavouriteFileInfo(info, path, true));
  EXPECT_EQ(fs::file_size(file), size);
  ASSERT_TRUE(ReadFavouriteFileInfo(info, path, false));
  EXPECT_EQ(info.Description, CString(_T("Calm")));
  EXPECT_EQ(info.OpenSession, 1);
  EXPECT_EQ(fs::file_size(file), size + 1572);
  // The new block is now the last one, so the wrong block before it no longer counts.
  EXPECT_EQ(CheckFavouriteTrailer(path), trailerCurrent);
  EXPECT_EQ(MenderRuns(), "");
}

TEST_F(FileInfoReaders, LockedContentAndFavouriteSummaries) {
  const fs::path presets = DataRoot() / "Presets";
  const CString open = MakeDatabase("Presets.emp", presets / "open.fvr",
      {_T("INSERT INTO PresetInfo (PresetID, Description) VALUES (1, 'Open one')")});
  const CString locked = MakeDatabase("Presets.emp", presets / "locked.fvr",
      {_T("INSERT INTO PresetInfo (PresetID, Description, OpenSession) VALUES (7, 'Locked one', TRUE)")});
  // Three ways to get a yes without a question: no such file, identifier 1, or a last argument of
  // false, even for a locked file.
  EXPECT_TRUE(ConfirmReplaceLockedFile(contentFavourite, SuitePath(presets / "none.fvr"), _T("none"), true));
  EXPECT_TRUE(ConfirmReplaceLockedFile(contentFavourite, open, _T("open"), true));
  EXPECT_TRUE(ConfirmReplaceLockedFile(contentFavourite, locked, _T("locked"), false));
  {
    // The inner scope ends this log before the one answering Yes is set up.
    MessageLog no(IDNO);
    EXPECT_FALSE(ConfirmReplaceLockedFile(contentFavourite, locked, _T("locked"), true));
    ASSERT_EQ(no.texts.size(), 1u);
    EXPECT_GE(no.texts[0].Find(_T("locked")), 0);
    // No is the default button, so pressing Enter by reflex doesn't replace a locked file.
    EXPECT_EQ(no.types[0], static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
  }
  MessageLog yes(IDYES);
  EXPECT_TRUE(ConfirmReplaceLockedFile(contentFavourite, locked, _T("locked"), true));

  CString description = _T("old");
  int openSession = 0;
  // The bare name is looked up in the Presets folder of the data root.
  ASSERT_TRUE(ReadFavouriteSummary(description, openSession, _T("locked.fvr"), nullptr, true));
  EXPECT_EQ(description, CString(_T("Locked one")));
  EXPECT_EQ(openSession, 1);
  EXPECT_FALSE(ReadFavouriteSummary(description, openSession, _T("gone.fvr"), nullptr, false));
  // Unlike the screen reader above, a failed summary empties the description, so no text of an
  // earlier file stays on show.
  EXPECT_TRUE(description.IsEmpty());
  // The log already holds the replace question; without clearing, the count below would include
  // it.
  yes.texts.clear();
  EXPECT_FALSE(ReadFavouriteSummary(description, openSession, _T("gone.fvr"), nullptr, true));
  ASSERT_EQ(yes.texts.size(), 1u);
  EXPECT_EQ(yes.texts[0], LoadLangString(1044) + _T("gone.fvr"));
}

// The identifier of each kind's information row and where it goes: the
// last block of the file, the lists (which read only that block) and the
// question before a locked file is replaced (identifier 1 is unlocked).
struct IdentifierKind {
  int content;
  const char* templateName;
  const char* file;     // in the data root
  const TCHAR* insert;  // %d: the identifier
  size_t blockSize;
};

// Each block size must match what the program writes for that kind, as StoredIdentifier counts
// back from the end of the file by it. Each insert takes exactly one number.
const IdentifierKind kIdentifierKinds[] = {
    {contentChannelSet, "ChannelSets.emp", "Channels/identified.chs",
     _T("INSERT INTO SetInfo (SetID, Description) VALUES (%d, 'x')"), 1580},
    {contentFavourite, "Presets.emp", "Presets/identified.fvr",
     _T("INSERT INTO PresetInfo (PresetID, Description) VALUES (%d, 'x')"), 1572},
    {contentScreen, "Screens.emp", "Screens/Alpha/identified.scr",
     _T("INSERT INTO ScreenInfo (ScreenID, Description, ChannelSet) VALUES (%d, 'x', 'Alpha.chs')"), 2084},
    {contentScript, "Protocols.emp", "Scripts/identified.prt",
     _T("INSERT INTO Protocol (ProtocolID, Description) VALUES (%d, 'x')"), 2088},
};

// The identifier a list shows: the one of the file's block alone.
int ListedIdentifier(int content, const CString& path) {
  // The answer -1 stands for a failed read. It is none of the identifiers tested, so a missing
  // block can't pass for a match.
  switch (content) {
    case contentChannelSet: {
      TChannelSetFileInfo info;
      return ReadChannelSetFileInfo(info, path, true) ? info.SetID : -1;
    }
    case contentFavourite: {
      TFavouriteFileInfo info;
      return ReadFavouriteFileInfo(info, path, true) ? info.PresetID : -1;
    }
    case contentScreen: {
      TScreenFileInfo info;
      return ReadScreenFileInfo(info, path, true) ? info.ScreenID : -1;
    }
    case contentScript: {
      TScriptFileInfo info;
      return ReadScriptFileInfo(info, path, true) ? info.ProtocolID : -1;
    }
  }
  return -1;
}

int32_t StoredIdentifier(const std::string& bytes, size_t blockSize) {
  // The identifier starts 12 bytes into the block; the file must be at least one block long.
  const size_t at = bytes.size() - blockSize + 12;
  uint32_t value = 0;
  // Lowest byte first in the file, so the loop runs from the highest: 70000 is stored as 70 11 01
  // 00 and builds up to 0x00011170. The cast to unsigned char keeps a byte such as 0x80 from
  // spreading its sign over the upper bits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int32_t>(value);
}

TEST_F(FileInfoReaders, IdentifiersAroundTheSixteenBitEdgesReachTrailerListAndLockWhole) {
  // Cut to 16 bits, 32768 would turn negative, 65536 would become 0 and 65537 would become 1,
  // which passes for unlocked.
  const int identifiers[] = {1, 32767, 32768, 65535, 65536, 65537, 70000, 2147483647};
  for (const IdentifierKind& kind : kIdentifierKinds) {
    for (const int id : identifiers) {
      SCOPED_TRACE(testing::Message() << kind.templateName << " " << id);
      const fs::path file = DataRoot() / kind.file;
      CString insert;
      insert.Format(kind.insert, id);
      const CString path = MakeDatabase(kind.templateName, file, {insert.GetString()});
      MessageLog no(IDNO);
      // Read from the database, which stamps the file on the way.
      EXPECT_EQ(ConfirmReplaceLockedFile(kind.content, path, _T("identified"), true), id == 1);
      // The log is new in every round, so the count is that of this identifier alone.
      EXPECT_EQ(no.texts.size(), id == 1 ? 0u : 1u);
      EXPECT_EQ(StoredIdentifier(ReadFile(file), kind.blockSize), id);
      EXPECT_EQ(ListedIdentifier(kind.content, path), id);
    }
  }
}

}  // namespace
