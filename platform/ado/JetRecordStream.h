// What a Jet file holds (its tables' definitions and their rows), written to
// and read from a pipe: the reading of a file in Jet's own format runs in a
// process of its own and hands its results over this way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ado/Cell.h"
#include "ado/JetFile.h"

namespace ado {

class JetRecordStream {
 public:
  // What comes next on the stream.
  enum class Tag : uint8_t { Tables = 'T', Row = 'R', TableEnd = 'E', Failure = 'X' };

  // Reads wait at most idleMs for the next bytes (a writer needs none).
  explicit JetRecordStream(int fd, int idleMs = -1) : fd_(fd), idleMs_(idleMs) {}

  // Writing; false once the reader is gone.
  bool WriteTables(const std::vector<JetTableInfo>& tables);
  bool WriteRow(const std::vector<Cell>& row);
  bool WriteTableEnd();
  bool WriteFailure(int32_t code, const std::u16string& description);

  // Reading; none when the stream ends, breaks off, stays silent longer
  // than its idle time or holds what no writer wrote.
  std::optional<Tag> ReadTag();
  std::optional<std::vector<JetTableInfo>> ReadTables();
  std::optional<std::vector<Cell>> ReadRow();
  std::optional<std::pair<int32_t, std::u16string>> ReadFailure();

 private:
  bool Flush();
  void Put(const void* bytes, size_t size);
  template <typename T>
  void PutNumber(T value) {
    Put(&value, sizeof value);
  }
  void PutText(const std::u16string& text);
  void PutCell(const Cell& cell);

  bool Take(void* into, size_t size);
  bool Refill();
  template <typename T>
  bool TakeNumber(T& value) {
    return Take(&value, sizeof value);
  }
  bool TakeText(std::u16string& text);
  bool TakeCell(Cell& cell);
  bool TakeTable(JetTableInfo& table);

  int fd_;
  std::vector<uint8_t> out_;
  std::vector<uint8_t> in_;
  size_t inPos_ = 0;
  int idleMs_;
};

}  // namespace ado
