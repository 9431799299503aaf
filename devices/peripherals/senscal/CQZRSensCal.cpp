#include "devices/peripherals/senscal/CQZRSensCal.h"

#include <new>

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "com/ErrorInfo.h"
#include "com/Server.h"
#include "devices/live/IQZRLive.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/SensCalPictures.h"
#include "devices/peripherals/senscal/CQZRSensCalData.h"

namespace {

// One language library for the whole control library, loaded by the first
// object that finds it and kept until the library is unloaded.
CQZRAPILanguageDll& Language() {
  static CQZRAPILanguageDll language;
  return language;
}

std::u16string ModulePath() { return com::LibraryPath(reinterpret_cast<const void*>(&Language)); }

std::u16string ModuleFolder() {
  const std::u16string path = ModulePath();
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

HRESULT CopyOut(const std::u16string& text, bool isNull, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = isNull ? nullptr : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return S_OK;
}

std::u16string Text(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

// Member names as the late-bound clients call them. The methods that take a
// live object or a data object are called by vtable only.
const com::DispatchMember<CQZRSensCal> kSensCalMembers[] = {
    com::PropGet<&CQZRSensCal::get_LogFilePath>(u"LogFilePath", 1),
    com::PropPut<&CQZRSensCal::put_LogFilePath>(u"LogFilePath", 1),
    com::PropGet<&CQZRSensCal::get_DatabasePath>(u"DatabasePath", 2),
    com::PropPut<&CQZRSensCal::put_DatabasePath>(u"DatabasePath", 2),
    com::PropGet<&CQZRSensCal::get_SchemeCount>(u"SchemeCount", 6),
    com::PropGet<&CQZRSensCal::get_SchemeType>(u"SchemeType", 7),
    com::PropGet<&CQZRSensCal::get_SchemeSensorType>(u"SchemeSensorType", 8),
    com::PropGet<&CQZRSensCal::get_SchemeUnitType>(u"SchemeUnitType", 9),
    com::PropGet<&CQZRSensCal::get_FreeEditMode>(u"FreeEditMode", 10),
    com::PropPut<&CQZRSensCal::put_FreeEditMode>(u"FreeEditMode", 10),
    com::PropGet<&CQZRSensCal::get_SchemesPath>(u"SchemesPath", 11),
    com::PropPut<&CQZRSensCal::put_SchemesPath>(u"SchemesPath", 11),
};

}  // namespace

std::span<const com::DispatchMember<CQZRSensCal>> CQZRSensCal::DispatchMembers(std::type_identity<IQZRSensCal2>) {
  return kSensCalMembers;
}

HRESULT CQZRSensCal::InterfaceSupportsErrorInfo(REFIID riid) {
  return riid == IID_IQZRSensCal || riid == IID_IQZRSensCal2 ? S_OK : S_FALSE;
}

HRESULT CQZRSensCal::FinalConstruct() {
  Language().Load(ModulePath(), kQZRAPILangSensCalFirst, kQZRAPILangVersion2Last);
  wizard_.SetLanguage(&Language());
  if (!picture_.Attach(::LoadBitmap(senscal::ResourceInstance(), MAKEINTRESOURCE(senscal::kControlBitmap))))
    return E_FAIL;
  const std::u16string folder = ModuleFolder();
  if (db_.OpenUserDatabase(folder + u"qzrsenscal.xml") == kSensCalNoError) databasePath_ = folder + u"qzrsenscal.xml";
  if (db_.OpenSchemes(folder + kSensCalSchemesFile) == kSensCalNoError) schemesPath_ = folder + kSensCalSchemesFile;
  return S_OK;
}

UINT CQZRSensCal::OpenUserDatabase() {
  if (databasePath_.empty()) db_.SetError(kSensCalNoDatabasePath);
  return db_.OpenUserDatabase(databasePath_);
}

UINT CQZRSensCal::OpenSchemes() { return db_.OpenSchemes(schemesPath_.empty() ? databasePath_ : schemesPath_); }

HRESULT CQZRSensCal::Report(const char16_t* member, HRESULT hr, UINT number) {
  if (number == kSensCalNoError) return S_OK;
  if (number == kSensCalDataObjectFailed || number == kSensCalNoLive || number == kSensCalBadDataPointer)
    db_.SetError(number);
  return Publish(member, hr);
}

HRESULT CQZRSensCal::Publish(const char16_t* member, HRESULT hr) {
  std::u16string description;
  db_.GetErrorText(description);
  const std::u16string source = std::u16string(u"CQZRSensCal::") + member;
  return com::ReportError(hr, description.c_str(), source.c_str(), CLSID_QZRSensCal);
}

HRESULT CQZRSensCal::get_LogFilePath(BSTR* path) {
  return CopyOut(wizard_.LogFilePath(), wizard_.LogFilePath().empty(), path);
}

HRESULT CQZRSensCal::put_LogFilePath(BSTR path) {
  return Guarded(u"put_LogFilePath", [&] {
    wizard_.SetLogFilePath(Text(path));
    return S_OK;
  });
}

HRESULT CQZRSensCal::get_DatabasePath(BSTR* path) { return CopyOut(databasePath_, false, path); }

HRESULT CQZRSensCal::put_DatabasePath(BSTR path) {
  const HRESULT hr = Guarded(u"put_DatabasePath", [&] {
    databasePath_ = Text(path);
    return Report(u"put_DatabasePath", E_FAIL, OpenUserDatabase());
  });
  if (FAILED(hr)) databasePath_.clear();
  return hr;
}

HRESULT CQZRSensCal::get_SchemesPath(BSTR* path) { return CopyOut(schemesPath_, false, path); }

HRESULT CQZRSensCal::put_SchemesPath(BSTR path) {
  const HRESULT hr = Guarded(u"put_SchemesPath", [&] {
    schemesPath_ = Text(path);
    return Report(u"put_SchemesPath", E_FAIL, OpenSchemes());
  });
  if (FAILED(hr)) schemesPath_.clear();
  return hr;
}

HRESULT CQZRSensCal::QuerySensCalData(IUnknown* live, IQZRSensCalData** data) {
  return Guarded(u"QuerySensCalData", [&] { return QueryOrShow(u"QuerySensCalData", live, data, false); });
}

HRESULT CQZRSensCal::ShowCalDialog(IUnknown* live, IQZRSensCalData** data) {
  return Guarded(u"ShowCalDialog", [&] { return QueryOrShow(u"ShowCalDialog", live, data, true); });
}

HRESULT CQZRSensCal::QueryOrShow(const char16_t* member, IUnknown* live, IQZRSensCalData** data, bool show) {
  if (const UINT opened = OpenUserDatabase(); opened != kSensCalNoError) return Report(member, E_FAIL, opened);
  if (show) {
    if (const UINT opened = OpenSchemes(); opened != kSensCalNoError) return Report(member, E_FAIL, opened);
  }
  CComPtr<IQZRLive> liveControl;
  if (!live || FAILED(live->QueryInterface(IID_IQZRLive, reinterpret_cast<void**>(&liveControl))))
    return Report(member, E_INVALIDARG, kSensCalNoLive);
  bool returnRecords = true;
  if (show) {
    wizard_.SetLive(liveControl);
    // Records go back only from a wizard that was shown.
    returnRecords = wizard_.RunModal(::GetActiveWindow()) == 1;
  } else {
    // A failing enumeration is not reported: what was gathered is returned.
    wizard_.RebuildRecords(liveControl);
  }
  if (!data) return Report(member, E_INVALIDARG, kSensCalBadDataPointer);
  CComPtr<CQZRSensCalData> snapshot(new (std::nothrow) CQZRSensCalData);
  if (!snapshot) return Report(member, E_FAIL, kSensCalDataObjectFailed);
  if (returnRecords)
    for (const CQZRSensCalDBChannel& record : wizard_.Records()) snapshot->Append(record);
  *data = snapshot.Detach();
  return S_OK;
}

HRESULT CQZRSensCal::ApplySensCalData(IUnknown* live, IQZRSensCalData* data, LONG forceMode) {
  return Guarded(u"ApplySensCalData", [&] { return Apply(live, data, forceMode); });
}

HRESULT CQZRSensCal::Apply(IUnknown* live, IQZRSensCalData* data, LONG forceMode) {
  if (const UINT opened = OpenUserDatabase(); opened != kSensCalNoError)
    return Report(u"ApplySensCalData", E_FAIL, opened);
  CComPtr<IQZRLive> liveControl;
  CComPtr<IQZRSensCalData> snapshot;
  if (!live || !data || FAILED(live->QueryInterface(IID_IQZRLive, reinterpret_cast<void**>(&liveControl))) ||
      FAILED(data->QueryInterface(IID_IQZRSensCalData, reinterpret_cast<void**>(&snapshot))))
    return E_INVALIDARG;
  LONG count = 0;
  if (HRESULT hr = snapshot->get_Count(&count); FAILED(hr)) return hr;
  for (LONG i = 0; i < count; ++i) {
    LONG active = 0;
    LONG valid = 0;
    LONG due = 0;
    LONG unit = 0;
    LONG type = 0;
    LONG physical = 0;
    FLOAT gain = 1.0f;
    FLOAT offset = 0.0f;
    BSTR serial = nullptr;
    // A failing read ends the pass; what was applied stays, and the caller
    // learns of the failure.
    if (HRESULT hr = snapshot->get_IsActive(i, &active); FAILED(hr)) return hr;
    if (!active) continue;
    if (HRESULT hr = snapshot->get_IsValid(i, &valid); FAILED(hr)) return hr;
    if (HRESULT hr = snapshot->get_IsDue(i, &due); FAILED(hr)) return hr;
    const bool dueAllowed = !due || forceMode == QZRSENSCAL_FORCE_DUE_SENSORS || forceMode == QZRSENSCAL_FORCE_CALIBRATION;
    const bool validAllowed = valid || forceMode == QZRSENSCAL_FORCE_CALIBRATION;
    if (!dueAllowed || !validAllowed) continue;
    HRESULT hr = snapshot->get_EncoderSN(i, &serial);
    const std::u16string encoderSN = Text(serial);
    SysFreeString(serial);
    if (SUCCEEDED(hr)) hr = snapshot->get_UnitType(i, &unit);
    if (SUCCEEDED(hr)) hr = snapshot->get_Type(i, &type);
    if (SUCCEEDED(hr)) hr = snapshot->get_EncoderPhysicalChannelIndex(i, &physical);
    if (SUCCEEDED(hr)) hr = snapshot->get_Gain(i, &gain);
    if (SUCCEEDED(hr)) hr = snapshot->get_Offset(i, &offset);
    if (FAILED(hr)) return hr;
    LONG channel = -1;
    for (HRESULT walk = liveControl->GetFirstChannelHND(&channel); SUCCEEDED(walk) && channel >= 0;
         walk = liveControl->GetNextChannelHND(&channel)) {
      LONG encoder = -1;
      BSTR channelSerial = nullptr;
      LONG channelPhysical = -1;
      LONG channelType = -1;
      LONG channelUnit = -1;
      if (FAILED(liveControl->get_ChannelEncoderHND(channel, &encoder)) ||
          FAILED(liveControl->get_SerialNumber(encoder, &channelSerial)))
        break;
      const bool sameEncoder = Text(channelSerial) == encoderSN;
      SysFreeString(channelSerial);
      if (FAILED(liveControl->get_ChannelPhysicalIndex(channel, &channelPhysical)) ||
          FAILED(liveControl->get_SensorType(channel, &channelType)) ||
          FAILED(liveControl->get_UnitType(channel, &channelUnit)))
        break;
      if (!sameEncoder || channelPhysical != physical || channelType != type || channelUnit != unit) continue;
      if (FAILED(liveControl->put_ChannelScale(channel, gain)) ||
          FAILED(liveControl->put_ChannelOffset(channel, offset)))
        break;
    }
  }
  return S_OK;
}

const CQZRSensCalDBScheme* CQZRSensCal::SchemeAt(LONG index) const {
  const auto& calibration = db_.CalibrationSchemes();
  const auto& zeroing = db_.ZeroingSchemes();
  if (index < 0) return nullptr;
  const auto at = static_cast<size_t>(index);
  if (at < calibration.size()) return &calibration[at];
  if (at - calibration.size() < zeroing.size()) return &zeroing[at - calibration.size()];
  return nullptr;
}

HRESULT CQZRSensCal::SchemeValue(const char16_t* member, LONG index, LONG* out,
                                 LONG (*read)(const CQZRSensCalDBScheme&, bool)) {
  if (!out) return E_INVALIDARG;
  return Guarded(member, [&] {
    if (const UINT opened = OpenSchemes(); opened != kSensCalNoError) return Report(member, E_FAIL, opened);
    const CQZRSensCalDBScheme* scheme = SchemeAt(index);
    if (!scheme) return E_INVALIDARG;
    *out = read(*scheme, static_cast<size_t>(index) < db_.CalibrationSchemes().size());
    return S_OK;
  });
}

HRESULT CQZRSensCal::get_SchemeCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  return Guarded(u"get_SchemeCount", [&] {
    if (const UINT opened = OpenSchemes(); opened != kSensCalNoError) return Report(u"get_SchemeCount", E_FAIL, opened);
    *count = static_cast<LONG>(db_.CalibrationSchemes().size() + db_.ZeroingSchemes().size());
    return S_OK;
  });
}

HRESULT CQZRSensCal::get_SchemeType(LONG index, LONG* type) {
  return SchemeValue(u"get_SchemeType", index, type, [](const CQZRSensCalDBScheme&, bool calibration) -> LONG {
    return calibration ? QZRSENSCAL_SCHT_CALIBRATION : QZRSENSCAL_SCHT_ZEROING;
  });
}

HRESULT CQZRSensCal::get_SchemeSensorType(LONG index, LONG* type) {
  return SchemeValue(u"get_SchemeSensorType", index, type,
                     [](const CQZRSensCalDBScheme& scheme, bool) -> LONG { return scheme.sensorType; });
}

HRESULT CQZRSensCal::get_SchemeUnitType(LONG index, LONG* type) {
  return SchemeValue(u"get_SchemeUnitType", index, type,
                     [](const CQZRSensCalDBScheme& scheme, bool) -> LONG { return scheme.unitType; });
}

HRESULT CQZRSensCal::get_FreeEditMode(LONG* on) {
  if (!on) return E_INVALIDARG;
  return Guarded(u"get_FreeEditMode", [&] {
    if (const UINT opened = OpenSchemes(); opened != kSensCalNoError) return Report(u"get_FreeEditMode", E_FAIL, opened);
    *on = db_.FreeCalibrationEdit() ? 1 : 0;
    return S_OK;
  });
}

HRESULT CQZRSensCal::put_FreeEditMode(LONG) { return E_NOTIMPL; }
