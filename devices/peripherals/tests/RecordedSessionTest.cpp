// Recorded sessions on built cards and session files: header checks, the
// channel table, transcription byte for byte, naming, modes, rebuilding, the
// clock request, and damaged cards.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "ChildProcess.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "com/OleDate.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRSession.h"
#include "devices/peripherals/CQZRMasterSessionFile.h"
#include "devices/peripherals/CQZRSessionDirectory.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "win32/FileApi.h"
#include "win32/Utf.h"

namespace {

// Turns the outcome of a call into a number that a test can compare: the code carried by a
// CQZRAPI_Exception, or 0 when the call returns normally. Exceptions of other types pass through
// and fail the test, so a caller that discards the result still notices them.
template <class F>
uint32_t CodeOf(F&& call) {
  try {
    call();
  } catch (const CQZRAPI_Exception& e) {
    return e.m_eErrorCode;
  }
  return 0;
}

using testsupport::At;

// The type argument fixes how many bytes are overwritten, so callers name it wherever a plain
// literal would give the wrong width. The vector is not grown: offset plus the size of T must lie
// inside it. Copying bytes also allows fields at odd offsets.
template <class T>
void Poke(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The result counts days, with the time of day as the fraction, so tests can add parts of a day to
// it directly.
DATE Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  com::DateFields f;
  f.year = y, f.month = mo, f.day = d, f.hour = h, f.minute = mi, f.second = s;
  DATE date = 0;
  com::DateFromFields(f, date);
  return date;
}

class RecordedSessionTest : public ::testing::Test {
 protected:
  // Reports a failed write with EXPECT, because the ASSERT macros cannot be used in a function
  // that returns a value. The returned UTF-16 path is the form the session classes take.
  std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(sim::WriteFileBytes((dir.path() / name).string(), bytes));
    return dir.File(name);
  }
  // The name is fixed, so a test works with one built card at a time, and tests that count or
  // resize files can refer to card.msf by name.
  std::u16string Card(const std::vector<sim::RecordedSession>& sessions) {
    return Write("card.msf", sim::MasterSessionFile(sessions));
  }
  // Each call opens the card with a new object, so nothing loaded from an earlier card can
  // influence the result. The write stands outside CodeOf, which keeps its failures apart from the
  // code of Open.
  uint32_t OpenCode(const std::vector<uint8_t>& card) {
    CQZRMasterSessionFile msf;
    const std::u16string path = Write("card.msf", card);
    return CodeOf([&] { msf.Open(path.c_str()); });
  }

  // googletest builds a new fixture for each test, so tests do not see each other's files. Objects
  // local to a test body are destroyed before this directory.
  TempDir dir;
};

TEST_F(RecordedSessionTest, MasterHeaderChecks) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    uint32_t code;
  };
  // Offsets are byte positions in the card's header. The first two changes to offset 188 form a
  // pair: the last header's place is checked when there are sessions and ignored when the count at
  // 180 is 0. Hundredths of 100 is the first value past the range 0 to 99. A year of 0 is
  // accepted, while month 13 is refused.
  const Case cases[] = {
      {"as built", [](auto&) {}, 0},
      {"no sessions, last header past the end", [](auto& b) { Poke<uint32_t>(b, 180, 0), Poke<uint32_t>(b, 188, 1u << 30); }, 0},
      {"one session, last header past the end", [](auto& b) { Poke<uint32_t>(b, 188, 1u << 30); }, QZRAPI_E_MSF_CORRUPT},
      {"hundredths 100", [](auto& b) { b[155] = 100; }, QZRAPI_E_MSF_CORRUPT},
      {"year 0", [](auto& b) { Poke<uint16_t>(b, 148, 0); }, 0},
      {"month 13", [](auto& b) { b[150] = 13; }, QZRAPI_E_MSF_CORRUPT},
      {"update mode 3", [](auto& b) { Poke<int32_t>(b, 156, 3); }, QZRAPI_E_MSF_CORRUPT},
      {"major version 1", [](auto& b) { b[15] = 1; }, QZRAPI_E_MSF_CORRUPT},
      {"session area past the last sector", [](auto& b) { Poke<uint32_t>(b, 172, 1u << 30); }, QZRAPI_E_MSF_CORRUPT},
      {"more sessions than sectors", [](auto& b) { Poke<uint32_t>(b, 180, 1u << 30); }, QZRAPI_E_MSF_CORRUPT},
  };
  for (const Case& c : cases) {
    // The card is built anew for each case, so one change never carries over into the next.
    std::vector<uint8_t> card = sim::MasterSessionFile({sim::TypicalSession(16)});
    c.change(card);
    EXPECT_EQ(OpenCode(card), c.code) << c.what;
  }
}

