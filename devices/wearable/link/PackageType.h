// The one-letter package types at the head of every frame.
#pragma once

#include <cstdint>

namespace QZR::Protocol {

enum PackageType : uint8_t {
  Command = 'A',
  Stream = 'B',
  Event = 'E',
  FileData = 'F',
  Heartbeat = 'H',
  Unknown = 'K',  // an unlisted letter, or nothing when the queue is empty
  ShortAck = 'P',
  UpdateBatch = 'Q',
  UploadBatch = 'U',
  DebugText = 'Z',
};

inline bool IsKnownPackageType(uint8_t letter) {
  switch (letter) {
    case Command: case Stream: case Event: case FileData: case Heartbeat:
    case ShortAck: case UpdateBatch: case UploadBatch: case DebugText:
      return true;
    default:
      return false;
  }
}

}  // namespace QZR::Protocol
