// The bookmarks file and the play-list text on small files the tests write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "media/VideoBookmarks.h"

namespace {

// Writes and reads bookmarks in one JSON file inside a temporary folder, and compares the raw text
// where the layout or foreign members matter. Text and Put go round the bookmark functions, so a
// test can plant a hand-made file or see just what a write left behind, while Read and Write call
// those functions with the fixture's path. The last two tests work in memory on the conversion of
// positions and on the play-list text.
class VideoBookmarksTest : public ::testing::Test {
 protected:
  // Binary mode keeps line ends as they were written. A missing file gives an empty string.
  std::string Text() const {
    std::ifstream in(dir.path() / "video_bookmarks.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the whole file. The stream is a temporary, so it is closed, and the text on disk,
  // when the statement ends.
  void Put(const std::string& text) const {
    std::ofstream(dir.path() / "video_bookmarks.json", std::ios::binary) << text;
  }
  bool Read(const VideoBookmarkKey& key, VideoBookmark& out) const { return ReadVideoBookmark(path, key, out); }
  bool Write(const VideoBookmarkKey& key, const char16_t* id, float position,
             PositionUnit unit = PositionUnit::kSeconds) const {
    return WriteVideoBookmark(path, key, VideoBookmark{id, position, unit});
  }

  TempDir dir;
  // Built from dir, so it has to be declared after it.
  CString path{dir.File("video_bookmarks.json")};
  VideoBookmarkKey key{u"Session.chs", u"Main.scr", 3};
};

TEST_F(VideoBookmarksTest, FirstWriteLaysOutTheMembersInOrderAndASecondChangesThemInPlace) {
  ASSERT_TRUE(Write(key, u"a1", 12.5f));
  // The whole file is compared, so the indent of four spaces and the missing line break at the end
  // count too. 12.5 has an exact float value and prints without extra digits.
  EXPECT_EQ(Text(),
            "{\n    \"bookmarks\": [\n        {\n            \"channel_set\": \"Session.chs\",\n"
            "            \"screen\": \"Main.scr\",\n            \"id_instrument\": 3,\n"
            "            \"id_media\": \"a1\",\n            \"position\": 12.5,\n"
            "            \"position_unit\": \"s\"\n        }\n    ]\n}");
  ASSERT_TRUE(Write(key, u"b2", 7000.0f, PositionUnit::kMilliseconds));
  const std::string text = Text();
  EXPECT_EQ(text.find("a1"), std::string::npos);
  // The first and the last place found are the same only if the member occurs once, so the second
  // write changed the object and added none.
  EXPECT_EQ(text.find("\"channel_set\""), text.rfind("\"channel_set\"")) << "one bookmark for the key";
  VideoBookmark read;
  ASSERT_TRUE(Read(key, read));
  EXPECT_EQ(read.mediaId, u"b2");
  EXPECT_FLOAT_EQ(read.position, 7000.0f);
  EXPECT_EQ(read.unit, PositionUnit::kMilliseconds);
}

TEST_F(VideoBookmarksTest, KeysMatchNamesWithoutCaseAndIdsAndChannelSetsExactly) {
  ASSERT_TRUE(Write(key, u"first", 1));
  ASSERT_TRUE(Write({u"Session.chs", u"Main.scr", 4}, u"other instrument", 2));
  ASSERT_TRUE(Write({u"Other.chs", u"Main.scr", 3}, u"other set", 3));
  // Each case spells a name in other letter case than was written, in the channel set as well as
  // the screen; the instrument number tells the first two bookmarks apart.
  struct Case {
    VideoBookmarkKey key;
    const char16_t* id;
  } cases[] = {
      {{u"SESSION.CHS", u"main.SCR", 3}, u"first"},
      {{u"session.chs", u"Main.scr", 4}, u"other instrument"},
      {{u"other.chs", u"MAIN.scr", 3}, u"other set"},
  };
  for (const Case& c : cases) {
    VideoBookmark read;
    ASSERT_TRUE(Read(c.key, read)) << c.key.controlId;
    EXPECT_EQ(read.mediaId, c.id);
  }
  VideoBookmark none;
  // Instrument 5 was never written, and no near match is given in its place.
  EXPECT_FALSE(Read({u"Session.chs", u"Main.scr", 5}, none));
}

TEST_F(VideoBookmarksTest, HandWrittenObjectsKeepForeignMembersAndOneWithoutScreenIsSkipped) {
  // The object without a screen comes first and agrees in its other key members, so the reader has
  // to pass over it to reach "old".
  Put(R"({"version":2,"bookmarks":[{"channel_set":"Session.chs","id_instrument":3,"id_media":"x","position":9},)"
      R"({"channel_set":"Session.chs","screen":"Main.scr","id_instrument":3,"id_media":"old","position":30,"note":"mine"}]})");
  VideoBookmark read;
  ASSERT_TRUE(Read(key, read));
  EXPECT_EQ(read.mediaId, u"old");
  EXPECT_EQ(read.position, 30.0f) << "an integer position reads as a number";
  EXPECT_EQ(read.unit, PositionUnit::kUnknown);

  ASSERT_TRUE(Write(key, u"new", 4));
  const std::string text = Text();
  // The planted text has no space after the colon; the write lays the whole file out anew, foreign
  // members included.
  EXPECT_NE(text.find("\"version\": 2"), std::string::npos);
  EXPECT_NE(text.find("\"note\": \"mine\""), std::string::npos);
  EXPECT_NE(text.find("\"id_media\": \"x\""), std::string::npos) << "the object without a screen stays";
  ASSERT_TRUE(Read(key, read));
  EXPECT_EQ(read.mediaId, u"new");

  // The same key with the object lacking "screen" only: the write appends.
  Put(R"({"bookmarks":[{"channel_set":"Session.chs","id_instrument":3,"id_media":"x","position":9}]})");
  EXPECT_FALSE(Read(key, read));
  ASSERT_TRUE(Write(key, u"appended", 5));
  EXPECT_LT(Text().find("\"x\""), Text().find("\"appended\""));
}

TEST_F(VideoBookmarksTest, AnUnreadableFileIsKeptAsideBeforeANewOneIsWritten) {
  Put("{\"bookmarks\": [ not json");
  VideoBookmark read;
  EXPECT_FALSE(Read(key, read));
  ASSERT_TRUE(Write(key, u"fresh", 2));
  std::ifstream aside(dir.path() / "video_bookmarks.json.unreadable", std::ios::binary);
  std::stringstream kept;
  kept << aside.rdbuf();
  // The broken text is kept byte for byte.
  EXPECT_EQ(kept.str(), "{\"bookmarks\": [ not json");
  ASSERT_TRUE(Read(key, read));
  EXPECT_EQ(read.mediaId, u"fresh");
  // A second unreadable file does not replace the first one kept aside.
  Put("[]");
  // "[]" is valid JSON but no object with bookmarks, and it counts as unreadable too. The first
  // name is taken, so this copy gets a 1 at its end.
  ASSERT_TRUE(Write(key, u"again", 2));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "video_bookmarks.json.unreadable1"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "video_bookmarks.json.tmp"));
}

TEST_F(VideoBookmarksTest, AFolderThatCannotBeWrittenLeavesNoFileAndReportsIt) {
  const CString missing(dir.File("no-such-client/video_bookmarks.json"));
  EXPECT_FALSE(WriteVideoBookmark(missing, key, VideoBookmark{u"a", 1, PositionUnit::kSeconds}));
  // The write does not create the missing folder either.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no-such-client"));
}

TEST(VideoBookmarkUnits, APositionIsConvertedOnlyBetweenKnownUnits) {
  // Seconds become milliseconds by a factor of 1000, so 30 gives 30000. With an unknown stored
  // unit the number passes through as it is: 30 stays 30.
  struct Case {
    float position;
    PositionUnit stored, wanted;
    float expected;
  } cases[] = {
      {30, PositionUnit::kSeconds, PositionUnit::kMilliseconds, 30000},
      {30000, PositionUnit::kMilliseconds, PositionUnit::kSeconds, 30},
      {30, PositionUnit::kSeconds, PositionUnit::kSeconds, 30},
      {30, PositionUnit::kUnknown, PositionUnit::kMilliseconds, 30},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(PositionInUnit(VideoBookmark{u"a", c.position, c.stored}, c.wanted), c.expected);
}

TEST(PlaylistText, WritesCompactTextAndReadsOnlyAPlaylistArray) {
  EXPECT_EQ(BuildPlaylistText({}), u"{\"playlist\":[]}");
  EXPECT_EQ(BuildPlaylistText({u"id-1", u"id-2"}), u"{\"playlist\":[\"id-1\",\"id-2\"]}");
  // The order of the ids is kept, "b" before "a". Empty text, a playlist that is no array, another
  // member name, text cut short and a bare array all give an empty list.
  struct Case {
    const char16_t* text;
    std::vector<CString> ids;
  } cases[] = {
      {u"", {}},
      {u"{\"playlist\":[]}", {}},
      {u"{\"playlist\":[\"b\",\"a\"]}", {u"b", u"a"}},
      {u"{\"playlist\":\"a\"}", {}},
      {u"{\"other\":[\"a\"]}", {}},
      {u"{\"playlist\":[\"a\"", {}},
      {u"[\"a\"]", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePlaylistText(c.text), c.ids) << std::u16string(c.text).size();
}

}  // namespace
