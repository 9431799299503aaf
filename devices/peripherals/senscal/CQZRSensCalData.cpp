#include "devices/peripherals/senscal/CQZRSensCalData.h"

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "com/OleDate.h"
#include "devices/peripherals/QZRControlBase.h"
#include "win32/Time.h"

namespace {

// The local date and time of the call as a DATE.
DATE Now() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  DATE date = 0;
  SystemTimeToVariantTime(&now, &date);
  return date;
}

std::optional<DATE> DueDate(const CQZRSensCalDBChannel& record) {
  if (!record.calibrationDate || !record.reminderDays) return std::nullopt;
  return com::LinearToDate(com::DateToLinear(*record.calibrationDate) + *record.reminderDays);
}

const com::DispatchMember<CQZRSensCalData> kSensCalDataMembers[] = {
    com::PropGet<&CQZRSensCalData::get_Count>(u"Count", 1),
    com::PropGet<&CQZRSensCalData::get_IsDue>(u"IsDue", 2),
    com::PropGet<&CQZRSensCalData::get_IsDone>(u"IsDone", 3),
    com::PropGet<&CQZRSensCalData::get_Date, VT_DATE>(u"Date", 4),
    com::PropGet<&CQZRSensCalData::get_Offset>(u"Offset", 5),
    com::PropGet<&CQZRSensCalData::get_Gain>(u"Gain", 6),
    com::PropGet<&CQZRSensCalData::get_IsActive>(u"IsActive", 7),
    com::PropGet<&CQZRSensCalData::get_IsForced>(u"IsForced", 8),
    com::PropGet<&CQZRSensCalData::get_UnitType>(u"UnitType", 9),
    com::PropGet<&CQZRSensCalData::get_SensorSN>(u"SensorSN", 10),
    com::PropGet<&CQZRSensCalData::get_EncoderSN>(u"EncoderSN", 11),
    com::PropGet<&CQZRSensCalData::get_UnitTypeStringSuffix>(u"UnitTypeStringSuffix", 12),
    com::PropGet<&CQZRSensCalData::get_EncoderPhysicalChannelIndex>(u"EncoderPhysicalChannelIndex", 13),
    com::PropGet<&CQZRSensCalData::get_DueDate, VT_DATE>(u"DueDate", 14),
    com::PropGet<&CQZRSensCalData::get_Type>(u"Type", 15),
    com::PropGet<&CQZRSensCalData::get_IsValid>(u"IsValid", 16),
    com::PropGet<&CQZRSensCalData::get_IsAnyDueSensor>(u"IsAnyDueSensor", 17),
    com::PropGet<&CQZRSensCalData::get_IsAnyCalAnomaly>(u"IsAnyCalAnomaly", 18),
};

}  // namespace

std::span<const com::DispatchMember<CQZRSensCalData>> CQZRSensCalData::DispatchMembers(
    std::type_identity<IQZRSensCalData>) {
  return kSensCalDataMembers;
}

bool CQZRSensCalData::IsDue(const CQZRSensCalDBChannel& record, DATE now) {
  const auto due = DueDate(record);
  // Dates before 1899-12-30 count backwards in their whole part.
  return due && com::DateToLinear(*due) < com::DateToLinear(now);
}

bool CQZRSensCalData::IsValid(const CQZRSensCalDBChannel& record) {
  return record.encoderSN && record.index && record.unit && record.offset && record.zeroingDate;
}

template <class T, class Read>
HRESULT CQZRSensCalData::Get(LONG index, T* out, Read read) const {
  if (!out || index < 0 || static_cast<size_t>(index) >= records_.size()) return E_INVALIDARG;
  *out = read(records_[static_cast<size_t>(index)]);
  return S_OK;
}

HRESULT CQZRSensCalData::get_Count(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = static_cast<LONG>(records_.size());
  return S_OK;
}

HRESULT CQZRSensCalData::get_IsDue(LONG index, LONG* due) {
  const DATE now = Now();
  return Get(index, due, [now](const CQZRSensCalDBChannel& r) -> LONG { return IsDue(r, now); });
}