TEST_F(RecordedSessionTest, LegacyHeaderIsConverted) {
  // Four whole sectors and 100 bytes more make 2148 bytes. The partial sector counts as a fifth,
  // which is where the 5 expected in dwLastSectorOffset comes from.
  std::vector<uint8_t> card(4 * 512 + 100, 0);
  // The text is exactly 20 characters, so its terminating null is not copied.
  std::memcpy(card.data(), "Hello Rok,I'm there!", 20);
  Poke<uint16_t>(card, 30, 1);
  const uint8_t stamp[] = {9, 5, 13, 15, 6, 11};  // second .. year - 2000
  std::memcpy(card.data() + 32, stamp, sizeof stamp);
  const std::u16string path = Write("old.msf", card);
  CQZRMasterSessionFile msf;
  msf.Open(path.c_str());
  T_MSFH2 header;
  msf.GetMSFH(&header);
  // The length is given because these eight characters contain no terminator.
  EXPECT_EQ(std::string(header.sHID.szStringIdentifier, 8), "Hello Ro");
  EXPECT_EQ(header.sHID.sFormatVersion.byMajor, 1);
  EXPECT_STREQ(header.szToolName, "CFTOOL");
  // The stamp is stored from the smallest unit up: its last byte, 11, becomes 2011, the byte
  // before it is month 6, and the first is second 9.
  EXPECT_EQ(header.sFormatDateTime.date.woYear, 2011);
  EXPECT_EQ(header.sFormatDateTime.date.byMonth, 6);
  EXPECT_EQ(header.sFormatDateTime.time.bySec, 9);
  EXPECT_EQ(header.dwLastSectorOffset, 5u);
  EXPECT_EQ(msf.GetSessionCount(), 0);
}

TEST_F(RecordedSessionTest, ChannelTableFromTuples) {
  const std::u16string path = Write("one.ssf", sim::SessionBytes(sim::TypicalSession(10), 0));
  CQZRSession session;
  session.Open(path.c_str());
  // The question mark belongs to the serial and is kept here; it is replaced when a file name is
  // made from the serial.
  EXPECT_EQ(session.GetSerialString(), "AB12-34?");
  EXPECT_EQ(session.GetEncoderChannelCount(), 4);
  EXPECT_EQ(session.GetRecordedChannelCount(), 3);
  EXPECT_EQ(session.GetPhysicalEntryCount(), 2);
  EXPECT_EQ(session.GetSensorID(0), 7);
  EXPECT_EQ(session.GetSensorID(2), 9);
  EXPECT_EQ(session.GetSensorID(1), 1);
  EXPECT_EQ(session.GetSensorConnected(2), 1);
  EXPECT_EQ(session.GetSensorConnected(3), 0);
  // The stream runs at 256 ticks a second and this channel has a sample every second tick, which
  // gives 128.
  EXPECT_FLOAT_EQ(session.GetChannelRate(2), 128.0f);
  // The index -1 marks a recorded channel without a physical channel: three channels are recorded,
  // but there are two physical entries.
  EXPECT_EQ(session.GetChannelPhysicalIndex(2), -1);
  // Sensor queries go by encoder channel, 0 to 3 here, so 4 is the first index out of range.
  EXPECT_EQ(CodeOf([&] { session.GetSensorID(4); }), QZRAPI_E_INDEX);
  // The sector number is widened before the multiplication, as a 32-bit product would wrap for
  // data starting at 4 GiB or later. The 8 is the marker in front of the samples. The length
  // checked next follows from whole sectors and not from the 10 ticks built: 504 bytes at 4 a tick
  // are 126 ticks, about 0.49 seconds.
  EXPECT_EQ(session.GetDataStart(), uint64_t{session.GetHeader().dwStartAddrOffset} * 512 + 8);
  // One sector of stream, less the marker, at 4 bytes a tick and 256 ticks a second.
  EXPECT_FLOAT_EQ(session.GetLength(), (512.0f - 8) / 4 / 256);
}

// A session closes the file it opened once; closing one that holds no file
// is refused, while what it loaded stays readable.
TEST_F(RecordedSessionTest, ClosingASessionWithoutAFileIsRefused) {
  CQZRSession session;
  EXPECT_EQ(CodeOf([&] { session.Close(); }), QZRAPI_E_INTERNAL);
  session.Open(Write("c.ssf", sim::SessionBytes(sim::TypicalSession(4), 0)).c_str());
  EXPECT_EQ(CodeOf([&] { session.Close(); }), 0u);
  EXPECT_EQ(CodeOf([&] { session.Close(); }), QZRAPI_E_INTERNAL);
  EXPECT_EQ(session.GetRecordedChannelCount(), 3);
}

