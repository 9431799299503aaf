// The recorder's own file system: the start and cancel of a file upload
// (whose batches go as 'U' frames), deleting a file and starting its file
// listing.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wearable/commands/SimpleCommand.h"

namespace QZR::Orvo::Commands {

// A file or path name as the recorder takes it: the caller's text up to its
// NUL, at most 32 bytes, padded with zero bytes to 32.
std::string PaddedName(const char* text);

struct UploadFileStartContent {
  std::string path;
  uint32_t checksum = 0;
  std::string fileName;
  uint8_t fileId = 0;
  uint32_t fileSize = 0;
  uint16_t batchCount = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

namespace names {
inline constexpr char kUploadFileStart[] = "UploadFileStart";
inline constexpr char kUploadFileCancel[] = "UploadFileCancel";
inline constexpr char kDeleteFile[] = "DeleteFile";
inline constexpr char kStartFileEnum[] = "StartFileEnum";
inline constexpr char kFileId[] = "FileID";
}  // namespace names

struct DeleteFileContent {
  std::string file;
  nlohmann::json Write() const { return {{"File", file}}; }
  void Read(const nlohmann::json& json) { file = ReadString(json, "File"); }
};

using CommandUploadFileStartRequest = SimpleRequest<names::kUploadFileStart, UploadFileStartContent>;
using CommandUploadFileStartResponse = SimpleResponse<names::kUploadFileStart>;
using CommandUploadFileCancelRequest = SimpleRequest<names::kUploadFileCancel, NumberMember<uint8_t, names::kFileId>>;
using CommandUploadFileCancelResponse = SimpleResponse<names::kUploadFileCancel>;
using CommandDeleteFileRequest = SimpleRequest<names::kDeleteFile, DeleteFileContent>;
using CommandDeleteFileResponse = SimpleResponse<names::kDeleteFile>;
using CommandStartFileEnumRequest = SimpleRequest<names::kStartFileEnum>;
using CommandStartFileEnumResponse = SimpleResponse<names::kStartFileEnum>;

}  // namespace QZR::Orvo::Commands
