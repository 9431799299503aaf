/*
 * Fills the recorder's identity from its answer and writes it back under the same nine member
 * names.
 */
#include "devices/wearable/commands/DeviceInfoCommands.h"

#include "devices/wearable/protocol/JsonRead.h"

namespace QZR::Orvo::Commands {

int16_t CommandGetDeviceInfoResponse::ReadContent(const nlohmann::json& content) {
  // The first member that cannot be read ends the reading; the answer still
  // counts with what came before.
  try {
    // The order of these reads decides what survives a failure: if "HwChannels" cannot be read,
    // the two numbers and the product type are already new, while hwChannels and the five texts
    // after it keep their earlier values.
    info.productNumber = ReadString(content, "ProductNumber");
    info.serialNumber = ReadString(content, "SerialNumber");
    info.productType = ReadNumber<int32_t>(content, "ProductType", false);
    info.hwChannels = ReadNumber<uint8_t>(content, "HwChannels");
    info.fwMainVersion = ReadString(content, "FwMainVersion");
    info.hwVersion = ReadString(content, "HwVersion");
    info.protocolVersion = ReadString(content, "ProtocolVersion");
    info.fwPartNumber = ReadString(content, "FwPartNumber");
    info.fwSubVersion = ReadString(content, "FwSubVersion");
  } catch (const ReadFailure&) {
  }
  // Returned for a partial reading too, so the caller cannot tell from it whether info is
  // complete.
  return 0;
}

nlohmann::json CommandGetDeviceInfoResponse::WriteContent() const {
  return {{"ProductNumber", info.productNumber}, {"SerialNumber", info.serialNumber},
          {"ProductType", info.productType},     {"HwChannels", info.hwChannels},
          {"FwMainVersion", info.fwMainVersion}, {"HwVersion", info.hwVersion},
          {"ProtocolVersion", info.protocolVersion}, {"FwPartNumber", info.fwPartNumber},
          {"FwSubVersion", info.fwSubVersion}};
}

}  // namespace QZR::Orvo::Commands
