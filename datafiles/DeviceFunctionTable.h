// The entries of the device bridge's function table that the session
// checks call on the user-interface thread. The bridge fills the real table
// when the devices are loaded; whoever loads it points g_pDeviceFunctions at
// an object that answers through it, and tests at a fake. With no table the
// entries answer as the bridge does when the devices are not open.
#pragma once

#include <cstdint>

class IDeviceFunctionTable {
 public:
  virtual ~IDeviceFunctionTable() = default;
  // Entry 10: bit j set when input A+j of the encoder (index from 0) has a
  // sensor attached; 0 when the devices are not open.
  virtual uint32_t GetSensorStatus(int encoderIndex) = 0;
  // Entry 19: the sensor code on a device channel, in the channel sets'
  // sensor-type numbering (254 none, 255 kind 1, 253 untranslatable).
  virtual int32_t GetSensorCode(int32_t channelHandle) = 0;
  // Entry 27: sets the model of an open encoder.
  virtual bool SetEncoderModelType(int32_t encoderHandle, int32_t modelCode) = 0;
  // Entries 61, 63, 64: the sensor calibration schemes; -1 on failure.
  virtual int32_t GetCalibrationSchemeCount() = 0;
  virtual int32_t GetCalibrationSchemeSensorType(int32_t scheme) = 0;
  virtual int32_t GetCalibrationSchemeUnitType(int32_t scheme) = 0;
};

// The table of the loaded bridge; none while the devices are not loaded.
extern IDeviceFunctionTable* g_pDeviceFunctions;

// The entries through g_pDeviceFunctions, with the failure answers when
// there is no table.
uint32_t DeviceSensorStatus(int encoderIndex);
int32_t DeviceSensorCode(int32_t channelHandle);
int32_t DeviceCalibrationSchemeCount();
int32_t DeviceCalibrationSchemeSensorType(int32_t scheme);
int32_t DeviceCalibrationSchemeUnitType(int32_t scheme);