// The sensor status tuple is looked up only when it is asked for: a session
// without one opens with its channel table, and only the question fails.
TEST_F(RecordedSessionTest, SessionWithoutSensorStatusOpens) {
  std::vector<uint8_t> bytes = sim::SessionBytes(sim::TypicalSession(10), 0);
  // Tuples start right after the 38-byte header. Each begins with a 16-bit id and a 16-bit size
  // that includes these four bytes, so adding the size leads to the next tuple. The walk has no
  // end check and relies on the status tuple being there.
  size_t at = 38;
  while (At<uint16_t>(bytes, at) != QZR_TID_WO_G_CHANNELSTATUS) at += At<uint16_t>(bytes, at + 2);
  // Changing the id alone hides the tuple but keeps its size, so a reader can still step over it
  // to the tuples behind.
  Poke<uint16_t>(bytes, at, 4000);  // a key no reader knows
  const std::u16string path = Write("nostatus.ssf", bytes);
  CQZRSession session;
  ASSERT_EQ(CodeOf([&] { session.Open(path.c_str()); }), 0u);
  EXPECT_EQ(session.GetSerialString(), "AB12-34?");
  EXPECT_EQ(session.GetRecordedChannelCount(), 3);
  EXPECT_EQ(session.GetSensorID(2), 9);
  EXPECT_EQ(CodeOf([&] { session.GetSensorStatus(); }), QZRAPI_E_DATA_NOT_AVAILABLE);
}

// Counts and the data offset are read in the width the tuple carries, and
// the sample types 10 to 15 take a physical channel.
TEST_F(RecordedSessionTest, WidthsAndSampleTypes) {
  // The counts are stored in 4, 1 and 2 bytes on purpose, whatever width the id's name suggests.
  // The data offset 0x10008 needs more than 16 bits: cut to a word it would read as 8. The third
  // field of a table entry divides the tick rate, so channel 1 runs at 100 / 4 = 25.
  sim::RecordedSession s;
  s.tuples.AddText(QZR_TID_SZ_G_ENCSERIAL, "S1")
      .Add<uint32_t>(QZR_TID_WO_G_CHANCOUNT, 2)
      .Add<uint8_t>(QZR_TID_WO_G_ENCCHANCOUNT, 3)
      .Add<uint16_t>(QZR_TID_WO_G_CHANNELSTATUS, 1)
      .Add<float>(QZR_TID_FL_G_TICKRATE, 100.0f)
      .Add<uint8_t>(QZR_TID_BY_G_ENCTYPE, 9)
      .Add<uint8_t>(QZR_TID_BY_G_PROTTYPE, 2)
      .Add<uint32_t>(QZR_TID_WO_G_DATA_OFFSET, 0x10008)
      .Add<uint16_t>(QZR_TID_WO_CH_CITPOS, 0)
      .Add<uint16_t>(QZR_TID_WO_CH_CITPOS, 1)
      .Add(QZR_TID_ST_CIT_ENTRY, T_CIT_Entry{15, 4, 1, 0})
      .Add(QZR_TID_ST_CIT_ENTRY, T_CIT_Entry{10, 1, 4, 0})
      .Add<uint16_t>(QZR_TID_WO_CH_PHYSCHAN, 2)
      .Add<uint16_t>(QZR_TID_WO_CH_PHYSCHAN, 1);
  s.stream.assign(600, 0);
  CQZRSession session;
  session.Open(Write("w.ssf", sim::SessionBytes(s, 0)).c_str());
  EXPECT_EQ(session.GetRecordedChannelCount(), 2);
  EXPECT_EQ(session.GetEncoderChannelCount(), 3);
  EXPECT_EQ(session.GetDataStart(), uint64_t{session.GetHeader().dwStartAddrOffset} * 512 + 0x10008);
  // Physical channel tuples are matched to the channels in order: the first carries 2 and goes to
  // channel 0, the second carries 1 and goes to channel 1.
  EXPECT_EQ(session.GetChannelPhysicalIndex(0), 2);
  EXPECT_EQ(session.GetChannelPhysicalIndex(1), 1);
  EXPECT_FLOAT_EQ(session.GetChannelRate(1), 25.0f);
}

