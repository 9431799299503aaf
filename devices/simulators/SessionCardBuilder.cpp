/*
 * Assembles recorder sessions in memory and writes the bytes out as files. A shape is first turned
 * into a tuple block and a sample stream; the header is computed from their sizes only when the
 * bytes are laid out. LayoutOf alone decides how many sectors each part takes, so the header's
 * offsets and the copied bytes agree. The master file strings sessions together from sector 1 and
 * fills in sector 0 last, when the totals are known.
 */
#include "devices/simulators/SessionCardBuilder.h"

#include <algorithm>
#include <fstream>

namespace sim {

namespace {

constexpr uint32_t kSector = kQZRSectorSize;

// Rounds up to whole sectors: 0 bytes take none, 1 byte takes one, kSector + 1 bytes take two.
uint32_t SectorsFor(size_t bytes) { return static_cast<uint32_t>((bytes + kSector - 1) / kSector); }

template <class T>
void Put(std::vector<uint8_t>& out, size_t at, const T& value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

struct Layout {
  uint32_t headerSectors;
  uint32_t streamSectors;
};

Layout LayoutOf(const RecordedSession& session) {
  // Spare sectors count as header sectors, which moves the stream back without changing the
  // tuples' size.
  return {SectorsFor(sizeof(T_SSH2) + session.tuples.Bytes().size()) + session.spareSectors,
          SectorsFor(session.stream.size())};
}

}  // namespace

TupleBlock& TupleBlock::Add(uint16_t id, const void* data, size_t size) {
  // The stored size includes the head itself and has 16 bits, so head and data together must stay
  // within 65535 bytes.
  const T_TupleHead head{id, static_cast<uint16_t>(size + sizeof(T_TupleHead))};
  const auto* headBytes = reinterpret_cast<const uint8_t*>(&head);
  bytes_.insert(bytes_.end(), headBytes, headBytes + sizeof head);
  const auto* bytes = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), bytes, bytes + size);
  ++count_;
  return *this;
}

RecordedSession TypicalSession(uint32_t ticks, const std::vector<uint32_t>& eventTicks, uint16_t statusChanged) {
  SessionShape shape;
  shape.ticks = ticks;
  shape.eventTicks = eventTicks;
  shape.statusChanged = statusChanged;
  return ShapedSession(shape);
}

namespace {

constexpr size_t kMarkerBytes = 8;

// Two bytes for input 0, two every `slowRatio` ticks for input 2 and one event byte: 4 bytes a
// tick at the default ratio of 2.
double BytesPerTick(const SessionShape& shape) { return 2.0 + 2.0 / shape.slowRatio + 1.0; }

// The durations follow all activities in one flat run, so a reader needs the step counts to divide
// them. Activities of 2 and 1 steps give 1 count, 4 cycle and step tuples and 3 durations.
void AddScriptTuples(TupleBlock& t, const SessionShape& shape) {
  if (shape.script.empty()) return;
  t.Add<uint32_t>(QZR_TID_DW_SCRIPT_ACTIVITYNUM, static_cast<uint32_t>(shape.script.size()));
  for (const RecordedActivity& activity : shape.script)
    t.Add<uint16_t>(QZR_TID_WO_SCRIPT_ACTIVITYCYCLENUM, activity.cycles)
        .Add<uint16_t>(QZR_TID_WO_SCRIPT_ACTIVITYSTEPNUM, static_cast<uint16_t>(activity.stepMilliseconds.size()));
  for (const RecordedActivity& activity : shape.script)
    for (const uint32_t milliseconds : activity.stepMilliseconds)
      t.Add<uint32_t>(QZR_TID_DW_SCRIPT_STEPDURATION_MS, milliseconds);
}

// A recorder that ran a script lists its event marks, none included.
void AddUserEventTuples(TupleBlock& t, const SessionShape& shape) {
  if (shape.userEvents.empty() && shape.script.empty()) return;
  t.Add<uint32_t>(QZR_TID_DW_USER_EVENT_COUNT, static_cast<uint32_t>(shape.userEvents.size()));
  for (const uint32_t tick : shape.userEvents) t.Add<uint32_t>(QZR_TID_DW_USER_EVENT, tick);
}

}  // namespace

