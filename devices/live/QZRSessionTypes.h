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

// The card's request to set the recorder's clock.
struct T_RTC_Update {
  int32_t enumUpdateMode;
  int32_t lUpdateDateTime;
  char szSerialNumber[8];
};

// The master session file's header, its first 192 bytes.
struct T_MSFH2 {
  T_StructHeader sHID;
  char szCopyright[64];
  char szToolName[64];
  T_Version sToolVersion;
  T_DATETIME sFormatDateTime;
  T_RTC_Update sRTCUpdate;
  uint32_t dwSessionAreaAddrOffset;
  uint32_t dwSessionAreaSize;
  uint32_t dwSessionsStoredNum;
  uint32_t dwLastSectorOffset;
  uint32_t dwLastSessionHeaderOffset;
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
static_assert(sizeof(T_RTC_Update) == 16 && sizeof(T_MSFH2) == 192);

inline constexpr uint32_t kQZRSectorSize = 512;

// The tuple catalogue (QZRAPI_TUPLE_ID): id and name. The middle part of a
// name gives the data (DW 32-bit, WO 16-bit, BY byte, FL float, DT
// T_DATETIME, SZ 8-bit text, ST a T_CIT_Entry, XX unspecified).
#define QZR_TUPLE_IDS(X) \
  X(4096, QZR_TID_DW_G_SESSHDR_VER) \
  X(4097, QZR_TID_SZ_G_COPYRIGHT) \
  X(4098, QZR_TID_DW_G_FW_VER) \
  X(4099, QZR_TID_DW_G_HW_VER) \
  X(4100, QZR_TID_DT_G_DTTMREC) \
  X(4101, QZR_TID_DT_G_DTTMTRN) \
  X(4102, QZR_TID_SZ_G_COMMENT) \
  X(4103, QZR_TID_BY_G_PROTTYPE) \
  X(4104, QZR_TID_WO_G_CHANNELSTATUS) \
  X(4105, QZR_TID_WO_G_CHANNELSTATUSCHANGED) \
  X(4106, QZR_TID_SZ_G_ENCSERIAL) \
  X(4107, QZR_TID_BY_G_ENCTYPE) \
  X(4108, QZR_TID_WO_G_ENCID) \
  X(4109, QZR_TID_WO_G_ENCCHANCOUNT) \
  X(4110, QZR_TID_WO_G_CHANCOUNT) \
  X(4111, QZR_TID_WO_G_CITLEN) \
  X(4112, QZR_TID_FL_G_TICKRATE) \
  X(4113, QZR_TID_WO_G_DATA_OFFSET) \
  X(4114, QZR_TID_WO_CH_PHYSCHAN) \
  X(4115, QZR_TID_WO_CH_CITPOS) \
  X(4116, QZR_TID_FL_CH_BANDWIDTH) \
  X(4117, QZR_TID_XX_CH_SAMPDELAY) \
  X(4118, QZR_TID_BY_CH_SENSID) \
  X(4119, QZR_TID_WO_CH_CHANTYPE) \
  X(4120, QZR_TID_ST_CIT_ENTRY) \
  X(4121, QZR_TID_BY_CIT_TYPE) \
  X(4122, QZR_TID_BY_CIT_SIZE) \
  X(4123, QZR_TID_WO_CIT_FREQRATIO) \
  X(4124, QZR_TID_WO_CIT_INITCOUNT) \
  X(4125, QZR_TID_DW_G_SESSION_SIZE) \
  X(4126, QZR_TID_WO_G_BATT_LVL) \
  X(4127, QZR_TID_WO_G_PATIENTNUMBER) \
  X(4128, QZR_TID_SZ_G_PATIENTINITIALS) \
  X(4129, QZR_TID_WO_SCRIPT_SCRIPTTYPE) \
  X(4130, QZR_TID_WO_SCRIPT_SCRIPTSOURCE) \
  X(4131, QZR_TID_DW_SCRIPT_ACTIVITYNUM) \
  X(4132, QZR_TID_WO_SCRIPT_ACTIVITYTYPE) \
  X(4133, QZR_TID_WO_SCRIPT_ACTIVITYCYCLENUM) \
  X(4134, QZR_TID_WO_SCRIPT_ACTIVITYSTEPNUM) \
  X(4135, QZR_TID_FL_SCRIPT_ACTIVITYMIN) \
  X(4136, QZR_TID_FL_SCRIPT_ACTIVITYMAX) \
  X(4137, QZR_TID_FL_SCRIPT_ACTIVITYMEAN) \
  X(4138, QZR_TID_FL_SCRIPT_ACTIVITYSDEV) \
  X(4139, QZR_TID_DW_SCRIPT_ACTIVITYZEROCROSS) \
  X(4140, QZR_TID_DW_SCRIPT_STIMRAMPUPTIME_MS) \
  X(4141, QZR_TID_DW_SCRIPT_STIMPULSEPERIOD_MS) \
  X(4142, QZR_TID_DW_SCRIPT_STIMPULSEWIDTH_US) \
  X(4143, QZR_TID_DW_SCRIPT_GRAPHTYPE) \
  X(4144, QZR_TID_WO_SCRIPT_STEPTYPE) \
  X(4145, QZR_TID_DW_SCRIPT_STEPDURATION_MS) \
  X(4146, QZR_TID_DW_EMGTRIG_THRESHOLD_US) \
  X(4147, QZR_TID_DW_SCRIPT_STIMCURRENT_MA) \
  X(4148, QZR_TID_DW_CH_CORVIX_CAL_GAIN) \
  X(4149, QZR_TID_WO_CH_CORVIX_CAL_OFFSET) \
  X(4150, QZR_TID_DW_SCRIPT_STIMRAMPDOWNTIME_MS) \
  X(4151, QZR_TID_DW_G_MARKER) \
  X(4152, QZR_TID_WO_G_POWERSOURCE) \
  X(4153, QZR_TID_WO_SCRIPT_BODYAREA) \
  X(4154, QZR_TID_SZ_SCRIPT_TITLE) \
  X(4155, QZR_TID_WO_CORVIXDEVICE_TYPE) \
  X(4156, QZR_TID_DW_CH_CORVIX_IDEAL_GAIN) \
  X(4157, QZR_TID_WO_CH_CORVIX_IDEAL_OFFSET) \
  X(4158, QZR_TID_DW_USER_EVENT) \
  X(4159, QZR_TID_DW_USER_EVENT_COUNT)

enum QZRAPI_TUPLE_ID : int32_t {
#define QZR_TUPLE_ENUM(id, name) name = id,
  QZR_TUPLE_IDS(QZR_TUPLE_ENUM)
#undef QZR_TUPLE_ENUM
};

// The enumerations of the session manager's type library.
enum QZRAPI_TRANSCRIBE_MODES : int32_t { QZRAPI_TSM_NORMAL = 0, QZRAPI_TSM_OVERWRITE = 1, QZRAPI_TSM_SKIP = 2 };
enum QZRAPI_MSF_REBUILD_MODES : int32_t { QZRAPI_RBM_QUICK = 0, QZRAPI_RBM_FULL = 1 };
enum QZRAPI_RTC_UPDATE_MODES : int32_t { QZR_RTCUM_NONE = 0, QZR_RTCUM_ABSOLUTE = 1, QZR_RTCUM_RELATIVE = 2 };
enum QZRAPI_DATA_SOURCE_TYPES : int32_t {
  QZRAPI_DST_INVALID = -1,
  QZRAPI_DST_UNKNOWN = 0,
  QZRAPI_DST_DIRECTORY = 1,
  QZRAPI_DST_MSF = 2,
  QZRAPI_DST_CORVIX_AURELON = 3,
};
