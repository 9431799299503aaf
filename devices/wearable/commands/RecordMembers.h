// Records of the caller that travel as flat "Content" members: a table of
// members, each with its key, its place in the record and how it converts,
// serves both the writer and the reader. The reader goes through the table
// in its order and stores each value as it reads it, so a read failure
// leaves the members before it set and the rest as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devices/wearable/protocol/Enumerations.h"

namespace QZR::Orvo::Commands {

enum class MemberKind {
  U16,         // unsigned number; the low 16 bits are kept
  I32,         // signed number; the low 32 bits are kept
  Named,       // i32 by its name in an enumeration ("" for a value without one)
  Flag8,       // JSON boolean in one byte, 0 or 1
  Under1000,   // u16 read only from 0 to 999
  Sequence,    // i32: 1 "Sync", anything else "Alt"; read: "Sync" 1, else 2
  EtsChannel,  // i32: 1 "A", 2 "B", anything else "Dual"; read: "B" 2, "Dual" 3, else 1
};

struct RecordMember {
  std::string key;
  size_t offset;
  MemberKind kind;
  Protocol::Enumeration enumeration = Protocol::Enumeration::StimMode;  // for Named
};

using RecordMembers = std::vector<RecordMember>;

void WriteMembers(const void* record, const RecordMembers& members, nlohmann::json& content);
// Throws a read failure at the first member that cannot be read.
void ReadMembers(const nlohmann::json& content, void* record, const RecordMembers& members);

}  // namespace QZR::Orvo::Commands
