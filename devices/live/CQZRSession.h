// One recorded session: its 38-byte header, its block of tuples and the
// channel information table built from them. Sessions come from a single
// session file (".ssf"), from a position inside a card's master session file,
// or (tuples only) from the EMG trainer's description block. The engine plays
// sessions back through it and the session manager lists, describes and
// transcribes them through it.
//
// Every size in a session is read from a card that may be damaged: the
// header, the tuple block and the channel table are checked once when they
// are loaded, so the walks and the readers after that never leave the block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRBase.h"
#include "devices/live/QZRSessionTypes.h"
#include "win32/WinTypes.h"

// The control codes the session classes raise (besides the engine's own).
enum QZRSessionError : uint32_t {
  QZRAPI_E_INDEX = 0x800400EC,
  QZRAPI_E_CREATE_OBJECT = 0x800400EE,
  QZRAPI_E_MSF_CORRUPT = 0x800400EF,
  QZRAPI_E_NO_ROOT = 0x800400F4,
  QZRAPI_E_NO_SESSION = 0x800400F5,
  QZRAPI_E_DATA_NOT_AVAILABLE = 0x800400F7,
  QZRAPI_E_TUPLE_SIZE = 0x800400F8,
  QZRAPI_E_MODE = 0x800400FB,
  QZRAPI_E_BAD_SESSION = 0x800400FC,
  QZRAPI_E_VALUE_RANGE = 0x800400FF,
};

class CQZRSession : public CQZRBase {
 public:
  // A physical input as the session recorded it.
  struct PhysicalChannel {
    int32_t sensorId = 1;
    int32_t connected = 0;
    float sampleRate = 0.0f;
  };
  // One channel information entry with what the table derives from it.
  struct Entry {
    T_CIT_Entry cit{};
    int32_t physicalChannel = -1;
  };

  CQZRSession();
  // Copies everything, the tuple buffer too; the copy borrows the file.
  CQZRSession(const CQZRSession& other);
  CQZRSession& operator=(const CQZRSession&) = delete;
  ~CQZRSession() override;

  // A single session file: opened for reading (read sharing), loaded, and
  // closed again by Close.
  void Open(const TCHAR* path);
  // A session inside a card: its header at byte `position` of the borrowed
  // `file`.
  void Open(HANDLE file, uint64_t position);
  // A tuple block without a session header (the EMG trainer's description).
  void LoadTuples(const uint8_t* block, uint32_t size, uint32_t count);
  void ReadHeaderAndTuples(HANDLE file);
  void CreateCIT();
  void Close();
  // The file this session reads its samples from (borrowed from a card).
  void AttachFile(HANDLE file) { m_hFile = file; }

  // The tuple walks (id 0 stands for any id); null when there is none.
  virtual const T_TupleHead* FindTuple(uint16_t id) const;
  virtual const T_TupleHead* FindTupleOccurrence(uint16_t id, uint32_t occurrence) const;
  virtual const T_TupleHead* GetTupleAt(uint32_t index) const;
  virtual const T_TupleHead* NextTuple(const T_TupleHead* tuple, uint16_t id) const;
  virtual const T_TupleHead* FindLastTuple(uint16_t id) const;
  // Appends a tuple when the buffer has room; false (nothing added) when not.
  bool AddTuple(uint16_t id, const void* data, uint16_t size);

  static uint32_t TupleDataSize(const T_TupleHead* tuple) { return tuple->woSize - sizeof(T_TupleHead); }
  static const uint8_t* TupleData(const T_TupleHead* tuple) {
    return reinterpret_cast<const uint8_t*>(tuple) + sizeof(T_TupleHead);
  }
  // An unsigned number in the width the tuple carries (1 to 4 bytes; the
  // first 4 of a longer one); a tuple without data is a damaged session.
  static uint32_t TupleUnsigned(const T_TupleHead* tuple);

  // Seconds recorded (needs tuple 4113).
  float GetLength() const;
  std::string GetSerialString() const { return m_serial; }
  T_DATETIME GetRecordedDateTime() const;
  uint32_t GetSensorStatus() const;
  uint32_t GetFirmwareVersion() const;
  uint32_t GetHardwareVersion() const;
  // Tuple 4126: the status word the encoder last reported while recording.
  uint32_t GetStatusWord() const;
  // Tuple 4108 read whole (-1 when absent).
  int32_t GetSerialNumber() const;
  int32_t GetEncoderChannelCount() const { return static_cast<int32_t>(m_physical.size()); }
  int32_t GetRecordedChannelCount() const { return static_cast<int32_t>(m_entries.size()); }
  int32_t GetPhysicalEntryCount() const { return m_physicalEntries; }
  int32_t GetSensorConnected(int32_t physicalChannel) const;
  int32_t GetSensorID(int32_t physicalChannel) const;
  float GetChannelRate(int32_t physicalChannel) const;
  int32_t GetChannelPhysicalIndex(int32_t entry) const;
  const std::vector<Entry>& GetEntries() const { return m_entries; }
  float GetTickRate() const { return m_tickRate; }
  int32_t GetModelType() const { return m_modelType; }
  int32_t GetProtocolType() const { return m_protocolType; }
  uint32_t GetSessionTicks() const { return m_sessionTicks; }
  uint64_t GetDataStart() const { return m_dataStart; }
  uint64_t GetDataEnd() const { return m_dataEnd; }
  bool HasSpecialChannel() const { return m_special; }
  const T_SSH2& GetHeader() const { return m_header; }
  uint64_t GetHeaderPosition() const { return m_position; }
  uint32_t GetTupleCapacity() const { return static_cast<uint32_t>(m_tuples.size()); }
  // Empty for a session inside a card.
  const std::u16string& GetFileName() const { return m_fileName; }

  // Copies the session into a single session file (QZRAPI_TRANSCRIBE_MODES),
  // marking its user events. The file is written beside the destination and
  // moved into place when complete, so a failure leaves no partial file.
  void TranscribeSession(const TCHAR* destination, int32_t mode) const;

  // Channel types that take a physical channel number. The digital, byte,
  // word, long and float sample types 10 to 15 of the later encoders are
  // sample channels too: playback and the session manager read one card with
  // one channel table, so a session of such an encoder lists the same
  // channels in both.
  static bool IsPhysicalType(uint16_t type);

 private:
  [[noreturn]] void Throw(const TCHAR* method, uint32_t code, DWORD systemError = 0) const;
  void Reset();
  // Lets go of the file before another is opened, without Close's checks.
  void ReleaseFile();
  void IndexTuples();
  const T_TupleHead* Required(uint16_t id, uint32_t occurrence, const TCHAR* method) const;
  T_CIT_Entry ReadEntry(uint32_t position) const;
  void CheckPhysical(int32_t physicalChannel, const TCHAR* method) const;
  void Transcribe(HANDLE target, HANDLE source);

  T_SSH2 m_header{};
  HANDLE m_hFile = nullptr;
  bool m_ownsFile = false;
  uint64_t m_position = 0;
  std::u16string m_fileName;
  // The whole buffer (capacity); the tuples fill its first dwTupleAreaSize bytes.
  std::vector<uint8_t> m_tuples;
  std::vector<uint32_t> m_tupleOffsets;
  std::vector<Entry> m_entries;
  std::vector<PhysicalChannel> m_physical;
  int32_t m_physicalEntries = 0;
  float m_tickRate = 0.0f;
  int32_t m_modelType = 0;
  int32_t m_protocolType = 0;
  uint32_t m_sessionTicks = 0;
  uint64_t m_dataStart = 0;
  uint64_t m_dataEnd = 0;
  bool m_special = false;
  std::string m_serial;
};
