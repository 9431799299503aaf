/*
 * Passes each call on to the object behind g_pDeviceFunctions, testing the pointer every time, so
 * the table may come and go between calls.
 */
#include "datafiles/DeviceFunctionTable.h"

IDeviceFunctionTable* g_pDeviceFunctions = nullptr;

uint32_t DeviceSensorStatus(int encoderIndex) {
  return g_pDeviceFunctions ? g_pDeviceFunctions->GetSensorStatus(encoderIndex) : 0;
}

int32_t DeviceSensorCode(int32_t channelHandle) {
  // 254 means no sensor, so a missing table looks like an empty channel.
  return g_pDeviceFunctions ? g_pDeviceFunctions->GetSensorCode(channelHandle) : 254;
}

int32_t DeviceCalibrationSchemeCount() {
  return g_pDeviceFunctions ? g_pDeviceFunctions->GetCalibrationSchemeCount() : -1;
}

int32_t DeviceCalibrationSchemeSensorType(int32_t scheme) {
  return g_pDeviceFunctions ? g_pDeviceFunctions->GetCalibrationSchemeSensorType(scheme) : -1;
}

int32_t DeviceCalibrationSchemeUnitType(int32_t scheme) {
  return g_pDeviceFunctions ? g_pDeviceFunctions->GetCalibrationSchemeUnitType(scheme) : -1;
}
