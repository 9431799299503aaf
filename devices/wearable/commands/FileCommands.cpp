#include "devices/wearable/commands/FileCommands.h"

#include <cstring>

namespace QZR::Orvo::Commands {

std::string PaddedName(const char* text) {
  std::string name(32, '\0');
  std::memcpy(name.data(), text, strnlen(text, name.size()));
  return name;
}

nlohmann::json UploadFileStartContent::Write() const {
  return {{"Path", path},         {"CS", checksum},         {"FileName", fileName},
          {names::kFileId, fileId}, {"FileSize", fileSize}, {"BatchCount", batchCount}};
}

void UploadFileStartContent::Read(const nlohmann::json& json) {
  path = ReadString(json, "Path");
  checksum = ReadNumber<uint32_t>(json, "CS");
  fileName = ReadString(json, "FileName");
  fileId = ReadNumber<uint8_t>(json, names::kFileId);
  fileSize = ReadNumber<uint32_t>(json, "FileSize");
  batchCount = ReadNumber<uint16_t>(json, "BatchCount");
}

}  // namespace QZR::Orvo::Commands