RecordedSession ShapedSession(const SessionShape& shape) {
  RecordedSession session;
  TupleBlock& t = session.tuples;
  const T_DATETIME recorded{{shape.recordedYear, 6, 15}, {13, 5, 9, 0}};
  t.Add<uint32_t>(QZR_TID_DW_G_FW_VER, 0x0102).Add<uint32_t>(QZR_TID_DW_G_HW_VER, 0x0300).Add(QZR_TID_DT_G_DTTMREC, recorded);
  // The recorder writes the comment with its terminating zero.
  if (!shape.comment.empty()) t.AddText(QZR_TID_SZ_G_COMMENT, std::string_view(shape.comment.c_str(), shape.comment.size() + 1));
  t.Add<uint8_t>(QZR_TID_BY_G_PROTTYPE, shape.protocol)
      .Add<uint16_t>(QZR_TID_WO_G_CHANNELSTATUS, 0x0005)
      .Add<uint16_t>(QZR_TID_WO_G_CHANNELSTATUSCHANGED, shape.statusChanged)
      .AddText(QZR_TID_SZ_G_ENCSERIAL, "AB12-34?")
      .Add<uint8_t>(QZR_TID_BY_G_ENCTYPE, 5)
      .Add<uint16_t>(QZR_TID_WO_G_ENCID, 0x1234)
      .Add<uint16_t>(QZR_TID_WO_G_ENCCHANCOUNT, 4)
      .Add<uint16_t>(QZR_TID_WO_G_CHANCOUNT, 3)
      .Add<float>(QZR_TID_FL_G_TICKRATE, shape.tickRate)
      .Add<uint16_t>(QZR_TID_WO_G_DATA_OFFSET, 8);
  if (shape.statusWord) t.Add<uint32_t>(QZR_TID_WO_G_BATT_LVL, *shape.statusWord);
  if (shape.clientNumber != 0)
    t.Add<uint16_t>(QZR_TID_WO_G_PATIENTNUMBER, shape.clientNumber).AddText(QZR_TID_SZ_G_PATIENTINITIALS, "JP");
  // The slow entry's counter starts one short of its divider, so that its
  // first sample falls on tick 0.
  const T_CIT_Entry entries[] = {
      {1, 2, 1, 0}, {1, 2, shape.slowRatio, static_cast<uint16_t>(shape.slowRatio - 1)}, {9, 1, 1, 0}};
  for (uint16_t i = 0; i < 3; ++i) t.Add<uint16_t>(QZR_TID_WO_CH_CITPOS, i);
  for (const T_CIT_Entry& entry : entries) t.Add(QZR_TID_ST_CIT_ENTRY, entry);
  t.Add<uint16_t>(QZR_TID_WO_CH_PHYSCHAN, 0).Add<uint16_t>(QZR_TID_WO_CH_PHYSCHAN, 2);
  t.Add<uint8_t>(QZR_TID_BY_CH_SENSID, 7).Add<uint8_t>(QZR_TID_BY_CH_SENSID, 9);
  AddScriptTuples(t, shape);
  AddUserEventTuples(t, shape);
  if (shape.recordedTicks) t.Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, *shape.recordedTicks);

  // Entry 1 takes a sample every `slowRatio` ticks from tick 0.
  session.stream.assign({'Q', 'Z', 'R', 'D', 'A', 'T', 'A', 0});
  // The sample is the low 16 bits of the tick, low byte first: tick 258 is stored as 02 01, and
  // after 65535 the values start again at 0. `slowRatio` must not be 0, as the tick is divided by
  // it.
  for (uint32_t tick = 0; tick < shape.ticks; ++tick) {
    const auto value = static_cast<uint16_t>(tick);
    session.stream.push_back(static_cast<uint8_t>(value));
    session.stream.push_back(static_cast<uint8_t>(value >> 8));
    if (tick % shape.slowRatio == 0) session.stream.insert(session.stream.end(), {0xAA, 0x55});
    const bool marked = std::find(shape.eventTicks.begin(), shape.eventTicks.end(), tick) != shape.eventTicks.end();
    session.stream.push_back(marked ? 0x03 : 0x02);
  }
  return session;
}

