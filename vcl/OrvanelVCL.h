// The exports of the virtual-channel computation library. The main program
// links them by ordinal (AurelonOrdinalTable answers the table); the screen
// designer links GetSpectrogramDimensions by name.
#pragma once

#include "vcl/TPrivateData.h"
#include "datafiles/TVirtChannelSettings.h"

#include <cstdint>

class CPtrList;

#define ORVANELVCL_API extern "C" __attribute__((visibility("default")))

ORVANELVCL_API int GetAlgorithmType(uint32_t algorithm);
ORVANELVCL_API int GetRequiredBufferLength(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate,
                                           int32_t channel);
ORVANELVCL_API int ProcessVirtualChannel(uint32_t algorithm, float* input1, float* input2, float* output,
                                         uint32_t length1, uint32_t length2, TVirtChannelSettings* settings,
                                         uint32_t rate, TPrivateData** state);
ORVANELVCL_API int SetNotchFilterOption(uint8_t option);
ORVANELVCL_API int GetSpectrogramDimensions(int32_t* algorithm, TVirtChannelSettings* settings, uint32_t rate,
                                            int32_t* spectrumBins, int32_t* windowSamples, int32_t* timeColumns,
                                            int32_t* frequencyRows, int32_t channel);
ORVANELVCL_API int GetSpectrogramSpecs(int32_t algorithm, TVirtChannelSettings* settings, uint32_t rate,
                                       int32_t* spectrumBins, int32_t* windowSamples, int32_t* timeColumns,
                                       int32_t* frequencyRows, void* transform, int32_t channel);
ORVANELVCL_API int SetClientAge(int32_t age);
ORVANELVCL_API int GetZScoreStatus();
ORVANELVCL_API int SetCurrentVCNumber(int32_t channel);
ORVANELVCL_API int SetChannelProcessingMode(int32_t mode);
ORVANELVCL_API int SetEPGeneratorInitDelay(float seconds);
ORVANELVCL_API int GetEPGeneratorSeed(int16_t channel);
ORVANELVCL_API int QZRVCLPreTranslateDllMsg(uint8_t fullScreen);
ORVANELVCL_API int SetCurrentTime(double time);
ORVANELVCL_API int SetZScoreMethod(uint8_t method);
ORVANELVCL_API int SetPrevTime(double time);
ORVANELVCL_API int SecondInputAsConstant(uint8_t flag);
ORVANELVCL_API int SetBloodPressureList(CPtrList* list);
ORVANELVCL_API int RequestBloodPressureUnitStart();
ORVANELVCL_API int CreatePrivateData(uint32_t algorithm, float* input1, TPrivateData** state);
ORVANELVCL_API int SetProcessingPollRate(int32_t callsPerSecond);
ORVANELVCL_API int SetAVSyncList(CPtrList* list);
ORVANELVCL_API int SetRejSegmentList(CPtrList* list);
ORVANELVCL_API int ClearAVSyncListLive();

struct AurelonOrdinalEntry;
ORVANELVCL_API const AurelonOrdinalEntry* AurelonOrdinalTable();

// Ordinals the main program links by.
enum OrvanelVclOrdinal : uint16_t {
  kOrdGetAlgorithmType = 1,
  kOrdGetRequiredBufferLength = 2,
  kOrdProcessVirtualChannel = 3,
  kOrdSetNotchFilterOption = 4,
  kOrdGetSpectrogramDimensions = 5,
  kOrdGetSpectrogramSpecs = 6,
  kOrdSetClientAge = 7,
  kOrdGetZScoreStatus = 8,
  kOrdSetCurrentVCNumber = 9,
  kOrdSetChannelProcessingMode = 10,
  kOrdSetEPGeneratorInitDelay = 11,
  kOrdGetEPGeneratorSeed = 12,
  kOrdQZRVCLPreTranslateDllMsg = 13,
  kOrdSetCurrentTime = 14,
  kOrdSetZScoreMethod = 15,
  kOrdSetPrevTime = 16,
  kOrdSecondInputAsConstant = 17,
  kOrdSetBloodPressureList = 18,
  kOrdRequestBloodPressureUnitStart = 19,
  kOrdCreatePrivateData = 20,
  kOrdSetProcessingPollRate = 21,
  kOrdSetAVSyncList = 22,
  kOrdSetRejSegmentList = 23,
  kOrdClearAVSyncListLive = 24,
};