TEST_F(RecordedSessionTest, TupleWalks) {
  CQZRSession session;
  session.Open(Write("t.ssf", sim::SessionBytes(sim::TypicalSession(4), 0)).c_str());
  // The session has three of these tuples. Occurrences count from 0, so 2 is the last and 3 gives
  // null. The comparisons are of addresses: the different ways of searching must arrive at the
  // same tuple, not merely at an equal one.
  const T_TupleHead* first = session.FindTuple(QZR_TID_WO_CH_CITPOS);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(session.NextTuple(first, QZR_TID_WO_CH_CITPOS), session.FindTupleOccurrence(QZR_TID_WO_CH_CITPOS, 1));
  EXPECT_EQ(session.FindLastTuple(QZR_TID_WO_CH_CITPOS), session.FindTupleOccurrence(QZR_TID_WO_CH_CITPOS, 2));
  EXPECT_EQ(session.FindTupleOccurrence(QZR_TID_WO_CH_CITPOS, 3), nullptr);
  // Id 0 matches any tuple, so a search for it begins at the very first and FindLastTuple(0)
  // yields the last of the block.
  EXPECT_EQ(session.FindTuple(0), session.GetTupleAt(0));
  // EXPECT_EQ takes its arguments by reference, and a reference cannot be bound to a packed field,
  // hence the copy.
  const uint16_t lastId = session.FindLastTuple(0)->woID;  // packed: read, never bound
  EXPECT_EQ(lastId, QZR_TID_BY_CH_SENSID);
  EXPECT_EQ(session.NextTuple(session.FindLastTuple(0), 0), nullptr);
  EXPECT_EQ(session.FindTuple(4150), nullptr);
}

