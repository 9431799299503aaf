#include "devices/simulators/SessionCardBuilder.h"

#include <algorithm>
#include <fstream>

namespace sim {

namespace {

constexpr uint32_t kSector = kQZRSectorSize;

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
  return {SectorsFor(sizeof(T_SSH2) + session.tuples.Bytes().size()) + session.spareSectors,
          SectorsFor(session.stream.size())};
}

}  // namespace

TupleBlock& TupleBlock::Add(uint16_t id, const void* data, size_t size) {
  const T_TupleHead head{id, static_cast<uint16_t>(size + sizeof(T_TupleHead))};
  const auto* headBytes = reinterpret_cast<const uint8_t*>(&head);
  bytes_.insert(bytes_.end(), headBytes, headBytes + sizeof head);
  const auto* bytes = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), bytes, bytes + size);
  ++count_;
  return *this;
}

RecordedSession TypicalSession(uint32_t ticks, const std::vector<uint32_t>& eventTicks, uint16_t statusChanged) {
  RecordedSession session;
  TupleBlock& t = session.tuples;
  const T_DATETIME recorded{{2011, 6, 15}, {13, 5, 9, 0}};
  t.Add<uint32_t>(QZR_TID_DW_G_FW_VER, 0x0102)
      .Add<uint32_t>(QZR_TID_DW_G_HW_VER, 0x0300)
      .Add(QZR_TID_DT_G_DTTMREC, recorded)
      .AddText(QZR_TID_SZ_G_COMMENT, std::string_view("Knee\xE9", 6))
      .Add<uint8_t>(QZR_TID_BY_G_PROTTYPE, 7)
      .Add<uint16_t>(QZR_TID_WO_G_CHANNELSTATUS, 0x0005)
      .Add<uint16_t>(QZR_TID_WO_G_CHANNELSTATUSCHANGED, statusChanged)
      .AddText(QZR_TID_SZ_G_ENCSERIAL, "AB12-34?")
      .Add<uint8_t>(QZR_TID_BY_G_ENCTYPE, 5)
      .Add<uint16_t>(QZR_TID_WO_G_ENCID, 0x1234)
      .Add<uint16_t>(QZR_TID_WO_G_ENCCHANCOUNT, 4)
      .Add<uint16_t>(QZR_TID_WO_G_CHANCOUNT, 3)
      .Add<float>(QZR_TID_FL_G_TICKRATE, 256.0f)
      .Add<uint16_t>(QZR_TID_WO_G_DATA_OFFSET, 8);
  const T_CIT_Entry entries[] = {{1, 2, 1, 0}, {1, 2, 2, 1}, {9, 1, 1, 0}};
  for (uint16_t i = 0; i < 3; ++i) t.Add<uint16_t>(QZR_TID_WO_CH_CITPOS, i);
  for (const T_CIT_Entry& entry : entries) t.Add(QZR_TID_ST_CIT_ENTRY, entry);
  t.Add<uint16_t>(QZR_TID_WO_CH_PHYSCHAN, 0).Add<uint16_t>(QZR_TID_WO_CH_PHYSCHAN, 2);
  t.Add<uint8_t>(QZR_TID_BY_CH_SENSID, 7).Add<uint8_t>(QZR_TID_BY_CH_SENSID, 9);

  // Entry 1 takes a sample every second tick from tick 0 (its counter starts
  // at 1 of 2).
  session.stream.assign({'Q', 'Z', 'R', 'D', 'A', 'T', 'A', 0});
  for (uint32_t tick = 0; tick < ticks; ++tick) {
    const auto value = static_cast<uint16_t>(tick);
    session.stream.push_back(static_cast<uint8_t>(value));
    session.stream.push_back(static_cast<uint8_t>(value >> 8));
    if (tick % 2 == 0) session.stream.insert(session.stream.end(), {0xAA, 0x55});
    const bool marked = std::find(eventTicks.begin(), eventTicks.end(), tick) != eventTicks.end();
    session.stream.push_back(marked ? 0x03 : 0x02);
  }
  return session;
}

T_SSH2 SessionHeader(const RecordedSession& session, uint32_t firstSector) {
  const Layout layout = LayoutOf(session);
  T_SSH2 header{};
  std::memcpy(header.sHID.szStringIdentifier, "QZRSSH", 6);
  header.sHID.dwSize = static_cast<uint32_t>(sizeof(T_SSH2) + session.tuples.Bytes().size());
  header.sHID.sFormatVersion = {0, 0, 2};
  header.dwSectorAllocated = layout.headerSectors + layout.streamSectors;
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
  Put(bytes, 0, SessionHeader(session, firstSector));
  std::copy(session.tuples.Bytes().begin(), session.tuples.Bytes().end(), bytes.begin() + sizeof(T_SSH2));
  std::copy(session.stream.begin(), session.stream.end(), bytes.begin() + size_t{layout.headerSectors} * kSector);
  return bytes;
}

std::vector<uint8_t> MasterSessionFile(const std::vector<RecordedSession>& sessions, uint32_t tailSectors) {
  std::vector<uint8_t> card(kSector, 0);
  uint32_t lastHeader = 1;
  for (const RecordedSession& session : sessions) {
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
  Put<uint32_t>(card, 184, static_cast<uint32_t>(card.size() / kSector - 1));
  Put<uint32_t>(card, 188, lastHeader);
  return card;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace sim