double ShapedSessionSeconds(const SessionShape& shape) {
  // The padding of the last sector counts as recorded time. At the default ratio and rate, 256
  // ticks make 8 + 1024 bytes, so the result exceeds one second unless these fill their sectors
  // exactly.
  const size_t bytes = kMarkerBytes + static_cast<size_t>(shape.ticks * BytesPerTick(shape));
  return (double(SectorsFor(bytes)) * kSector - kMarkerBytes) / BytesPerTick(shape) / shape.tickRate;
}

T_SSH2 SessionHeader(const RecordedSession& session, uint32_t firstSector) {
  const Layout layout = LayoutOf(session);
  T_SSH2 header{};
  std::memcpy(header.sHID.szStringIdentifier, "QZRSSH", 6);
  header.sHID.dwSize = static_cast<uint32_t>(sizeof(T_SSH2) + session.tuples.Bytes().size());
  header.sHID.sFormatVersion = {0, 0, 2};
  header.dwSectorAllocated = layout.headerSectors + layout.streamSectors;
  // Both offsets are sectors of the card, and the stop is one past the stream's last. From sector
  // 1, with 1 header sector and 3 of stream, the start is 2, the stop 5, and 4 are allocated.
  header.dwStartAddrOffset = firstSector + layout.headerSectors;
  header.dwStopAddrOffset = header.dwStartAddrOffset + layout.streamSectors;
  header.dwTupleCount = session.tuples.Count();
  header.dwTupleAreaSize = static_cast<uint32_t>(session.tuples.Bytes().size());
  header.wTupleAreaChecksum = 0xBEEF;
  return header;
}

std::vector<uint8_t> SessionBytes(const RecordedSession& session, uint32_t firstSector) {
  const Layout layout = LayoutOf(session);
  std::vector<uint8_t> bytes(size_t{layout.headerSectors + layout.streamSectors} * kSector, 0);
  // `firstSector` changes only the offsets inside the header; positions in this buffer count from
  // 0. Its initial zeros serve as the padding and the spare sectors.
  Put(bytes, 0, SessionHeader(session, firstSector));
  std::copy(session.tuples.Bytes().begin(), session.tuples.Bytes().end(), bytes.begin() + sizeof(T_SSH2));
  std::copy(session.stream.begin(), session.stream.end(), bytes.begin() + size_t{layout.headerSectors} * kSector);
  return bytes;
}

std::vector<uint8_t> MasterSessionFile(const std::vector<RecordedSession>& sessions, uint32_t tailSectors) {
  std::vector<uint8_t> card(kSector, 0);
  uint32_t lastHeader = 1;
  for (const RecordedSession& session : sessions) {
    // SessionBytes returns whole sectors, so the card's size gives the next free sector exactly.
    // Without sessions the value stays 1.
    lastHeader = static_cast<uint32_t>(card.size() / kSector);
    const std::vector<uint8_t> bytes = SessionBytes(session, lastHeader);
    card.insert(card.end(), bytes.begin(), bytes.end());
  }
  card.resize(card.size() + size_t{tailSectors} * kSector, 0);
  // The header's fields, at their offsets in the 192 bytes.
  std::memcpy(card.data(), "QZRMSFH", 8);
  Put<uint32_t>(card, 8, 192);
  Put(card, 12, T_Version{0, 0, 2});
  std::memcpy(card.data() + 80, "RecorderFW", 10);
  Put(card, 148, T_DATETIME{{2011, 6, 1}, {8, 0, 0, 0}});
  Put<uint32_t>(card, 172, 1);
  Put<uint32_t>(card, 176, 128);
  Put<uint32_t>(card, 180, static_cast<uint32_t>(sessions.size()));
  // Must come after the resize, as it counts the free sectors too: two sessions of 4 sectors and 4
  // free ones make 13 in all, stored as 12, with the last header at 5.
  Put<uint32_t>(card, 184, static_cast<uint32_t>(card.size() / kSector - 1));
  Put<uint32_t>(card, 188, lastHeader);
  return card;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state that the write keeps, so this one test
  // covers both.
  return static_cast<bool>(out);
}

}  // namespace sim