TEST_F(RecordedSessionTest, TranscribedFileByteForByte) {
  // 126 ticks at 4 bytes each plus the 8-byte marker are 512 bytes, so the stream has no padding
  // that could hide an error in the copied length.
  const sim::RecordedSession recorded = sim::TypicalSession(126, {3, 40, 97});  // one sector exactly
  const std::u16string card = Card({recorded});
  CQZRMasterSessionFile msf;
  msf.Open(card.c_str());
  const std::u16string out = dir.File("out.ssf");
  msf.TranscribeSession(out.c_str(), QZRAPI_TSM_NORMAL);

  const std::vector<uint8_t> bytes = testsupport::FileBytes(dir.path() / "out.ssf");
  const T_SSH2 original = sim::SessionHeader(recorded, 1);
  // The difference of the two offsets does not depend on where the session lies on the card, so it
  // also holds for the transcript, where the stream starts at sector 9.
  const uint32_t streamSectors = original.dwStopAddrOffset - original.dwStartAddrOffset;
  // 4096 bytes of tuple buffer and the 38-byte header make 9 sectors.
  ASSERT_EQ(bytes.size(), size_t{9 + streamSectors} * 512);
  // The transcript's sector offsets count from its own start: 9 sectors of header and tuples, the
  // stream from sector 9, and its end one sector later at 10.
  EXPECT_EQ(At<uint32_t>(bytes, 16), 9u);
  EXPECT_EQ(At<uint32_t>(bytes, 20), 9u);
  EXPECT_EQ(At<uint32_t>(bytes, 24), 9 + streamSectors);
  EXPECT_EQ(At<uint16_t>(bytes, 36), 0xBEEF);
  // The recorded tuples unchanged, then the added ones in order.
  const auto& tuples = recorded.tuples.Bytes();
  ASSERT_TRUE(std::equal(tuples.begin(), tuples.end(), bytes.begin() + 38));
  size_t at = 38 + tuples.size();
  // Checks the id at the cursor, moves the cursor past the whole tuple and returns where its data
  // begins, behind the 4-byte head. The calls below must therefore stay in file order, and that
  // order is itself part of the check.
  const auto next = [&](uint16_t id) {
    EXPECT_EQ(At<uint16_t>(bytes, at), id);
    const size_t data = at + 4;
    at += At<uint16_t>(bytes, at + 2);
    return data;
  };
  // One 4158 tuple is added per event, followed by their number in 4159 and the session's ticks in
  // 4125.
  for (uint32_t tick : {3u, 40u, 97u}) EXPECT_EQ(At<uint32_t>(bytes, next(4158)), tick);
  EXPECT_EQ(At<uint32_t>(bytes, next(4159)), 3u);
  EXPECT_EQ(At<uint32_t>(bytes, next(4125)), 126u);
  const T_DATETIME stamp = At<T_DATETIME>(bytes, next(4101));
  // The stamp is not a fixed value, so the test sets just a lower limit for the year.
  EXPECT_GE(stamp.date.woYear, 2024);
  const size_t copyright = next(4097);
  EXPECT_EQ(At<char16_t>(bytes, copyright), u'C');
  EXPECT_EQ(At<uint32_t>(bytes, 28), recorded.tuples.Count() + 7);
  // The cursor now stands behind the last tuple, so taking off the 38-byte header leaves the size
  // of the tuple area. The rest of the buffer up to sector 9 must be zero.
  EXPECT_EQ(At<uint32_t>(bytes, 32), at - 38);
  EXPECT_TRUE(std::all_of(bytes.begin() + at, bytes.begin() + 9 * 512, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::equal(recorded.stream.begin(), recorded.stream.end(), bytes.begin() + 9 * 512));

  // The transcript opens as a session of its own.
  CQZRSession again;
  again.Open(out.c_str());
  EXPECT_EQ(again.GetSessionTicks(), 126u);
}

// The event scan runs on across the 1 MiB chunks of the copy: events on
// both sides of a chunk's end are all found, with their ticks.
TEST_F(RecordedSessionTest, EventsAcrossCopyChunks) {
  // 8 bytes every 2 ticks after the 8-byte marker: tick 262142 starts at
  // byte 1 MiB.
  const std::vector<uint32_t> events = {0, 262141, 262142, 262143, 299999};
  // Tick 262142 is in pair 131071, and 131071 * 8 + 8 is 1048576, the first byte of the second
  // chunk. Tick 262141 lies in the last pair of the first chunk, and 262143 shares the pair of
  // 262142. Ticks 0 and 299999 are the first and the last of the session.
  const std::u16string card = Card({sim::TypicalSession(300000, events)});
  CQZRMasterSessionFile msf;
  msf.Open(card.c_str());
  const std::u16string out = dir.File("long.ssf");
  msf.TranscribeSession(out.c_str(), QZRAPI_TSM_NORMAL);
  CQZRSession copy;
  copy.Open(out.c_str());
  std::vector<uint32_t> found;
  // The found ticks are gathered in file order and compared as a list, so an event that is
  // missing, doubled or out of order at the chunk's end shows up.
  for (const T_TupleHead* t = copy.FindTuple(4158); t; t = copy.NextTuple(t, 4158))
    found.push_back(At<uint32_t>({CQZRSession::TupleData(t), CQZRSession::TupleData(t) + 4}, 0));
  EXPECT_EQ(found, events);
}

TEST_F(RecordedSessionTest, TranscriptsAreNamedAndModesKept) {
  const std::u16string card = Card({sim::TypicalSession(8), sim::TypicalSession(8)});
  std::filesystem::create_directory(dir.path() / "out");
  // The name is appended directly to the prefix, so the prefix has to bring its own separator.
  const std::u16string prefix = dir.File("out") + u"\\";
  CQZRMasterSessionFile msf;
  msf.Open(card.c_str());
  // The name is the start time, 2011-06-15 13:05:09, run together as digits, then the serial. The
  // question mark of AB12-34? becomes a space, since Windows does not allow it in file names.
  EXPECT_EQ(CQZRMasterSessionFile::TranscriptName(prefix, *msf.GetSession(0)), prefix + u"20110615130509AB12-34 .ssf");
  const std::u16string target = dir.File("copy.ssf");
  // These calls build on each other. The first creates the file, which makes the second fail in
  // normal mode and gives the third something to replace. Mode 3 is refused as unknown.
  EXPECT_EQ(CodeOf([&] { msf.TranscribeSession(target.c_str(), QZRAPI_TSM_NORMAL); }), 0u);
  EXPECT_EQ(CodeOf([&] { msf.TranscribeSession(target.c_str(), QZRAPI_TSM_NORMAL); }), QZRAPI_E_FILE_SYSTEM);
  EXPECT_EQ(CodeOf([&] { msf.TranscribeSession(target.c_str(), QZRAPI_TSM_OVERWRITE); }), 0u);
  EXPECT_EQ(CodeOf([&] { msf.TranscribeSession(target.c_str(), 3); }), QZRAPI_E_MODE);
  // Both sessions carry one name: in skip mode the second is skipped.
  EXPECT_EQ(CodeOf([&] { msf.TranscribeSessions(prefix.c_str(), QZRAPI_TSM_SKIP); }), 0u);
  // The skip run has already left a file of this name, so normal mode now meets an existing
  // target. The folder still holds one file after both runs.
  EXPECT_EQ(CodeOf([&] { msf.TranscribeSessions(prefix.c_str(), QZRAPI_TSM_NORMAL); }), QZRAPI_E_FILE_SYSTEM);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "out"), {}), 1);
}

