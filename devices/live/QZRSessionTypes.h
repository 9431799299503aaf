// The records of recorded sessions as an encoder writes them on its memory
// card and in single session files: little-endian, packed, sizes fixed.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct T_DATE {
  uint16_t woYear;
  uint8_t byMonth;
  uint8_t byDay;
};
struct T_TIME {
  uint8_t byHour;
  uint8_t byMin;
  uint8_t bySec;
  uint8_t byHund;
};
struct T_DATETIME {
  T_DATE date;
  T_TIME time;
};

struct T_Version {
  uint16_t woBuild;
  uint8_t byMinor;
  uint8_t byMajor;
};

// Opens the card's master header and every session header.
struct T_StructHeader {
  char szStringIdentifier[8];
  uint32_t dwSize;
  T_Version sFormatVersion;
};

// The session header; the tuple block follows it directly.
struct T_SSH2 {
  T_StructHeader sHID;
  uint32_t dwSectorAllocated;
  uint32_t dwStartAddrOffset;
  uint32_t dwStopAddrOffset;
  uint32_t dwTupleCount;
  uint32_t dwTupleAreaSize;
  uint16_t wTupleAreaChecksum;
};

// One entry of the channel information table.
struct T_CIT_Entry {
  uint16_t woType;
  uint16_t woDataSize;
  uint16_t woFreqRatio;
  uint16_t woInitCount;
};

// The head of every tuple; `woSize` counts the head too.
struct T_TupleHead {
  uint16_t woID;
  uint16_t woSize;
};
#pragma pack(pop)

static_assert(sizeof(T_DATE) == 4 && sizeof(T_TIME) == 4 && sizeof(T_DATETIME) == 8);
static_assert(sizeof(T_Version) == 4 && sizeof(T_StructHeader) == 16);
static_assert(sizeof(T_SSH2) == 38 && sizeof(T_CIT_Entry) == 8 && sizeof(T_TupleHead) == 4);

inline constexpr uint32_t kQZRSectorSize = 512;

// The tuple ids (QZRAPI_TUPLE_ID) the readers interpret.
enum QZRSessionTuple : uint16_t {
  QZR_TID_SZ_G_COPYRIGHT = 4097,
  QZR_TID_DW_G_FW_VER = 4098,
  QZR_TID_DW_G_HW_VER = 4099,
  QZR_TID_DT_G_DTTMREC = 4100,
  QZR_TID_DT_G_DTTMTRN = 4101,
  QZR_TID_SZ_G_COMMENT = 4102,
  QZR_TID_BY_G_PROTTYPE = 4103,
  QZR_TID_WO_G_CHANNELSTATUS = 4104,
  QZR_TID_WO_G_CHANNELSTATUSCHANGED = 4105,
  QZR_TID_SZ_G_ENCSERIAL = 4106,
  QZR_TID_BY_G_ENCTYPE = 4107,
  QZR_TID_WO_G_ENCID = 4108,
  QZR_TID_WO_G_ENCCHANCOUNT = 4109,
  QZR_TID_WO_G_CHANCOUNT = 4110,
  QZR_TID_FL_G_TICKRATE = 4112,
  QZR_TID_WO_G_DATA_OFFSET = 4113,
  QZR_TID_WO_CH_PHYSCHAN = 4114,
  QZR_TID_WO_CH_CITPOS = 4115,
  QZR_TID_BY_CH_SENSID = 4118,
  QZR_TID_ST_CIT_ENTRY = 4120,
  QZR_TID_BY_CIT_TYPE = 4121,
  QZR_TID_BY_CIT_SIZE = 4122,
  QZR_TID_WO_CIT_FREQRATIO = 4123,
  QZR_TID_WO_CIT_INITCOUNT = 4124,
  QZR_TID_DW_G_SESSION_SIZE = 4125,
  QZR_TID_DW_USER_EVENT = 4158,
  QZR_TID_DW_USER_EVENT_COUNT = 4159,
};
