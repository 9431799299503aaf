// The records an outside program passes to Blobchunker's six exports, by
// address. They keep the field order the callers were written against,
// naturally aligned; the strings are automation strings (BSTR), 8 bytes
// here, so the offsets are those pinned below rather than a 32-bit
// program's. A caller declares the same structures.
//
// Channel-set record (64 bytes):     Script record (72 bytes):
//    0 int32  SetID                     0 int32  ProtocolID
//    8 BSTR   path of the ".chs" file   8 BSTR   path of the ".prt" file
//   16 BSTR   Description              16 BSTR   ChannelSet
//   24 BSTR   Category                 24 BSTR   Category
//   32 BSTR   SuiteName                32 BSTR   Description
//   40 int16  EncoderPhysChanStatus[4] 40 BSTR   SuiteName
//   48 double DateModified (OLE date)  48 double DateModified (OLE date)
//   56 int16  NumberOfEncoders         56 double Duration
//   58 int16  EncoderID                64 int16  NumberOfActivities
//   60 int16  ProtocolID
//
// Sensor preferences record (624 bytes):
//    0 BSTR   path of the preferences file
//    8 BSTR   text
//   16 int32  first number
//   20 int16  second number
//   24 byte[400] first block
//  424 byte[200] second block
#pragma once

#include <cstddef>
#include <cstdint>

#include "com/ComTypes.h"

struct BlobChannelSetRecord {
  int32_t SetID;
  BSTR Path;
  BSTR Description;
  BSTR Category;
  BSTR SuiteName;
  int16_t EncoderPhysChanStatus[4];
  double DateModified;
  int16_t NumberOfEncoders;  // 0..255: the low byte is stored
  int16_t EncoderID;         // likewise
  int16_t ProtocolID;        // likewise
};
static_assert(offsetof(BlobChannelSetRecord, Path) == 8);
static_assert(offsetof(BlobChannelSetRecord, SuiteName) == 32);
static_assert(offsetof(BlobChannelSetRecord, EncoderPhysChanStatus) == 40);
static_assert(offsetof(BlobChannelSetRecord, DateModified) == 48);
static_assert(offsetof(BlobChannelSetRecord, ProtocolID) == 60);
static_assert(sizeof(BlobChannelSetRecord) == 64);

struct BlobScriptRecord {
  int32_t ProtocolID;
  BSTR Path;
  BSTR ChannelSet;
  BSTR Category;
  BSTR Description;
  BSTR SuiteName;
  double DateModified;
  double Duration;  // a 32-bit float in the file
  int16_t NumberOfActivities;
};
static_assert(offsetof(BlobScriptRecord, Path) == 8);
static_assert(offsetof(BlobScriptRecord, SuiteName) == 40);
static_assert(offsetof(BlobScriptRecord, DateModified) == 48);
static_assert(offsetof(BlobScriptRecord, Duration) == 56);
static_assert(offsetof(BlobScriptRecord, NumberOfActivities) == 64);
static_assert(sizeof(BlobScriptRecord) == 72);

struct BlobSensorPreferences {
  BSTR Path;
  BSTR Text;
  int32_t FirstNumber;
  int16_t SecondNumber;
  uint16_t Alignment;  // the blocks start on a 4-byte boundary, as callers lay them out
  uint8_t FirstBlock[400];
  uint8_t SecondBlock[200];
};
static_assert(offsetof(BlobSensorPreferences, Text) == 8);
static_assert(offsetof(BlobSensorPreferences, FirstNumber) == 16);
static_assert(offsetof(BlobSensorPreferences, SecondNumber) == 20);
static_assert(offsetof(BlobSensorPreferences, FirstBlock) == 24);
static_assert(offsetof(BlobSensorPreferences, SecondBlock) == 424);
static_assert(sizeof(BlobSensorPreferences) == 624);

// The sensor preferences file: exactly 1128 bytes, little-endian.
#pragma pack(push, 1)
struct TSensorPreferencesFile {
  char16_t szText[260];  // at most 259 characters, zero-terminated
  int32_t nFirst;
  int16_t nSecond;
  uint16_t wZero;
  uint8_t byFirstBlock[400];
  uint8_t bySecondBlock[200];
};
#pragma pack(pop)
static_assert(sizeof(TSensorPreferencesFile) == 1128);
static_assert(offsetof(TSensorPreferencesFile, nFirst) == 520);
static_assert(offsetof(TSensorPreferencesFile, byFirstBlock) == 528);
static_assert(offsetof(TSensorPreferencesFile, bySecondBlock) == 928);

// The exports, each answering 1 for success and 0 for any failure.
extern "C" {
int32_t ReadChannelSetChunk(BlobChannelSetRecord* record);
int32_t WriteChannelSetChunk(BlobChannelSetRecord* record);
int32_t ReadScriptChunk(BlobScriptRecord* record);
int32_t WriteScriptChunk(BlobScriptRecord* record);
int32_t ReadSensorPreferences(BlobSensorPreferences* record);
int32_t WriteSensorPreferences(BlobSensorPreferences* record);
}
