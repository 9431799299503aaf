// QZRSessionMgr: the sessions an encoder recorded on its own, on its memory
// card or as session files in a folder. The device bridge selects a root
// location through it, lists and describes the sessions, copies them out,
// deletes them, rebuilds a card and sets the card's clock request.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "com/DispatchImpl.h"
#include "com/ErrorInfo.h"
#include "com/Object.h"
#include "devices/live/CQZRSession.h"
#include "devices/peripherals/CQZRRootLocation.h"
#include "devices/peripherals/IQZRSessionMgr.h"

class CQZRMasterSessionFile;

// The object is always in one of three states: no valid root, a root without a selection, or a
// root with one. put_RootLocation and Rebuild drop back to the first, SelectSession leads to the
// last, and the delete members may return from it to the second.
class CQZRSessionMgr final : public com::Object<com::DispatchImpl<IQZRSessionMgr, CQZRSessionMgr>, ISupportErrorInfo> {
 public:
  // The control interface publishes its failures as error objects.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;
  // Runs once during creation, after the constructor and before a client gets an interface
  // pointer.
  HRESULT FinalConstruct();

  HRESULT DeleteSessions() override;
  HRESULT DeleteSession() override;
  HRESULT SelectSession(LONG index) override;
  HRESULT TranscribeSession(BSTR destination, LONG mode) override;
  HRESULT TranscribeSessions(BSTR destination, LONG mode) override;
  // Works on the file named in the argument, not on the current root, yet gives up that root and
  // its selection.
  HRESULT Rebuild(BSTR masterSessionFile, LONG mode) override;
  HRESULT get_RootLocation(BSTR* path) override;
  HRESULT put_RootLocation(BSTR path) override;
  HRESULT get_LastError(LONG* error) override;
  HRESULT get_SessionCount(LONG* count) override;
  HRESULT get_Version(LONG* version) override;
  HRESULT get_ChannelPhysicalIndex(LONG index, LONG* physical) override;
  HRESULT get_Comment(BSTR* comment) override;
  HRESULT put_Comment(BSTR comment) override;
  HRESULT get_EncoderChannelCount(LONG* count) override;
  HRESULT get_EncoderFirmwareVersion(LONG* version) override;
  HRESULT get_EncoderHardwareVersion(LONG* version) override;
  HRESULT get_EncoderID(LONG* id) override;
  HRESULT get_EncoderModelName(BSTR* name) override;
  HRESULT get_EncoderModelType(LONG* model) override;
  HRESULT get_ProtocolType(LONG* protocol) override;
  HRESULT GetCITEntry(LONG index, T_CIT_Entry* entry) override;
  HRESULT get_SessionDateTime(DATE* time) override;
  HRESULT get_SessionDuration(FLOAT* seconds) override;
  HRESULT get_SessionFileName(BSTR* path) override;
  HRESULT get_SessionHeaderVersion(LONG* version) override;
  HRESULT get_SensorID(LONG physicalChannel, LONG* sensor) override;
  HRESULT get_SensorConnected(LONG physicalChannel, LONG* connected) override;
  HRESULT get_SensorStatus(LONG* status) override;
  HRESULT get_SerialNumber(BSTR* serial) override;
  HRESULT GetTupleLONG(LONG tupleId, LONG index, LONG* value) override;
  HRESULT GetTupleFLOAT(LONG tupleId, LONG index, FLOAT* value) override;
  HRESULT GetTupleBSTR(LONG tupleId, LONG index, BSTR* value) override;
  HRESULT GetTupleDATE(LONG tupleId, LONG index, DATE* value) override;
  HRESULT get_RTCSettingValue(DATE* value) override;
  HRESULT put_RTCSettingValue(DATE value) override;
  HRESULT get_RTCSettingESN(BSTR* serial) override;
  HRESULT put_RTCSettingESN(BSTR serial) override;
  HRESULT get_RTCSettingState(LONG* state) override;
  HRESULT put_RTCSettingState(LONG state) override;
  HRESULT get_RootLocationType(LONG* type) override;
  HRESULT GetMSFH(T_MSFH2* header) override;
  HRESULT GetSSH(T_SSH2* header) override;
  HRESULT DiscoverDataSources(LONG searchLocations, LONG* found) override;
  HRESULT get_DiscoveredSourceType(LONG index, QZRAPI_DATA_SOURCE_TYPES* type) override;
  HRESULT get_DiscoveredSourceLocation(LONG index, BSTR* location) override;
  HRESULT get_DiscoveredSourceDescription(LONG index, BSTR* text) override;
  HRESULT get_SensorStatusChanged(LONG* changed) override;
  HRESULT GetTupleSize(LONG tupleId, LONG index, LONG* size) override;
  HRESULT GetTranscribeModesText(QZRAPI_TRANSCRIBE_MODES mode, BSTR* text) override;
  HRESULT GetDataSourceTypesText(QZRAPI_DATA_SOURCE_TYPES type, BSTR* text) override;
  HRESULT GetMsfRebuildModesText(QZRAPI_MSF_REBUILD_MODES mode, BSTR* text) override;
  HRESULT GetRtcUpdateModesText(QZRAPI_RTC_UPDATE_MODES mode, BSTR* text) override;
  HRESULT get_RecordedChannelCount(LONG* count) override;
  HRESULT GetTupleIdText(QZRAPI_TUPLE_ID id, BSTR* text) override;

  // The type_identity argument carries no data; it only names the interface whose member table is
  // wanted.
  static std::span<const com::DispatchMember<CQZRSessionMgr>> DispatchMembers(std::type_identity<IQZRSessionMgr>);

 private:
  // Builds the report for a failed check and returns its HRESULT. It throws nothing of its own
  // accord, so it can be used outside Guard.
  HRESULT Fail(const TCHAR* method, uint32_t code) const;
  // Runs a member's work, reporting what the session classes raise.
  template <class F>
  HRESULT Guard(F&& work);
  // The common checks of the members that describe the selected session.
  template <class T, class F>
  HRESULT SessionGet(const TCHAR* method, T* out, F&& read);
  // Adds the tuple search to the checks of SessionGet, so a reader is handed a tuple that exists,
  // though its size is still the reader's to check.
  template <class T, class F>
  HRESULT TupleGet(const TCHAR* method, LONG id, LONG index, T* out, F&& read);
  // Needs a valid root that is a card but no selected session. The out pointer doubles as the
  // input of the setters.
  template <class T, class F>
  HRESULT ClockMember(const TCHAR* method, T* out, F&& work);

  // The path as last set, kept even when it could not be opened; without a value until the first
  // put_RootLocation.
  std::optional<std::u16string> rootText_;
  // Owns the opened card or folder. Null before a location is opened and after put_RootLocation or
  // Rebuild has released it.
  std::unique_ptr<CQZRRootLocation> root_;
  // The flag the members test before they use root_. While it is true, root_ is not null.
  bool rootValid_ = false;
  // Not owned: the session belongs to the root, so this has to be cleared or fetched again
  // whenever root_ is replaced or its sessions are deleted. Null means that nothing is selected.
  CQZRSession* selected_ = nullptr;
};
