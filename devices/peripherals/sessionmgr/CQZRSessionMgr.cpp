/*
 * Implements a COM automation object that answers questions about recorded sessions by forwarding
 * them to a root location object, which is either a card or a folder. A caller sets RootLocation
 * first and then calls SelectSession; only after that can the session and tuple getters succeed.
 * SessionGet, TupleGet and ClockMember hold the shared checks and run a small lambda under Guard,
 * which turns a thrown CQZRAPI_Exception into a reported HRESULT. The members share rootValid_,
 * root_ and selected_, so code that replaces or empties the root has to keep the three in step.
 */
#include "devices/peripherals/sessionmgr/CQZRSessionMgr.h"

#include <bit>
#include <cstring>

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "com/Server.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/CQZRMasterSessionFile.h"
#include "devices/peripherals/CQZRSessionDirectory.h"
#include "devices/peripherals/QZRControlBase.h"
#include "win32/CodePage.h"

namespace {

constexpr const TCHAR* kClass = u"CQZRSessionMgr";
// Longer tuples read as text give no text.
constexpr uint32_t kMaxTextTuple = 4095;

// One language library serves all objects of this control. The function-local static is built on
// the first call, and FinalConstruct loads it.
CQZRAPILanguageDll& Language() {
  static CQZRAPILanguageDll language;
  return language;
}

// The address of a function compiled into this module tells LibraryPath which module's path is
// wanted.
std::u16string ModulePath() { return com::LibraryPath(reinterpret_cast<const void*>(&Language)); }

// A BSTR carries its own length, so embedded zero characters survive the copy. COM treats a null
// BSTR as an empty string, and so does this.
std::u16string Text(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

// The receiver owns the result and releases it with SysFreeString. Empty text gives a zero-length
// BSTR, not null; null means that memory ran out.
BSTR Alloc(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// For use inside work that runs under Guard, where the exception is caught before it can cross the
// COM boundary; outside Guard the members return Fail instead.
[[noreturn]] void Raise(const TCHAR* method, uint32_t code) { throw CQZRAPI_Exception(kClass, method, code, 0); }

// A required tuple of the selected session.
const T_TupleHead& Tuple(const CQZRSession& session, uint16_t id, const TCHAR* method) {
  const T_TupleHead* tuple = session.FindTuple(id);
  // A tuple that is present but holds no data counts as absent, so callers can rely on at least
  // one data byte. TupleGet makes no such test.
  if (!tuple || CQZRSession::TupleDataSize(tuple) == 0) Raise(method, QZRAPI_E_DATA_NOT_AVAILABLE);
  return *tuple;
}

// LONG is signed, so a stored 0xFFFFFFFF comes out as -1. Callers that read 8-bit or 16-bit fields
// mask the result to that width.
LONG Unsigned(const CQZRSession& session, uint16_t id, const TCHAR* method) {
  return static_cast<LONG>(CQZRSession::TupleUnsigned(&Tuple(session, id, method)));
}

// 8-bit text in the thread's code page, up to its terminator or `limit` bytes.
std::u16string EightBitText(const T_TupleHead& tuple, size_t limit) {
  const auto* bytes = reinterpret_cast<const char*>(CQZRSession::TupleData(&tuple));
  // The size is capped before strnlen looks for the terminator, so an unterminated tuple is not
  // read past its data. With a limit of 8, twelve bytes without a zero give 8 characters' worth of
  // bytes, and "AB" followed by a zero gives 2.
  const size_t size = std::min<size_t>(CQZRSession::TupleDataSize(&tuple), limit);
  return win32::FromCodePage(std::string_view(bytes, strnlen(bytes, size)), CP_THREAD_ACP);
}

// The caller chooses what stands in for a stamp that makes no date: get_SessionDateTime gives 1
// January 2000, while GetTupleDATE lets kQZRInvalidDate through.
DATE DateOf(const T_DATETIME& stamp, DATE invalid) {
  const DATE date = QZRMakeDate(stamp.date.woYear, stamp.date.byMonth, stamp.date.byDay, stamp.time.byHour,
                                stamp.time.byMin, stamp.time.bySec);
  return date == kQZRInvalidDate ? invalid : date;
}

// Model names by the model type byte, loaded once per control library.
const std::u16string& ModelName(uint32_t model) {
  // The position in this table is the model type byte, so the order matters. Byte 9 loads text
  // 26633; rows 0, 8 and 10 share text 26673, which also serves bytes past the end, since 11 falls
  // back to row 0.
  static constexpr UINT kTexts[] = {26673, 26634, 26635, 26637, 26636, 26632, 26630, 26631, 26673, 26633, 26673};
  static std::u16string names[std::size(kTexts)];
  static bool loaded[std::size(kTexts)] = {};
  const size_t row = model < std::size(kTexts) ? model : 0;
  // The flag is set whether or not LoadText succeeds, so each text is asked for once, and later
  // calls return names[row] as that one attempt left it.
  if (!loaded[row]) loaded[row] = Language().LoadText(kTexts[row], names[row]) || true;
  return names[row];
}

const char* TupleIdName(int32_t id) {
  // Tested ahead of the switch, so this id gets this spelling whatever the list below holds for
  // it.
  if (id == QZR_TID_DW_USER_EVENT) return "QZR_TID_DW_G_USER_EVENT";
  switch (id) {
#define QZR_TUPLE_NAME(value, name) \
  case value: return #name;
    // Expands to one case per listed id, with # turning the name into text. Case values must
    // differ, so two ids with the same value in the list would not compile.
    QZR_TUPLE_IDS(QZR_TUPLE_NAME)
#undef QZR_TUPLE_NAME
  }
  return "UNKNOWN Tuple";
}

// Late-bound clients call by these numbers, so a published number must not change or be reused.
// The get and put halves of a property share one number, as Automation expects. VT_DATE is spelled
// out on the getters because DATE is only another name for double, which the template cannot tell
// apart. Members that fill plain structures, such as GetMSFH, GetSSH and GetCITEntry, are not in
// the table and are reached through the interface itself.
const com::DispatchMember<CQZRSessionMgr> kSessionMgrMembers[] = {
    com::Method<&CQZRSessionMgr::DeleteSessions>(u"DeleteSessions", 1),
    com::Method<&CQZRSessionMgr::DeleteSession>(u"DeleteSession", 2),
    com::Method<&CQZRSessionMgr::SelectSession>(u"SelectSession", 3),
    com::Method<&CQZRSessionMgr::TranscribeSession>(u"TranscribeSession", 4),
    com::Method<&CQZRSessionMgr::TranscribeSessions>(u"TranscribeSessions", 5),
    com::Method<&CQZRSessionMgr::Rebuild>(u"Rebuild", 6),
    com::PropGet<&CQZRSessionMgr::get_RootLocation>(u"RootLocation", 7),
    com::PropPut<&CQZRSessionMgr::put_RootLocation>(u"RootLocation", 7),
    com::PropGet<&CQZRSessionMgr::get_LastError>(u"LastError", 8),
    com::PropGet<&CQZRSessionMgr::get_SessionCount>(u"SessionCount", 9),
    com::PropGet<&CQZRSessionMgr::get_Version>(u"Version", 10),
    com::PropGet<&CQZRSessionMgr::get_ChannelPhysicalIndex>(u"ChannelPhysicalIndex", 11),
    com::PropGet<&CQZRSessionMgr::get_Comment>(u"Comment", 12),
    com::PropPut<&CQZRSessionMgr::put_Comment>(u"Comment", 12),
    com::PropGet<&CQZRSessionMgr::get_EncoderChannelCount>(u"EncoderChannelCount", 13),
    com::PropGet<&CQZRSessionMgr::get_EncoderFirmwareVersion>(u"EncoderFirmwareVersion", 14),
    com::PropGet<&CQZRSessionMgr::get_EncoderHardwareVersion>(u"EncoderHardwareVersion", 15),
    com::PropGet<&CQZRSessionMgr::get_EncoderID>(u"EncoderID", 16),
    com::PropGet<&CQZRSessionMgr::get_EncoderModelName>(u"EncoderModelName", 17),
    com::PropGet<&CQZRSessionMgr::get_EncoderModelType>(u"EncoderModelType", 18),
    com::PropGet<&CQZRSessionMgr::get_ProtocolType>(u"ProtocolType", 19),
    com::PropGet<&CQZRSessionMgr::get_SessionDateTime, VT_DATE>(u"SessionDateTime", 21),
    com::PropGet<&CQZRSessionMgr::get_SessionDuration>(u"SessionDuration", 22),
    com::PropGet<&CQZRSessionMgr::get_SessionFileName>(u"SessionFileName", 23),
    com::PropGet<&CQZRSessionMgr::get_SessionHeaderVersion>(u"SessionHeaderVersion", 25),
    com::PropGet<&CQZRSessionMgr::get_SensorID>(u"SensorID", 26),
    com::PropGet<&CQZRSessionMgr::get_SensorConnected>(u"SensorConnected", 27),
    com::PropGet<&CQZRSessionMgr::get_SensorStatus>(u"SensorStatus", 28),
    com::PropGet<&CQZRSessionMgr::get_SerialNumber>(u"SerialNumber", 29),
    com::MethodResult<&CQZRSessionMgr::GetTupleLONG>(u"GetTupleLONG", 30),
    com::MethodResult<&CQZRSessionMgr::GetTupleFLOAT>(u"GetTupleFLOAT", 31),
    com::MethodResult<&CQZRSessionMgr::GetTupleBSTR>(u"GetTupleBSTR", 32),
    com::MethodResult<&CQZRSessionMgr::GetTupleDATE, VT_DATE>(u"GetTupleDATE", 33),
    com::PropGet<&CQZRSessionMgr::get_RTCSettingValue, VT_DATE>(u"RTCSettingValue", 34),
    com::PropPut<&CQZRSessionMgr::put_RTCSettingValue>(u"RTCSettingValue", 34),
    com::PropGet<&CQZRSessionMgr::get_RTCSettingESN>(u"RTCSettingESN", 35),
    com::PropPut<&CQZRSessionMgr::put_RTCSettingESN>(u"RTCSettingESN", 35),
    com::PropGet<&CQZRSessionMgr::get_RTCSettingState>(u"RTCSettingState", 36),
    com::PropPut<&CQZRSessionMgr::put_RTCSettingState>(u"RTCSettingState", 36),
    com::PropGet<&CQZRSessionMgr::get_RootLocationType>(u"RootLocationType", 37),
    com::PropGet<&CQZRSessionMgr::get_SensorStatusChanged>(u"SensorStatusChanged", 44),
    com::MethodResult<&CQZRSessionMgr::GetTupleSize>(u"GetTupleSize", 45),
    com::PropGet<&CQZRSessionMgr::get_RecordedChannelCount>(u"RecordedChannelCount", 50),
};

}  // namespace

std::span<const com::DispatchMember<CQZRSessionMgr>> CQZRSessionMgr::DispatchMembers(
    std::type_identity<IQZRSessionMgr>) {
  return kSessionMgrMembers;
}

HRESULT CQZRSessionMgr::InterfaceSupportsErrorInfo(REFIID riid) {
  // COM expects S_FALSE, not a failure code, for an interface that does not supply error objects.
  return riid == IID_IQZRSessionMgr ? S_OK : S_FALSE;
}

HRESULT CQZRSessionMgr::FinalConstruct() {
  // Runs before a client can hold the object, so the texts are requested before
  // get_EncoderModelName can need them.
  Language().Load(ModulePath(), kQZRAPILangVersion2First, kQZRAPILangVersion2Last);
  return S_OK;
}

HRESULT CQZRSessionMgr::Fail(const TCHAR* method, uint32_t code) const {
  // Failures found before any work starts go this way, and the HRESULT returned here is what the
  // member hands to its caller.
  return ReportQZRAPIError(CLSID_QZRSessionMgr, IID_IQZRSessionMgr, kClass, method, code);
}

template <class F>
HRESULT CQZRSessionMgr::Guard(F&& work) {
  try {
    // A result the work returns passes through unchanged. A CQZRAPI_Exception carries its own
    // method name and code, so the report names the place that raised it.
    return work();
  } catch (const CQZRAPI_Exception& failure) {
    return ReportQZRAPIException(CLSID_QZRSessionMgr, IID_IQZRSessionMgr, failure);
  }
}

template <class T, class F>
HRESULT CQZRSessionMgr::SessionGet(const TCHAR* method, T* out, F&& read) {
  // The order of the checks decides which error a caller sees: a null pointer comes before a
  // missing root, and a missing root before a missing selection.
  if (!out) return Fail(method, QZRAPI_E_NULL_POINTER);
  if (!rootValid_) return Fail(method, QZRAPI_E_NO_ROOT);
  if (!selected_) return Fail(method, QZRAPI_E_NO_SESSION);
  // The reader finishes before the assignment, so when it raises, the caller's variable keeps its
  // old value.
  return Guard([&] {
    *out = read(*selected_);
    return S_OK;
  });
}

// Occurrence `index` of tuple `id` (0: any tuple); absent, 0x800400EC when the
// id occurs at all and 0x800400F7 when it does not.
template <class T, class F>
HRESULT CQZRSessionMgr::TupleGet(const TCHAR* method, LONG id, LONG index, T* out, F&& read) {
  return SessionGet(method, out, [&](const CQZRSession& session) {
    // Only the low 16 bits of the id take part in the search, so 0x10005 finds the same tuple as
    // 5.
    const auto key = static_cast<uint16_t>(id);
    // A negative index must not reach the cast, where -1 would become occurrence 4294967295; it
    // ends as a missing occurrence instead.
    const T_TupleHead* tuple = index >= 0 ? session.FindTupleOccurrence(key, static_cast<uint32_t>(index)) : nullptr;
    if (!tuple) Raise(method, session.FindTuple(key) ? QZRAPI_E_INDEX : QZRAPI_E_DATA_NOT_AVAILABLE);
    return read(*tuple);
  });
}

// The clock request lives only on a card.
template <class T, class F>
HRESULT CQZRSessionMgr::ClockMember(const TCHAR* method, T* out, F&& work) {
  if (!out) return Fail(method, QZRAPI_E_NULL_POINTER);
  if (!rootValid_) return Fail(method, QZRAPI_E_NO_ROOT);
  // The root is held through its base class, and the cast tells the two kinds apart: a folder
  // gives null here and is answered with QZRAPI_E_NOT_SUPPORTED.
  auto* card = dynamic_cast<CQZRMasterSessionFile*>(root_.get());
  if (!card) return Fail(method, QZRAPI_E_NOT_SUPPORTED);
  return Guard([&] {
    // The same reference serves both directions: getters write through it, and setters read their
    // value from it.
    work(*card, *out);
    return S_OK;
  });
}

// ---- Root location -------------------------------------------------------------

HRESULT CQZRSessionMgr::get_RootLocation(BSTR* path) {
  // Null is given until a location has been set for the first time, and an empty BSTR after an
  // empty one was set. A path that failed to open is still returned, so this does not tell whether
  // the root is usable.
  if (!path) return Fail(u"get_RootLocation(BSTR*)", QZRAPI_E_NULL_POINTER);
  *path = rootText_ ? Alloc(*rootText_) : nullptr;
  return S_OK;
}

HRESULT CQZRSessionMgr::put_RootLocation(BSTR path) {
  // The old root is dropped before the new one is tried, so a failed open leaves no root at all,
  // not the previous one. The selection goes with it, since it refers to a session of the old
  // root. An empty path stops after this step and so serves to close the location.
  rootValid_ = false;
  rootText_ = Text(path);
  root_.reset();
  selected_ = nullptr;
  if (rootText_->empty()) return S_OK;
  return Guard([&] {
    // A card is what opens as one; anything else is taken as a folder.
    auto card = std::make_unique<CQZRMasterSessionFile>();
    // A failure to open as a card is not reported. If the folder then fails too, its exception
    // leaves this handler and reaches Guard, so the caller sees the folder's error even when the
    // path was meant as a card.
    try {
      card->Open(rootText_->c_str());
      root_ = std::move(card);
    } catch (const CQZRAPI_Exception&) {
      auto folder = std::make_unique<CQZRSessionDirectory>();
      folder->Open(rootText_->c_str());
      root_ = std::move(folder);
    }
    // Set last, once root_ holds an opened object; the other members dereference root_ on the
    // strength of this flag alone.
    rootValid_ = true;
    return S_OK;
  });
}

HRESULT CQZRSessionMgr::get_RootLocationType(LONG* type) {
  constexpr const TCHAR* kMethod = u"get_RootLocationType(LONG*)";
  if (!type) return Fail(kMethod, QZRAPI_E_NULL_POINTER);
  if (!rootValid_) return Fail(kMethod, QZRAPI_E_NO_ROOT);
  *type = root_->GetType();
  return S_OK;
}

HRESULT CQZRSessionMgr::get_LastError(LONG* error) {
  // No error is remembered between calls, so the value is 0 even straight after a failure; the
  // HRESULT and the error object carry the cause.
  if (!error) return Fail(u"get_LastError(LONG*)", QZRAPI_E_NULL_POINTER);
  *error = 0;
  return S_OK;
}

// Without a root the count is 0 and the call succeeds, unlike SelectSession and
// get_RootLocationType, which fail then.
HRESULT CQZRSessionMgr::get_SessionCount(LONG* count) {
  if (!count) return Fail(u"get_SessionCount(LONG*)", QZRAPI_E_NULL_POINTER);
  *count = rootValid_ ? root_->GetSessionCount() : 0;
  return S_OK;
}

HRESULT CQZRSessionMgr::get_Version(LONG* version) {
  // LONG and DWORD are both 32 bits wide on Windows, so the helper can fill the caller's variable
  // in place. No root location is needed.
  return GetQZRModuleVersion(CLSID_QZRSessionMgr, IID_IQZRSessionMgr, ModulePath(), reinterpret_cast<DWORD*>(version));
}

HRESULT CQZRSessionMgr::SelectSession(LONG index) {
  constexpr const TCHAR* kMethod = u"SelectSession(LONG)";
  if (!rootValid_) return Fail(kMethod, QZRAPI_E_NO_ROOT);
  // Valid indexes run from 0 to the count less one: with 3 sessions, 2 is accepted and 3 refused,
  // and an empty root refuses every index. A refused index leaves the earlier selection in place.
  if (index < 0 || index >= root_->GetSessionCount()) return Fail(kMethod, QZRAPI_E_INDEX);
  root_->SelectSession(index);
  selected_ = root_->GetSelectedSession();
  return S_OK;
}

HRESULT CQZRSessionMgr::DeleteSessions() {
  if (!rootValid_) return Fail(u"DeleteSessions(void)", QZRAPI_E_NO_ROOT);
  return Guard([&] {
    root_->DeleteSessions();
    // The pointer would otherwise still refer to a session of the root that was just emptied.
    selected_ = nullptr;
    return S_OK;
  });
}

HRESULT CQZRSessionMgr::DeleteSession() {
  if (!rootValid_) return Fail(u"DeleteSession(void)", QZRAPI_E_NO_ROOT);
  return Guard([&] {
    root_->DeleteSession();
    // Deleting can change what the root has selected, so the pointer is fetched again. If it comes
    // back null, the session getters answer QZRAPI_E_NO_SESSION until the next SelectSession.
    selected_ = root_->GetSelectedSession();
    return S_OK;
  });
}

HRESULT CQZRSessionMgr::TranscribeSession(BSTR destination, LONG mode) {
  if (!rootValid_) return Fail(u"TranscribeSession(BSTR,LONG)", QZRAPI_E_NO_ROOT);
  return Guard([&] {
    // The temporary string lives until the call returns, so the pointer is good for the length of
    // this call and must not be kept. The mode is handed on unchecked.
    root_->TranscribeSession(Text(destination).c_str(), mode);
    return S_OK;
  });
}

HRESULT CQZRSessionMgr::TranscribeSessions(BSTR destination, LONG mode) {
  if (!rootValid_) return Fail(u"TranscribeSessions(BSTR,LONG)", QZRAPI_E_NO_ROOT);
  return Guard([&] {
    root_->TranscribeSessions(Text(destination).c_str(), mode);
    return S_OK;
  });
}

HRESULT CQZRSessionMgr::Rebuild(BSTR masterSessionFile, LONG mode) {
  // Every call ends with no valid root, even one refused for its mode, so RootLocation has to be
  // set again before sessions can be read.
  rootValid_ = false;
  if (mode > QZRAPI_TSM_SKIP) return Fail(u"Rebuild(BSTR,LONG)", QZRAPI_E_MODE);
  root_.reset();
  selected_ = nullptr;
  // A card object local to this call does the formatting and is gone when the call ends; it never
  // becomes root_.
  CQZRMasterSessionFile card;
  return Guard([&] {
    card.Format(Text(masterSessionFile).c_str(), 0, mode);
    return S_OK;
  });
}

HRESULT CQZRSessionMgr::GetMSFH(T_MSFH2* header) {
  constexpr const TCHAR* kMethod = u"GetMSFH(T_MSFH2*)";
  if (!header) return Fail(kMethod, QZRAPI_E_NULL_POINTER);
  if (!rootValid_) return Fail(kMethod, QZRAPI_E_NO_ROOT);
  root_->GetMSFH(header);
  return S_OK;
}

HRESULT CQZRSessionMgr::GetSSH(T_SSH2* header) {
  constexpr const TCHAR* kMethod = u"GetSSH(T_SSH2*)";
  if (!header) return Fail(kMethod, QZRAPI_E_NULL_POINTER);
  if (!rootValid_) return Fail(kMethod, QZRAPI_E_NO_ROOT);
  // The selection is taken from the root itself here, not from selected_, and the whole header is
  // then copied to the caller.
  const CQZRSession* session = root_->GetSelectedSession();
  if (!session) return Fail(kMethod, QZRAPI_E_NO_SESSION);
  *header = session->GetHeader();
  return S_OK;
}

// ---- The selected session -------------------------------------------------------

HRESULT CQZRSessionMgr::get_ChannelPhysicalIndex(LONG index, LONG* physical) {
  constexpr const TCHAR* kMethod = u"get_ChannelPhysicalIndex(LONG,LONG*)";
  return SessionGet(kMethod, physical, [&](const CQZRSession& session) {
    // The index counts the set bits of the channel status mask; the answer
    // is the input number of that bit.
    uint32_t mask = Unsigned(session, QZR_TID_WO_G_CHANNELSTATUS, kMethod) & 0xFFFF;
    // With no bits set, every index is refused. The check also keeps the mask from running empty
    // in the loop below, where countr_zero would answer 32.
    if (index < 0 || index >= std::popcount(mask)) Raise(kMethod, QZRAPI_E_INDEX);
    // Each step clears the lowest set bit. For mask 0x16, with bits 1, 2 and 4 set, index 2 clears
    // bits 1 and 2, leaves 0x10 and gives 4.
    for (LONG skipped = 0; skipped < index; ++skipped) mask &= mask - 1;
    return static_cast<LONG>(std::countr_zero(mask));
  });
}

HRESULT CQZRSessionMgr::get_Comment(BSTR* comment) {
  constexpr const TCHAR* kMethod = u"get_Comment(BSTR*)";
  return SessionGet(kMethod, comment, [&](const CQZRSession& session) {
    // SIZE_MAX sets no limit of its own, so the text ends at its terminator or at the end of the
    // tuple.
    return Alloc(EightBitText(Tuple(session, QZR_TID_SZ_G_COMMENT, kMethod), SIZE_MAX));
  });
}

HRESULT CQZRSessionMgr::put_Comment(BSTR) { return E_NOTIMPL; }

HRESULT CQZRSessionMgr::get_EncoderChannelCount(LONG* count) {
  constexpr const TCHAR* kMethod = u"get_EncoderChannelCount(LONG*)";
  return SessionGet(kMethod, count, [&](const CQZRSession& s) { return Unsigned(s, QZR_TID_WO_G_ENCCHANCOUNT, kMethod); });
}

HRESULT CQZRSessionMgr::get_RecordedChannelCount(LONG* count) {
  constexpr const TCHAR* kMethod = u"get_RecordedChannelCount(LONG*)";
  return SessionGet(kMethod, count, [&](const CQZRSession& s) { return Unsigned(s, QZR_TID_WO_G_CHANCOUNT, kMethod); });
}

HRESULT CQZRSessionMgr::get_EncoderFirmwareVersion(LONG* version) {
  constexpr const TCHAR* kMethod = u"get_EncoderFirmwareVersion(LONG*)";
  return SessionGet(kMethod, version, [&](const CQZRSession& s) { return Unsigned(s, QZR_TID_DW_G_FW_VER, kMethod); });
}

HRESULT CQZRSessionMgr::get_EncoderHardwareVersion(LONG* version) {
  constexpr const TCHAR* kMethod = u"get_EncoderHardwareVersion(LONG*)";
  return SessionGet(kMethod, version, [&](const CQZRSession& s) { return Unsigned(s, QZR_TID_DW_G_HW_VER, kMethod); });
}

HRESULT CQZRSessionMgr::get_EncoderID(LONG* id) {
  constexpr const TCHAR* kMethod = u"get_EncoderID(LONG*)";
  // Cut to 16 bits, so the id is given as 0 to 65535 and never as a negative number.
  return SessionGet(kMethod, id, [&](const CQZRSession& s) { return Unsigned(s, QZR_TID_WO_G_ENCID, kMethod) & 0xFFFF; });
}

HRESULT CQZRSessionMgr::get_EncoderModelType(LONG* model) {
  constexpr const TCHAR* kMethod = u"get_EncoderModelType(LONG*)";
  return SessionGet(kMethod, model, [&](const CQZRSession& s) { return Unsigned(s, QZR_TID_BY_G_ENCTYPE, kMethod) & 0xFF; });
}

HRESULT CQZRSessionMgr::get_EncoderModelName(BSTR* name) {
  constexpr const TCHAR* kMethod = u"get_EncoderModelName(BSTR*)";
  return SessionGet(kMethod, name, [&](const CQZRSession& s) {
    // The mask leaves 0 to 255, and ModelName answers for values beyond its table, so an unknown
    // model still gets a text, not an error.
    return Alloc(ModelName(Unsigned(s, QZR_TID_BY_G_ENCTYPE, kMethod) & 0xFF));
  });
}

HRESULT CQZRSessionMgr::get_ProtocolType(LONG* protocol) {
  constexpr const TCHAR* kMethod = u"get_ProtocolType(LONG*)";
  return SessionGet(kMethod, protocol, [&](const CQZRSession& s) { return Unsigned(s, QZR_TID_BY_G_PROTTYPE, kMethod) & 0xFF; });
}

HRESULT CQZRSessionMgr::get_SensorStatus(LONG* status) {
  constexpr const TCHAR* kMethod = u"get_SensorStatus(LONG*)";
  return SessionGet(kMethod, status, [&](const CQZRSession& s) {
    // This is the same mask whose set bits get_ChannelPhysicalIndex counts, so the two agree on
    // which inputs are in use.
    return Unsigned(s, QZR_TID_WO_G_CHANNELSTATUS, kMethod) & 0xFFFF;
  });
}

HRESULT CQZRSessionMgr::get_SensorStatusChanged(LONG* changed) {
  constexpr const TCHAR* kMethod = u"get_SensorStatusChanged(LONG*)";
  return SessionGet(kMethod, changed, [&](const CQZRSession& s) {
    return Unsigned(s, QZR_TID_WO_G_CHANNELSTATUSCHANGED, kMethod) & 0xFFFF;
  });
}

HRESULT CQZRSessionMgr::get_SerialNumber(BSTR* serial) {
  constexpr const TCHAR* kMethod = u"get_SerialNumber(BSTR*)";
  return SessionGet(kMethod, serial, [&](const CQZRSession& s) {
    // At most 8 bytes are taken, as the serial may fill its field without a terminator.
    return Alloc(EightBitText(Tuple(s, QZR_TID_SZ_G_ENCSERIAL, kMethod), 8));
  });
}

HRESULT CQZRSessionMgr::get_SensorID(LONG physicalChannel, LONG* sensor) {
  return SessionGet(u"get_SensorID(LONG,LONG*)", sensor,
                    [&](const CQZRSession& s) { return static_cast<LONG>(s.GetSensorID(physicalChannel)); });
}

HRESULT CQZRSessionMgr::get_SensorConnected(LONG physicalChannel, LONG* connected) {
  return SessionGet(u"get_SensorConnected(LONG,LONG*)", connected,
                    [&](const CQZRSession& s) { return static_cast<LONG>(s.GetSensorConnected(physicalChannel)); });
}

HRESULT CQZRSessionMgr::get_SessionDateTime(DATE* time) {
  constexpr const TCHAR* kMethod = u"get_SessionDateTime(DATE*)";
  return SessionGet(kMethod, time, [&](const CQZRSession& s) {
    // The tuple itself is not used; the call is here to raise QZRAPI_E_DATA_NOT_AVAILABLE when the
    // session holds no recording time. Without it, a missing time could not be told from an
    // unreadable one, which gives 1 January 2000.
    Tuple(s, QZR_TID_DT_G_DTTMREC, kMethod);
    return DateOf(s.GetRecordedDateTime(), QZRMakeDate(2000, 1, 1, 0, 0, 0));
  });
}

HRESULT CQZRSessionMgr::get_SessionDuration(FLOAT* seconds) {
  return SessionGet(u"get_SessionDuration(FLOAT*)", seconds, [](const CQZRSession& s) { return s.GetLength(); });
}

HRESULT CQZRSessionMgr::get_SessionFileName(BSTR* path) {
  return SessionGet(u"get_SessionFileName(BSTR*)", path, [](const CQZRSession& s) {
    // A session without a file name gives a null BSTR and still succeeds.
    return s.GetFileName().empty() ? nullptr : Alloc(s.GetFileName());
  });
}

HRESULT CQZRSessionMgr::get_SessionHeaderVersion(LONG* version) {
  return SessionGet(u"get_SessionHeaderVersion(LONG*)", version, [](const CQZRSession& s) {
    LONG value = 0;
    // The version structure is copied byte for byte into the number, so its parts sit in the LONG
    // in memory order; memcpy avoids reading it through a pointer of another type.
    std::memcpy(&value, &s.GetHeader().sHID.sFormatVersion, sizeof value);
    return value;
  });
}

HRESULT CQZRSessionMgr::GetCITEntry(LONG index, T_CIT_Entry* entry) {
  constexpr const TCHAR* kMethod = u"GetCITEntry(LONG,T_CIT_Entry*)";
  return TupleGet(kMethod, QZR_TID_ST_CIT_ENTRY, index, entry, [&](const T_TupleHead& tuple) {
    // The size must match exactly, because the copy below always takes a whole entry from the
    // tuple.
    if (CQZRSession::TupleDataSize(&tuple) != sizeof(T_CIT_Entry)) Raise(kMethod, QZRAPI_E_TUPLE_SIZE);
    T_CIT_Entry value;
    std::memcpy(&value, CQZRSession::TupleData(&tuple), sizeof value);
    return value;
  });
}

// ---- Any tuple -----------------------------------------------------------------------

HRESULT CQZRSessionMgr::GetTupleLONG(LONG tupleId, LONG index, LONG* value) {
  return TupleGet(u"GetTupleLONG(LONG,LONG,LONG*)", tupleId, index, value, [](const T_TupleHead& tuple) {
    const uint32_t size = CQZRSession::TupleDataSize(&tuple);
    const uint8_t* data = CQZRSession::TupleData(&tuple);
    // One-byte and two-byte values are widened without a sign, so 0xFF gives 255, not -1.
    if (size == 1) return static_cast<LONG>(data[0]);
    // The low byte comes first: 0x34 followed by 0x12 gives 0x1234, which is 4660.
    if (size == 2) return static_cast<LONG>(data[0] | data[1] << 8);
    // The first 4 bytes; a shorter tuple is read as far as it goes.
    int32_t number = 0;
    // Starting from 0 makes the bytes a short tuple lacks read as zero, so an empty tuple gives 0.
    // Of a longer tuple, only the first four bytes count.
    std::memcpy(&number, data, std::min<uint32_t>(size, sizeof number));
    return static_cast<LONG>(number);
  });
}

HRESULT CQZRSessionMgr::GetTupleFLOAT(LONG tupleId, LONG index, FLOAT* value) {
  constexpr const TCHAR* kMethod = u"GetTupleFLOAT(LONG,LONG,FLOAT*)";
  return TupleGet(kMethod, tupleId, index, value, [&](const T_TupleHead& tuple) {
    // A size other than four bytes is refused, not converted, so an integer tuple of another width
    // cannot be read as a float.
    if (CQZRSession::TupleDataSize(&tuple) != sizeof(FLOAT)) Raise(kMethod, QZRAPI_E_TUPLE_SIZE);
    FLOAT number;
    std::memcpy(&number, CQZRSession::TupleData(&tuple), sizeof number);
    return number;
  });
}

// The bytes as 8-bit text of the thread's code page, as Comment reads them.
HRESULT CQZRSessionMgr::GetTupleBSTR(LONG tupleId, LONG index, BSTR* value) {
  // The return type is spelled out because one path returns nullptr and the other a BSTR, which
  // the compiler could not deduce as one type.
  return TupleGet(u"GetTupleBSTR(LONG,LONG,BSTR*)", tupleId, index, value, [](const T_TupleHead& tuple) -> BSTR {
    const uint32_t size = CQZRSession::TupleDataSize(&tuple);
    // 4095 bytes are still converted; 4096 give a null BSTR together with S_OK, so callers have to
    // allow for null on success.
    if (size > kMaxTextTuple) return nullptr;
    const auto* bytes = reinterpret_cast<const char*>(CQZRSession::TupleData(&tuple));
    // The view spans the whole data size and does not stop at a terminator, whereas get_Comment
    // ends its text at the first zero byte.
    return Alloc(win32::FromCodePage(std::string_view(bytes, size), CP_THREAD_ACP));
  });
}

HRESULT CQZRSessionMgr::GetTupleDATE(LONG tupleId, LONG index, DATE* value) {
  constexpr const TCHAR* kMethod = u"GetTupleDATE(LONG,LONG,DATE*)";
  return TupleGet(kMethod, tupleId, index, value, [&](const T_TupleHead& tuple) {
    if (CQZRSession::TupleDataSize(&tuple) != sizeof(T_DATETIME)) Raise(kMethod, QZRAPI_E_TUPLE_SIZE);
    T_DATETIME stamp;
    std::memcpy(&stamp, CQZRSession::TupleData(&tuple), sizeof stamp);
    // A stamp that makes no date is passed on as kQZRInvalidDate with S_OK, so the caller has to
    // compare for it.
    return DateOf(stamp, kQZRInvalidDate);
  });
}

HRESULT CQZRSessionMgr::GetTupleSize(LONG tupleId, LONG index, LONG* size) {
  // Gives the size field of the tuple's head, while the other tuple getters go by TupleDataSize.
  return TupleGet(u"GetTupleSize(LONG,LONG,LONG*)", tupleId, index, size,
                  [](const T_TupleHead& tuple) { return static_cast<LONG>(tuple.woSize); });
}

HRESULT CQZRSessionMgr::GetTupleIdText(QZRAPI_TUPLE_ID id, BSTR* text) {
  // Needs neither a root nor a selection, as the names are built into the library. An unlisted id
  // still succeeds, with the text "UNKNOWN Tuple".
  if (!text) return Fail(u"GetTupleIdText(QZRAPI_TUPLE_ID,BSTR*)", QZRAPI_E_NULL_POINTER);
  const char* name = TupleIdName(id);
  *text = Alloc(std::u16string(name, name + std::strlen(name)));
  // The names are never empty, so null can only mean that the allocation failed.
  return *text ? S_OK : E_UNEXPECTED;
}

// ---- The card's clock request -------------------------------------------------------

HRESULT CQZRSessionMgr::get_RTCSettingValue(DATE* value) {
  return ClockMember(u"get_RTCSettingValue(DATE*)", value,
                     [](CQZRMasterSessionFile& card, DATE& out) { out = card.GetRTCValue(); });
}

HRESULT CQZRSessionMgr::put_RTCSettingValue(DATE value) {
  // The setters pass the address of their own parameter, so the null check in ClockMember cannot
  // fail for them and only the root checks matter.
  return ClockMember(u"put_RTCSettingValue(DATE)", &value,
                     [](CQZRMasterSessionFile& card, DATE& in) { card.SetRTCValue(in); });
}

HRESULT CQZRSessionMgr::get_RTCSettingESN(BSTR* serial) {
  return ClockMember(u"get_RTCSettingESN(BSTR*)", serial,
                     [](CQZRMasterSessionFile& card, BSTR& out) { out = Alloc(card.GetRTCSerial()); });
}

HRESULT CQZRSessionMgr::put_RTCSettingESN(BSTR serial) {
  // A null serial reaches the card as empty text.
  return ClockMember(u"put_RTCSettingESN(BSTR)", &serial,
                     [](CQZRMasterSessionFile& card, BSTR& in) { card.SetRTCSerial(Text(in)); });
}

HRESULT CQZRSessionMgr::get_RTCSettingState(LONG* state) {
  return ClockMember(u"get_RTCSettingState(LONG*)", state,
                     [](CQZRMasterSessionFile& card, LONG& out) { out = card.GetRTCMode(); });
}

HRESULT CQZRSessionMgr::put_RTCSettingState(LONG state) {
  return ClockMember(u"put_RTCSettingState(LONG)", &state,
                     [](CQZRMasterSessionFile& card, LONG& in) { card.SetRTCMode(in); });
}

// ---- Not offered -----------------------------------------------------------------------

HRESULT CQZRSessionMgr::DiscoverDataSources(LONG, LONG*) { return E_NOTIMPL; }
// Like the rest of this group, this returns without writing its out parameter and without going
// through Fail, so no error object accompanies the code.
HRESULT CQZRSessionMgr::get_DiscoveredSourceType(LONG, QZRAPI_DATA_SOURCE_TYPES*) { return E_NOTIMPL; }
HRESULT CQZRSessionMgr::get_DiscoveredSourceLocation(LONG, BSTR*) { return E_NOTIMPL; }
HRESULT CQZRSessionMgr::get_DiscoveredSourceDescription(LONG, BSTR*) { return E_NOTIMPL; }
HRESULT CQZRSessionMgr::GetTranscribeModesText(QZRAPI_TRANSCRIBE_MODES, BSTR*) { return E_NOTIMPL; }
HRESULT CQZRSessionMgr::GetDataSourceTypesText(QZRAPI_DATA_SOURCE_TYPES, BSTR*) { return E_NOTIMPL; }
HRESULT CQZRSessionMgr::GetMsfRebuildModesText(QZRAPI_MSF_REBUILD_MODES, BSTR*) { return E_NOTIMPL; }
HRESULT CQZRSessionMgr::GetRtcUpdateModesText(QZRAPI_RTC_UPDATE_MODES, BSTR*) { return E_NOTIMPL; }
