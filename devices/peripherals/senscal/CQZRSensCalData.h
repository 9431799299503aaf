// QZRSensCalData: a read-only snapshot of calibration records, one per
// physical input of the live encoders, filled once by the control.
#pragma once

#include "com/DispatchImpl.h"
#include "com/Object.h"
#include "devices/peripherals/CQZRSensCalDBChannel.h"
#include "devices/peripherals/IQZRSensCal.h"

class CQZRSensCalData final : public com::Object<com::DispatchImpl<IQZRSensCalData, CQZRSensCalData>> {
 public:
  // Appends a copy of the record (while the control fills the snapshot).
  void Append(const CQZRSensCalDBChannel& record) { records_.push_back(record); }

  // Whether the record's calibration date plus its reminder lies before `now`.
  static bool IsDue(const CQZRSensCalDBChannel& record, DATE now);
  static bool IsValid(const CQZRSensCalDBChannel& record);

  HRESULT get_Count(LONG* count) override;
  HRESULT get_IsDue(LONG index, LONG* due) override;
  HRESULT get_IsDone(LONG index, LONG* done) override;
  HRESULT get_Date(LONG index, DATE* date) override;
  HRESULT get_Offset(LONG index, FLOAT* offset) override;
  HRESULT get_Gain(LONG index, FLOAT* gain) override;
  HRESULT get_IsActive(LONG index, LONG* active) override;
  HRESULT get_IsForced(LONG index, LONG* forced) override;
  HRESULT get_UnitType(LONG index, LONG* unit) override;
  HRESULT get_SensorSN(LONG index, BSTR* serial) override;
  HRESULT get_EncoderSN(LONG index, BSTR* serial) override;
  HRESULT get_UnitTypeStringSuffix(LONG index, BSTR* suffix) override;
  HRESULT get_EncoderPhysicalChannelIndex(LONG index, LONG* physical) override;
  HRESULT get_DueDate(LONG index, DATE* date) override;
  HRESULT get_Type(LONG index, LONG* type) override;
  HRESULT get_IsValid(LONG index, LONG* valid) override;
  HRESULT get_IsAnyDueSensor(LONG* due) override;
  HRESULT get_IsAnyCalAnomaly(LONG* anomaly) override;

  static std::span<const com::DispatchMember<CQZRSensCalData>> DispatchMembers(std::type_identity<IQZRSensCalData>);

 private:
  // Checks the pointer and the index, then writes what `read` gives.
  template <class T, class Read>
  HRESULT Get(LONG index, T* out, Read read) const;

  CQZRSensCalDBChannels records_;
};