HRESULT CQZRSensCalData::get_IsDone(LONG index, LONG* done) {
  return Get(index, done, [](const CQZRSensCalDBChannel& r) -> LONG { return r.calibrationDate.has_value(); });
}

HRESULT CQZRSensCalData::get_Date(LONG index, DATE* date) {
  return Get(index, date, [](const CQZRSensCalDBChannel& r) { return r.calibrationDate.value_or(0.0); });
}

HRESULT CQZRSensCalData::get_Offset(LONG index, FLOAT* offset) {
  return Get(index, offset, [](const CQZRSensCalDBChannel& r) { return r.Offset(); });
}

HRESULT CQZRSensCalData::get_Gain(LONG index, FLOAT* gain) {
  return Get(index, gain, [](const CQZRSensCalDBChannel& r) { return r.Gain(); });
}

HRESULT CQZRSensCalData::get_IsActive(LONG index, LONG* active) {
  return Get(index, active, [](const CQZRSensCalDBChannel& r) -> LONG { return r.active.value_or(false); });
}

HRESULT CQZRSensCalData::get_IsForced(LONG index, LONG* forced) {
  LONG ignored = 0;
  const HRESULT hr = Get(index, forced ? &ignored : nullptr, [](const CQZRSensCalDBChannel&) { return 0; });
  return FAILED(hr) ? hr : E_NOTIMPL;
}

HRESULT CQZRSensCalData::get_UnitType(LONG index, LONG* unit) {
  return Get(index, unit, [](const CQZRSensCalDBChannel& r) { return r.Unit(); });
}

HRESULT CQZRSensCalData::get_SensorSN(LONG index, BSTR* serial) {
  return Get(index, serial,
             [](const CQZRSensCalDBChannel& r) { return SysAllocString(r.sensorSN.value_or(u"").c_str()); });
}

HRESULT CQZRSensCalData::get_EncoderSN(LONG index, BSTR* serial) {
  // Checked before the copy is made, which would otherwise have nowhere to go.
  if (!serial) return E_INVALIDARG;
  BSTR text = nullptr;
  const HRESULT hr = Get(index, &text, [](const CQZRSensCalDBChannel& r) {
    return SysAllocString(r.encoderSN.value_or(u"").c_str());
  });
  if (FAILED(hr)) return hr;
  if (!text) return E_UNEXPECTED;
  *serial = text;
  return S_OK;
}

HRESULT CQZRSensCalData::get_UnitTypeStringSuffix(LONG index, BSTR* suffix) {
  BSTR ignored = nullptr;
  const HRESULT hr = Get(index, suffix ? &ignored : nullptr, [](const CQZRSensCalDBChannel&) { return BSTR{}; });
  return FAILED(hr) ? hr : E_NOTIMPL;
}

HRESULT CQZRSensCalData::get_EncoderPhysicalChannelIndex(LONG index, LONG* physical) {
  return Get(index, physical, [](const CQZRSensCalDBChannel& r) { return r.Index(); });
}

HRESULT CQZRSensCalData::get_DueDate(LONG index, DATE* date) {
  return Get(index, date, [](const CQZRSensCalDBChannel& r) { return DueDate(r).value_or(0.0); });
}

HRESULT CQZRSensCalData::get_Type(LONG index, LONG* type) {
  return Get(index, type, [](const CQZRSensCalDBChannel& r) { return r.Type(); });
}

HRESULT CQZRSensCalData::get_IsValid(LONG index, LONG* valid) {
  return Get(index, valid, [](const CQZRSensCalDBChannel& r) -> LONG { return IsValid(r); });
}

HRESULT CQZRSensCalData::get_IsAnyDueSensor(LONG* due) {
  if (!due) return E_INVALIDARG;
  const DATE now = Now();
  *due = 0;
  for (const CQZRSensCalDBChannel& record : records_)
    if (IsDue(record, now)) *due = 1;
  return S_OK;
}

HRESULT CQZRSensCalData::get_IsAnyCalAnomaly(LONG* anomaly) {
  if (!anomaly) return E_INVALIDARG;
  *anomaly = 0;
  return S_OK;
}