// A transcription that fails half way leaves neither a partial file nor a
// truncated earlier copy.
TEST_F(RecordedSessionTest, FailedTranscriptionLeavesNoPartialFile) {
  std::vector<uint8_t> bytes = sim::MasterSessionFile({sim::TypicalSession(400)}, 0);
  const std::u16string card = Write("card.msf", bytes);
  CQZRMasterSessionFile msf;
  msf.Open(card.c_str());
  const std::u16string target = dir.File("keep.ssf");
  Write("keep.ssf", {1, 2, 3});
  // The card is shortened after Open because Open itself refuses a stream that reaches past the
  // file. In this order the loss is first met while copying.
  std::filesystem::resize_file(dir.path() / "card.msf", bytes.size() - 512);
  EXPECT_EQ(CodeOf([&] { msf.TranscribeSession(target.c_str(), QZRAPI_TSM_OVERWRITE); }), QZRAPI_E_FILE_SYSTEM);
  // The earlier copy must still have its three bytes even though overwriting was allowed.
  EXPECT_EQ(testsupport::FileBytes(dir.path() / "keep.ssf").size(), 3u);
  // Just the card and the earlier copy may be left, so a leftover temporary file would be counted
  // too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(RecordedSessionTest, Rebuild) {
  CQZRMasterSessionFile msf;
  const std::u16string missing = dir.File("missing.msf");
  // A quick rebuild needs an existing card. The unknown mode 2 on the same missing path gives a
  // different error, so the mode is judged before the file is.
  EXPECT_EQ(CodeOf([&] { msf.Format(missing.c_str(), 0, QZRAPI_RBM_QUICK); }), QZRAPI_E_FILE_SYSTEM);
  EXPECT_EQ(CodeOf([&] { msf.Format(missing.c_str(), 0, 2); }), QZRAPI_E_INTERNAL);

  const std::u16string card = Card({sim::TypicalSession(8)});
  msf.Format(card.c_str(), 0, QZRAPI_RBM_QUICK);
  msf.Open(card.c_str());
  EXPECT_EQ(msf.GetSessionCount(), 0);
  T_MSFH2 header;
  msf.GetMSFH(&header);
  EXPECT_STREQ(header.szToolName, "CQZRMSFH::Init()");
  // Sectors are numbered from 0, so the last one is the sector count less one: a file of 2048
  // bytes would give 3.
  EXPECT_EQ(header.dwLastSectorOffset, std::filesystem::file_size(dir.path() / "card.msf") / 512 - 1);

  // A full rebuild takes the room the folder's file system offers.
  ULARGE_INTEGER available{};
  ASSERT_TRUE(GetDiskFreeSpaceEx(dir.File("").c_str(), &available, nullptr, nullptr));
  const std::u16string full = dir.File("full.msf");
  // The file does not exist yet, so a full rebuild creates it. Free space is asked for beforehand,
  // since the new file may use it up, and can change in between, so the size is merely required to
  // exceed half of it.
  msf.Format(full.c_str(), 0, QZRAPI_RBM_FULL);
  const auto size = std::filesystem::file_size(dir.path() / "full.msf");
  EXPECT_GT(size, available.QuadPart / 2);
  msf.Open(full.c_str());
  msf.GetMSFH(&header);
  // A partial sector counts as a whole one. The count is capped at 0xFFFFFFFF before one is taken
  // off, so that a file of 2 TiB or more still gives an offset that fits in 32 bits.
  EXPECT_EQ(header.dwLastSectorOffset, std::min<uint64_t>((size + 511) / 512, 0xFFFFFFFFu) - 1);
}

TEST_F(RecordedSessionTest, ClockRequest) {
  CQZRMasterSessionFile msf;
  const std::u16string card = Card({});
  msf.Open(card.c_str());
  // The mode decides how a value is read, so it is set before the value: a date in absolute mode,
  // a span of days in relative mode.
  msf.SetRTCMode(QZR_RTCUM_ABSOLUTE);
  struct Case {
    DATE value;
    int64_t stored;
  };
  // An absolute time is stored as seconds from the start of 2050. One day later gives 86400 and
  // one day earlier -86400, so the stored number is signed. The last case adds 0.7 of a second to
  // second 1 and still stores 1.
  const Case cases[] = {{Date(2050, 1, 1), 0},
                        {Date(2050, 1, 2), 86400},
                        {Date(2049, 12, 31), -86400},
                        {Date(1990, 3, 4, 5, 6, 7), -1572461633},
                        // Parts of a second are dropped, never rounded up.
                        {Date(2050, 1, 1, 0, 0, 1) + 0.7 / 86400.0, 1}};
  for (const Case& c : cases) {
    msf.SetRTCValue(c.value);
    T_MSFH2 header;
    CQZRMasterSessionFile reread;
    // A second object reads the card while the first still has it open. This shows that
    // SetRTCValue writes to the file at once and does not wait for the card to be closed.
    reread.Open(card.c_str());
    reread.GetMSFH(&header);
    EXPECT_EQ(header.sRTCUpdate.lUpdateDateTime, c.stored);
  }
  msf.SetRTCValue(Date(2050, 1, 2, 12));
  EXPECT_DOUBLE_EQ(msf.GetRTCValue(), Date(2050, 1, 2, 12));
  // The span from 2050 to 2200 is about 4.7 billion seconds, more than the 2147483647 that a
  // signed 32-bit number holds.
  EXPECT_EQ(CodeOf([&] { msf.SetRTCValue(Date(2200, 1, 1)); }), QZRAPI_E_VALUE_RANGE);

  msf.SetRTCMode(QZR_RTCUM_RELATIVE);
  msf.SetRTCValue(1.5);
  EXPECT_DOUBLE_EQ(msf.GetRTCValue(), 1.5);
  // 30000 days are 2592000000 seconds, again past the signed 32-bit limit, although the number of
  // days looks small.
  EXPECT_EQ(CodeOf([&] { msf.SetRTCValue(30000.0); }), QZRAPI_E_VALUE_RANGE);
  msf.SetRTCMode(QZR_RTCUM_NONE);
  // Without a mode the value reads as 0, whatever was set before.
  EXPECT_EQ(msf.GetRTCValue(), 0.0);

  msf.SetRTCSerial(u"AB12345678");
  // The serial is cut to its first eight characters without an error.
  EXPECT_EQ(msf.GetRTCSerial(), u"AB123456");
  msf.SetRTCSerial(u"");
  EXPECT_EQ(msf.GetRTCSerial(), u"");
}

