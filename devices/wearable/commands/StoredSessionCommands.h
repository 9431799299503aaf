// The sessions the recorder stored: their count and descriptions, deleting
// them, and downloading one as numbered file-data batches with requests to
// send a missing batch again.
#pragma once

#include <cstdint>

#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/commands/SimpleCommand.h"

namespace QZR::Orvo::Commands {

// The description of one stored session in the caller's record; bytes the
// answer does not name stay 0.
struct StoredSessionInfoAnswer {
  OrvoStoredSessionInfo record{};
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct DownloadContent {
  uint16_t index = 0;
  int32_t format = 0;  // 0 raw samples, 1 RMS values
  nlohmann::json Write() const { return {{"Index", index}, {"Format", format}}; }
  void Read(const nlohmann::json& json) {
    index = ReadNumber<uint16_t>(json, "Index");
    format = ReadNumber<int32_t>(json, "Format");
  }
};

namespace names {
inline constexpr char kGetStoredSessionCount[] = "GetStoredSessionCount";
inline constexpr char kGetStoredSessionInfo[] = "GetStoredSessionInfo";
inline constexpr char kDeleteStoredSession[] = "DeleteStoredSession";
inline constexpr char kDeleteAllStoredSessions[] = "DeleteAllStoredSessions";
inline constexpr char kDownloadStoredSession[] = "DownloadStoredSession";
inline constexpr char kDownloadStoredSessionError[] = "DownloadStoredSessionError";
inline constexpr char kDownloadStoredSessionEnd[] = "DownloadStoredSessionEnd";
inline constexpr char kCount[] = "Count";
inline constexpr char kIndex[] = "Index";
inline constexpr char kBatchNb[] = "BatchNb";
}  // namespace names

using IndexContent = NumberMember<uint16_t, names::kIndex>;
using BatchContent = NumberMember<uint32_t, names::kBatchNb>;

using CommandGetStoredSessionCountRequest = SimpleRequest<names::kGetStoredSessionCount>;
using CommandGetStoredSessionCountResponse =
    SimpleResponse<names::kGetStoredSessionCount, NumberMember<uint16_t, names::kCount>>;
using CommandGetStoredSessionInfoRequest = SimpleRequest<names::kGetStoredSessionInfo, IndexContent>;
using CommandGetStoredSessionInfoResponse = SimpleResponse<names::kGetStoredSessionInfo, StoredSessionInfoAnswer>;
using CommandDeleteStoredSessionRequest = SimpleRequest<names::kDeleteStoredSession, IndexContent>;
using CommandDeleteStoredSessionResponse = SimpleResponse<names::kDeleteStoredSession>;
using CommandDeleteAllStoredSessionsRequest = SimpleRequest<names::kDeleteAllStoredSessions>;
using CommandDeleteAllStoredSessionsResponse = SimpleResponse<names::kDeleteAllStoredSessions>;
using CommandDownloadStoredSessionRequest = SimpleRequest<names::kDownloadStoredSession, DownloadContent>;
using CommandDownloadStoredSessionResponse = SimpleResponse<names::kDownloadStoredSession, BatchContent>;
using CommandDownloadStoredSessionErrorRequest = SimpleRequest<names::kDownloadStoredSessionError, BatchContent>;
using CommandDownloadStoredSessionErrorResponse = SimpleResponse<names::kDownloadStoredSessionError>;
using CommandDownloadStoredSessionEndRequest = SimpleRequest<names::kDownloadStoredSessionEnd>;
using CommandDownloadStoredSessionEndResponse = SimpleResponse<names::kDownloadStoredSessionEnd>;

}  // namespace QZR::Orvo::Commands
