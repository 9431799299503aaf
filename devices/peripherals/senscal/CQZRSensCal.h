// QZRSensCal: keeps sensor zeroing and calibration values in the user's XML
// database, tells which live inputs are due for calibration and writes the
// stored gains and offsets into a live control's channels. It never talks
// to hardware: everything goes through the live control's IQZRLive.
#pragma once

#include <string>

#include "com/ComPtr.h"
#include "com/DispatchImpl.h"
#include "com/ErrorInfo.h"
#include "com/Object.h"
#include "devices/live/IQZRLive.h"
#include "devices/peripherals/CQZRSensCalDB.h"
#include "devices/peripherals/CQZRSensCalDlg.h"
#include "devices/peripherals/IQZRSensCal.h"
#include "mfc/CBitmap.h"

class CQZRSensCal final : public com::Object<com::DispatchImpl<IQZRSensCal2, CQZRSensCal>, ISupportErrorInfo> {
 public:
  HRESULT FinalConstruct();
  // Both control interfaces publish their failures as error objects.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  HRESULT get_LogFilePath(BSTR* path) override;
  HRESULT put_LogFilePath(BSTR path) override;
  HRESULT get_DatabasePath(BSTR* path) override;
  HRESULT put_DatabasePath(BSTR path) override;
  HRESULT QuerySensCalData(IUnknown* live, IQZRSensCalData** data) override;
  HRESULT ApplySensCalData(IUnknown* live, IQZRSensCalData* data, LONG forceMode) override;
  HRESULT ShowCalDialog(IUnknown* live, IQZRSensCalData** data) override;
  HRESULT get_SchemeCount(LONG* count) override;
  HRESULT get_SchemeType(LONG index, LONG* type) override;
  HRESULT get_SchemeSensorType(LONG index, LONG* type) override;
  HRESULT get_SchemeUnitType(LONG index, LONG* type) override;
  HRESULT get_FreeEditMode(LONG* on) override;
  HRESULT put_FreeEditMode(LONG on) override;
  HRESULT get_SchemesPath(BSTR* path) override;
  HRESULT put_SchemesPath(BSTR path) override;

  static std::span<const com::DispatchMember<CQZRSensCal>> DispatchMembers(std::type_identity<IQZRSensCal2>);

 private:
  UINT OpenUserDatabase();
  UINT OpenSchemes();
  // Reports text number `number` for member `member` and answers `hr`, or
  // S_OK for 22539.
  HRESULT Report(const char16_t* member, HRESULT hr, UINT number);
  // Installs the database error's current text as the error of `member` and
  // answers `hr`.
  HRESULT Publish(const char16_t* member, HRESULT hr);
  // Runs a member's body: whatever it throws never leaves the control, the
  // caller gets E_UNEXPECTED.
  template <class Body>
  HRESULT Guarded(const char16_t* member, Body&& body) {
    try {
      return body();
    } catch (...) {
      return Publish(member, E_UNEXPECTED);
    }
  }
  HRESULT QueryOrShow(const char16_t* member, IUnknown* live, IQZRSensCalData** data, bool show);
  HRESULT Apply(IUnknown* live, IQZRSensCalData* data, LONG forceMode);
  // The scheme of the joint index space: calibration schemes, then zeroing.
  const CQZRSensCalDBScheme* SchemeAt(LONG index) const;
  HRESULT SchemeValue(const char16_t* member, LONG index, LONG* out, LONG (*read)(const CQZRSensCalDBScheme&, bool));

  std::u16string databasePath_;
  std::u16string schemesPath_;
  // Owns the database, the record list, the live object of the last dialog
  // and the log file path.
  CQZRSensCalDlg wizard_;
  CQZRSensCalDB& db_ = wizard_.Database();
  CBitmap picture_;
};