TEST_F(RecordedSessionTest, DeletingSessions) {
  std::filesystem::create_directory(dir.path() / "ssf");
  for (const char* name : {"a.ssf", "b.ssf", "c.ssf"})
    sim::WriteFileBytes((dir.path() / "ssf" / name).string(), sim::SessionBytes(sim::TypicalSession(4), 0));
  sim::WriteFileBytes((dir.path() / "ssf" / "junk.ssf").string(), {1, 2, 3});
  CQZRSessionDirectory folder;
  folder.Open(dir.File("ssf").c_str());
  // The three-byte junk file has the right extension but is not counted as a session.
  ASSERT_EQ(folder.GetSessionCount(), 3);
  // The last session is selected on purpose: once it is deleted, index 2 no longer exists and the
  // selection has to move back to 1.
  folder.SelectSession(2);
  folder.DeleteSession();
  EXPECT_EQ(folder.GetSelectedIndex(), 1);
  EXPECT_EQ(folder.GetSessionCount(), 2);
  folder.DeleteSessions();
  EXPECT_EQ(folder.GetSessionCount(), 0);
  // The junk file is the one left over: deleting all sessions removes what the folder lists as
  // sessions and leaves other files alone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "ssf"), {}), 1);

  // A card keeps its sessions: deleting one is refused, deleting all resets the header.
  CQZRMasterSessionFile msf;
  const std::u16string card = Card({sim::TypicalSession(4)});
  msf.Open(card.c_str());
  EXPECT_EQ(CodeOf([&] { msf.DeleteSession(); }), QZRAPI_E_NOT_SUPPORTED);
  EXPECT_EQ(msf.GetSessionCount(), 1);
  msf.DeleteSessions();
  // The card is opened again so that the count comes from the header in the file and not from what
  // the object remembers.
  msf.Open(card.c_str());
  EXPECT_EQ(msf.GetSessionCount(), 0);
}

