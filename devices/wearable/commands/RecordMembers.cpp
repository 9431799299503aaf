#include "devices/wearable/commands/RecordMembers.h"

#include <cstring>

#include "devices/wearable/protocol/JsonRead.h"

namespace QZR::Orvo::Commands {

namespace {

template <typename T>
T LoadMember(const void* record, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
  return value;
}

template <typename T>
void StoreMember(void* record, size_t offset, T value) {
  std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}

nlohmann::json WriteOne(const void* record, const RecordMember& member) {
  switch (member.kind) {
    case MemberKind::U16:
    case MemberKind::Under1000:
      return LoadMember<uint16_t>(record, member.offset);
    case MemberKind::I32:
      return LoadMember<int32_t>(record, member.offset);
    case MemberKind::Named:
      return Protocol::ToName(member.enumeration, LoadMember<int32_t>(record, member.offset));
    case MemberKind::Flag8:
      return LoadMember<uint8_t>(record, member.offset) != 0;
    case MemberKind::Sequence:
      return LoadMember<int32_t>(record, member.offset) == 1 ? "Sync" : "Alt";
    case MemberKind::EtsChannel: {
      const auto channel = LoadMember<int32_t>(record, member.offset);
      return channel == 1 ? "A" : channel == 2 ? "B" : "Dual";
    }
  }
  return nullptr;
}

void ReadOne(const nlohmann::json& content, void* record, const RecordMember& member) {
  const char* key = member.key.c_str();
  switch (member.kind) {
    case MemberKind::U16:
      return StoreMember(record, member.offset, ReadNumber<uint16_t>(content, key));
    case MemberKind::I32:
      return StoreMember(record, member.offset, ReadNumber<int32_t>(content, key));
    case MemberKind::Named:
      return StoreMember(record, member.offset, Protocol::ToValue(member.enumeration, ReadString(content, key)));
    case MemberKind::Flag8:
      return StoreMember(record, member.offset, static_cast<uint8_t>(ReadBool(content, key) ? 1 : 0));
    case MemberKind::Under1000: {
      const auto value = ReadNumber<int64_t>(content, key);
      if (value < 0 || value > 999) throw ReadFailure();
      return StoreMember(record, member.offset, static_cast<uint16_t>(value));
    }
    case MemberKind::Sequence:
      return StoreMember(record, member.offset, ReadString(content, key) == "Sync" ? int32_t{1} : int32_t{2});
    case MemberKind::EtsChannel: {
      const std::string& text = ReadString(content, key);
      return StoreMember(record, member.offset, text == "B" ? int32_t{2} : text == "Dual" ? int32_t{3} : int32_t{1});
    }
  }
}

}  // namespace

void WriteMembers(const void* record, const RecordMembers& members, nlohmann::json& content) {
  for (const auto& member : members) content[member.key] = WriteOne(record, member);
}

void ReadMembers(const nlohmann::json& content, void* record, const RecordMembers& members) {
  for (const auto& member : members) ReadOne(content, record, member);
}

}  // namespace QZR::Orvo::Commands