// Sizes on a card are not trusted: each damage gives its error, never a
// read outside the block or a walk without end.
TEST_F(RecordedSessionTest, DamagedSessions) {
  const size_t h = 512;  // the session header's place in a one-session card
  const size_t tuples = h + 38;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    uint32_t code;
  };
  // Returns the place of the size field of the first tuple with this id. From there, 2 bytes back
  // is the id and 2 bytes on is the data. The id must be present, as the walk has no other end.
  const auto tupleSizeAt = [&](std::vector<uint8_t>& b, uint16_t id) -> size_t {
    for (size_t at = tuples;; at += At<uint16_t>(b, at + 2))
      if (At<uint16_t>(b, at) == id) return at + 2;
  };
  // Each change breaks one rule. The area size 0xFFFFFFF0 would wrap to 22 if the 38-byte header
  // were added in 32 bits. A tuple size of 3 is less than its own head. The cases without a serial
  // or tick rate rename the id, so the walk stays whole and the tuple is simply absent. In the
  // table entry, 6 bytes past the size field is the divider. A count of 256 entries has its own
  // code, unlike a count of 0.
  const Case cases[] = {
      {"tuple area past the file", [&](auto& b) { Poke<uint32_t>(b, h + 32, 1u << 20); }, QZRAPI_E_BAD_SESSION},
      {"tuple area huge", [&](auto& b) { Poke<uint32_t>(b, h + 32, 0xFFFFFFF0u); }, QZRAPI_E_BAD_SESSION},
      {"stream past the file", [&](auto& b) { Poke<uint32_t>(b, h + 24, 1u << 24); }, QZRAPI_E_BAD_SESSION},
      {"stop before start", [&](auto& b) { Poke<uint32_t>(b, h + 24, 0); }, QZRAPI_E_BAD_SESSION},
      {"tuple under 4 bytes", [&](auto& b) { Poke<uint16_t>(b, tuples + 2, 3); }, QZRAPI_E_BAD_SESSION},
      {"tuple past the block", [&](auto& b) { Poke<uint16_t>(b, tuples + 2, 0xFFFF); }, QZRAPI_E_BAD_SESSION},
      {"256 entries", [&](auto& b) { Poke<uint16_t>(b, tupleSizeAt(b, 4110) + 2, 256); }, QZRAPI_E_INTERNAL},
      {"physical channel beyond the encoder", [&](auto& b) { Poke<uint16_t>(b, tupleSizeAt(b, 4109) + 2, 2); },
       QZRAPI_E_BAD_SESSION},
      {"tick rate 0", [&](auto& b) { Poke<float>(b, tupleSizeAt(b, 4112) + 2, 0.0f); }, QZRAPI_E_BAD_SESSION},
      {"no entries", [&](auto& b) { Poke<uint16_t>(b, tupleSizeAt(b, 4110) + 2, 0); }, QZRAPI_E_BAD_SESSION},
      {"no serial", [&](auto& b) { Poke<uint16_t>(b, tupleSizeAt(b, 4106) - 2, 4000); }, QZRAPI_E_DATA_NOT_AVAILABLE},
      {"divider 0", [&](auto& b) { Poke<uint16_t>(b, tupleSizeAt(b, 4120) + 6, 0); }, QZRAPI_E_BAD_SESSION},
      {"no tick rate", [&](auto& b) { Poke<uint16_t>(b, tupleSizeAt(b, 4112) - 2, 4151); }, QZRAPI_E_DATA_NOT_AVAILABLE},
      {"session header not QZRSSH", [&](auto& b) { b[h] = 'X'; }, QZRAPI_E_BAD_SESSION},
      {"no sectors allocated", [&](auto& b) { Poke<uint32_t>(b, h + 16, 0); }, QZRAPI_E_BAD_SESSION},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> card = sim::MasterSessionFile({sim::TypicalSession(16)});
    c.change(card);
    EXPECT_EQ(OpenCode(card), c.code) << c.what;
  }
}

// Random damage to a card's first sectors never crashes or hangs an open, a
// description or a transcription.
TEST_F(RecordedSessionTest, SeededMutationsStayInside) {
  const std::vector<uint8_t> good = sim::MasterSessionFile({sim::TypicalSession(64, {5}), sim::TypicalSession(8)});
  // The fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 random(20261217);
  const std::u16string target = dir.File("m.ssf");
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> card = good;
    const int changes = 1 + static_cast<int>(random() % 6);
    // Damage falls in the first 2048 bytes, so the card must be at least that long. The value is
    // drawn before the position, an order C++ fixes for assignments since C++17, which keeps the
    // sequence the same across compilers.
    for (int i = 0; i < changes; ++i) card[random() % 2048] = static_cast<uint8_t>(random());
    const std::u16string path = Write("card.msf", card);
    CQZRMasterSessionFile msf;
    // A refused card is a good result here, and the round ends. Cards that open go on to the
    // deeper reads.
    if (CodeOf([&] { msf.Open(path.c_str()); }) != 0) continue;
    for (int s = 0; s < msf.GetSessionCount(); ++s) {
      msf.SelectSession(s);
      const CQZRSession& session = *msf.GetSelectedSession();
      // The codes are dropped because either outcome is acceptable. What fails the test is a
      // crash, a hang or an exception of another type.
      CodeOf([&] { session.GetLength(); });
      // Overwrite mode is needed since the sessions and rounds share one target, which a normal
      // transcription would refuse once it exists.
      CodeOf([&] { msf.TranscribeSession(target.c_str(), QZRAPI_TSM_OVERWRITE); });
    }
  }
}

// A card opened without sharing is closed to other processes too.
TEST_F(RecordedSessionTest, NoSharingExcludesOtherProcesses) {
  const std::u16string card = Card({});
  const std::string native = (dir.path() / "card.msf").string();
  // With -n, flock does not wait: it exits with 1 if the lock is held elsewhere, and otherwise
  // runs true and exits with 0. A child that has not ended after 10 seconds gives -1, which
  // matches neither expectation.
  const auto lockerExit = [&] {
    testx::ChildProcess locker("/usr/bin/flock", {"-n", native, "true"});
    return locker.WaitFor(std::chrono::seconds(10)).value_or(-1);
  };
  // The 0 after the access flags is the share mode, which permits no other opener while the handle
  // lives.
  const HANDLE held = CreateFile(card.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(lockerExit(), 1);
  CloseHandle(held);
  // The same command succeeds once the handle is closed, which ties the earlier refusal to the
  // handle and not to the file or the tool.
  EXPECT_EQ(lockerExit(), 0);
}

}  // namespace
