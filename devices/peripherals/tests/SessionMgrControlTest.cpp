// The recorded-session manager control, created by class id from its server
// library, on built cards and folders of session files.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/BstrT.h"
#include "com/ComPtr.h"
#include "com/ErrorInfo.h"
#include "com/OleDate.h"
#include "devices/peripherals/IQZRSessionMgr.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "win32/Utf.h"

namespace {

// Each test gets its own control and its own temporary directory, so roots, selections and files
// never carry over from one test to the next.
class SessionMgrControl : public ::testing::Test {
 protected:
  void SetUp() override {
    com::RegisterServerLibrary(CLSID_QZRSessionMgr, win32::FromUtf8(AURELON_QZRSESSIONMGR_LIBRARY).c_str());
    ASSERT_EQ(CoCreateInstance(CLSID_QZRSessionMgr, nullptr, CLSCTX_ALL, IID_IQZRSessionMgr,
                               reinterpret_cast<void**>(&mgr)),
              S_OK);
  }
  // The control is released before its registration is withdrawn, so the test's last reference is
  // gone while the class id still maps to the server library.
  void TearDown() override {
    mgr.Release();
    com::RegisterServerLibrary(CLSID_QZRSessionMgr, nullptr);
  }
  HRESULT Root(const std::u16string& path) { return mgr->put_RootLocation(_bstr_t(path.c_str())); }
  // The name may include a folder, as in "ssf/a.ssf"; TwoFileFolder creates that folder before
  // writing into it. The result is the path in the UTF-16 form that Root takes.
  std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    sim::WriteFileBytes((dir.path() / name).string(), bytes);
    return dir.File(name);
  }
  std::u16string TwoFileFolder() {
    std::filesystem::create_directory(dir.path() / "ssf");
    Write("ssf/a.ssf", sim::SessionBytes(sim::TypicalSession(8), 0));
    Write("ssf/b.ssf", sim::SessionBytes(sim::TypicalSession(8), 0));
    return dir.File("ssf");
  }
  // Serves only getters that must succeed; expected failures are called directly. The start value
  // -99 exposes a getter that returns S_OK without writing its result, which a plain 0 could hide.
  LONG Long(HRESULT (IQZRSessionMgr::*get)(LONG*)) {
    LONG value = -99;
    EXPECT_EQ((mgr.p->*get)(&value), S_OK);
    return value;
  }

  TempDir dir;
  CComPtr<IQZRSessionMgr> mgr;
};

// A client asks the control whether its interface publishes error objects
// before it takes one.
TEST_F(SessionMgrControl, TellsClientsThatItsInterfacePublishesErrors) {
  CComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(mgr->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IQZRSessionMgr), S_OK);
  // S_FALSE is itself a success code, so the exact value has to be compared; a SUCCEEDED test
  // would pass for either interface.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

// Takes one control through no root, a folder, a missing folder, a file that is no card, and a
// card. The steps build on each other: each root replaces the one before it.
TEST_F(SessionMgrControl, RootsAndSelection) {
  LONG count = -1;
  DATE when = 0;
  EXPECT_EQ(mgr->get_SessionCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  // Without a root the count is a plain 0, but a session property fails with 0x800400F4. The same
  // code returns at the end, once Rebuild has succeeded.
  EXPECT_EQ(mgr->get_SessionDateTime(&when), static_cast<HRESULT>(0x800400F4));

  ASSERT_EQ(Root(TwoFileFolder()), S_OK);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_RootLocationType), 1);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_SessionCount), 2);
  FLOAT seconds = 0;
  // Now there are sessions but none is selected, which has its own code, 0x800400F5, distinct from
  // the one for no root.
  EXPECT_EQ(mgr->get_SessionDuration(&seconds), static_cast<HRESULT>(0x800400F5));
  // Session indexes start at 0: with two files, 0 and 1 are valid and 2 is the first one refused.
  EXPECT_EQ(mgr->SelectSession(2), static_cast<HRESULT>(0x800400EC));
  EXPECT_EQ(mgr->SelectSession(1), S_OK);
  BSTR file = nullptr;
  EXPECT_EQ(mgr->get_SessionFileName(&file), S_OK);
  // Passing false makes _bstr_t take over the returned string and free it, so no SysFreeString is
  // needed. The control joins folder and file name with a backslash.
  EXPECT_EQ(_bstr_t(file, false), _bstr_t((dir.File("ssf") + u"\\b.ssf").c_str()));

  // A path that does not exist is still accepted as a root: it counts as type 1, like a folder,
  // and holds no sessions.
  ASSERT_EQ(Root(dir.File("nowhere")), S_OK);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_RootLocationType), 1);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_SessionCount), 0);
  ASSERT_EQ(Root(Write("not-a-card.bin", {1, 2, 3})), S_OK);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_RootLocationType), 1);
  LONG state = 0;
  // The clock setting is refused for a type 1 root; the transcription test below sets it on a
  // card.
  EXPECT_EQ(mgr->get_RTCSettingState(&state), static_cast<HRESULT>(0x800400FA));

  const std::u16string card = Write("card.msf", sim::MasterSessionFile({sim::TypicalSession(8)}));
  ASSERT_EQ(Root(card), S_OK);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_RootLocationType), 2);
  EXPECT_EQ(mgr->Rebuild(_bstr_t(card.c_str()), 3), static_cast<HRESULT>(0x800400FB));
  EXPECT_EQ(mgr->Rebuild(_bstr_t(card.c_str()), 0), S_OK);
  // A successful rebuild leaves the control without a root, although the card was the root before.
  // The type is therefore read directly, since Long would report the failure code as an error.
  EXPECT_EQ(Long(&IQZRSessionMgr::get_SessionCount), 0);
  LONG type = 0;
  EXPECT_EQ(mgr->get_RootLocationType(&type), static_cast<HRESULT>(0x800400F4));
}

TEST_F(SessionMgrControl, DescribesTheSelectedSession) {
  ASSERT_EQ(Root(Write("card.msf", sim::MasterSessionFile({sim::TypicalSession(126)}))), S_OK);
  ASSERT_EQ(mgr->SelectSession(0), S_OK);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_EncoderChannelCount), 4);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_RecordedChannelCount), 3);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_EncoderModelType), 5);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_ProtocolType), 7);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_EncoderID), 0x1234);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_SensorStatus), 5);
  EXPECT_EQ(Long(&IQZRSessionMgr::get_SensorStatusChanged), 4);
  // One variable serves several getters: each string is handed to a _bstr_t that frees it before
  // the next call overwrites the pointer.
  BSTR text = nullptr;
  ASSERT_EQ(mgr->get_SerialNumber(&text), S_OK);
  EXPECT_EQ(_bstr_t(text, false), _bstr_t(u"AB12-34?"));
  ASSERT_EQ(mgr->get_EncoderModelName(&text), S_OK);
  EXPECT_EQ(_bstr_t(text, false), _bstr_t(u"Quorvel Aurelon"));
  // The comment's 0xE9 is é in the thread's code page, never a sign-extended unit.
  ASSERT_EQ(mgr->get_Comment(&text), S_OK);
  EXPECT_EQ(_bstr_t(text, false), _bstr_t(u"Knee\u00E9"));
  ASSERT_EQ(mgr->GetTupleBSTR(QZR_TID_SZ_G_COMMENT, 0, &text), S_OK);
  // The tuple getter keeps the terminating zero inside the string: five letters and the zero give
  // a length of 6, where get_Comment gave the text alone. Only a comparison by SysStringLen shows
  // the difference.
  EXPECT_EQ(std::u16string(text, SysStringLen(text)), std::u16string(u"Knee\u00E9\0", 6));
  SysFreeString(text);

  DATE when = 0;
  ASSERT_EQ(mgr->get_SessionDateTime(&when), S_OK);
  com::DateFields f;
  // A DATE is a fraction of a day in floating point, so it is rounded to the second before the
  // fields are compared; otherwise 9 seconds could come out as 8.
  com::SplitDate(when, com::DateRounding::Second, f);
  EXPECT_EQ(std::vector<int>({f.year, f.month, f.day, f.hour, f.minute, f.second}),
            std::vector<int>({2011, 6, 15, 13, 5, 9}));
  LONG sensor = 0, physical = 0;
  EXPECT_EQ(mgr->get_SensorID(2, &sensor), S_OK);
  EXPECT_EQ(sensor, 9);
  // Four encoder channels allow the indexes 0 to 3, so 4 is the first one out of range.
  EXPECT_EQ(mgr->get_SensorID(4, &sensor), static_cast<HRESULT>(0x800400EC));
  EXPECT_EQ(mgr->get_ChannelPhysicalIndex(1, &physical), S_OK);
  EXPECT_EQ(physical, 2);
  EXPECT_EQ(mgr->get_ChannelPhysicalIndex(2, &physical), static_cast<HRESULT>(0x800400EC));
  T_CIT_Entry entry{};
  ASSERT_EQ(mgr->GetCITEntry(1, &entry), S_OK);
  EXPECT_EQ(entry.woFreqRatio, 2);
  T_SSH2 header{};
  ASSERT_EQ(mgr->GetSSH(&header), S_OK);
  EXPECT_EQ(header.dwStartAddrOffset, 2u);
}

TEST_F(SessionMgrControl, TupleGetters) {
  ASSERT_EQ(Root(Write("card.msf", sim::MasterSessionFile({sim::TypicalSession(8)}))), S_OK);
  ASSERT_EQ(mgr->SelectSession(0), S_OK);
  // The value is compared only in rows that expect S_OK; in the failing rows its 0 is a filler.
  struct Case {
    LONG id, index;
    HRESULT hr;
    LONG value;
  };
  // The rows cover an index past the end (4109 at 1), a negative index (4115 at -1) and an id the
  // session does not yield (4150), which fails with a code of its own. Id 0 gives the same value
  // as 4098.
  const Case longs[] = {
      {4109, 0, S_OK, 4},       {4109, 1, static_cast<HRESULT>(0x800400EC), 0},
      {4150, 0, static_cast<HRESULT>(0x800400F7), 0}, {4107, 0, S_OK, 5},
      {4098, 0, S_OK, 0x0102},  {0, 0, S_OK, 0x0102},  {4115, 2, S_OK, 2},
      {4115, -1, static_cast<HRESULT>(0x800400EC), 0},
  };
  for (const Case& c : longs) {
    LONG value = 0;
    EXPECT_EQ(mgr->GetTupleLONG(c.id, c.index, &value), c.hr) << c.id << "/" << c.index;
    if (c.hr == S_OK) EXPECT_EQ(value, c.value) << c.id;
  }
  FLOAT rate = 0;
  EXPECT_EQ(mgr->GetTupleFLOAT(4112, 0, &rate), S_OK);
  EXPECT_EQ(rate, 256.0f);
  EXPECT_EQ(mgr->GetTupleFLOAT(4110, 0, &rate), static_cast<HRESULT>(0x800400F8));
  DATE when = 0;
  EXPECT_EQ(mgr->GetTupleDATE(4100, 0, &when), S_OK);
  // GetTupleLONG reads id 4098 above, so 0x800400F8 here is about the type asked for, not about a
  // missing tuple.
  EXPECT_EQ(mgr->GetTupleDATE(4098, 0, &when), static_cast<HRESULT>(0x800400F8));
  LONG size = 0;
  EXPECT_EQ(mgr->GetTupleSize(4106, 0, &size), S_OK);
  EXPECT_EQ(size, 12);
  // The same id and index succeed in the table, which leaves the null pointer as the sole cause of
  // this failure.
  EXPECT_EQ(mgr->GetTupleLONG(4109, 0, nullptr), static_cast<HRESULT>(0x800400E4));

  BSTR name = nullptr;
  ASSERT_EQ(mgr->GetTupleIdText(QZR_TID_DW_USER_EVENT, &name), S_OK);
  // The returned text is not always the constant's spelling: this one has an extra "G_" that
  // callers may match on.
  EXPECT_EQ(_bstr_t(name, false), _bstr_t(u"QZR_TID_DW_G_USER_EVENT"));
  // An id without a name is no error: the call returns S_OK with a fixed text.
  ASSERT_EQ(mgr->GetTupleIdText(static_cast<QZRAPI_TUPLE_ID>(5000), &name), S_OK);
  EXPECT_EQ(_bstr_t(name, false), _bstr_t(u"UNKNOWN Tuple"));
  ASSERT_EQ(mgr->GetTupleIdText(QZR_TID_FL_G_TICKRATE, &name), S_OK);
  EXPECT_EQ(_bstr_t(name, false), _bstr_t(u"QZR_TID_FL_G_TICKRATE"));
}

TEST_F(SessionMgrControl, TranscribesAndSetsTheClock) {
  const std::u16string card = Write("card.msf", sim::MasterSessionFile({sim::TypicalSession(8), sim::TypicalSession(9)}));
  ASSERT_EQ(Root(card), S_OK);
  ASSERT_EQ(mgr->SelectSession(1), S_OK);
  const std::u16string out = dir.File("one.ssf");
  ASSERT_EQ(mgr->TranscribeSession(_bstr_t(out.c_str()), 0), S_OK);
  // The first call created the file, and a second one to the same path is refused instead of
  // overwriting it.
  EXPECT_EQ(mgr->TranscribeSession(_bstr_t(out.c_str()), 0), static_cast<HRESULT>(0x800400ED));
  CComPtr<IErrorInfo> error;
  // GetErrorInfo returns S_FALSE when the thread has no error object, so S_OK proves that the
  // refused call left one. It has to be asked before another call replaces or clears it.
  ASSERT_EQ(GetErrorInfo(0, &error), S_OK);

  ASSERT_EQ(mgr->put_RTCSettingState(1), S_OK);
  ASSERT_EQ(mgr->put_RTCSettingValue(com::LinearToDate(com::DateToLinear(0) + 54789)), S_OK);
  ASSERT_EQ(mgr->put_RTCSettingESN(_bstr_t(u"ZX98")), S_OK);
  // The root is set again before the header is read, so the clock settings have to survive a new
  // opening of the card.
  ASSERT_EQ(Root(card), S_OK);
  T_MSFH2 header{};
  ASSERT_EQ(mgr->GetMSFH(&header), S_OK);
  EXPECT_EQ(header.sRTCUpdate.enumUpdateMode, 1);
  // Only the first four characters are taken, so the check does not depend on what follows them in
  // the field.
  EXPECT_EQ(std::string(header.sRTCUpdate.szSerialNumber, 4), "ZX98");
  DATE value = 0;
  ASSERT_EQ(mgr->get_RTCSettingValue(&value), S_OK);
  // The tolerance is in days: 1e-9 of a day is less than a tenth of a millisecond.
  EXPECT_NEAR(value, 54789, 1e-9);

  // The copy of session 1 is a folder's session on its own.
  std::filesystem::create_directory(dir.path() / "copies");
  // Moving the file into an empty folder makes it the only session there, so index 0 must be the
  // copy.
  std::filesystem::rename(dir.path() / "one.ssf", dir.path() / "copies" / "one.ssf");
  ASSERT_EQ(Root(dir.File("copies")), S_OK);
  ASSERT_EQ(mgr->SelectSession(0), S_OK);
  LONG ticks = 0;
  ASSERT_EQ(mgr->GetTupleLONG(QZR_TID_DW_G_SESSION_SIZE, 0, &ticks), S_OK);
  EXPECT_GT(ticks, 9);
  ASSERT_EQ(mgr->DeleteSession(), S_OK);
  // The count drops without the root being set again, so DeleteSession updates the control's list
  // as well as the disk.
  EXPECT_EQ(Long(&IQZRSessionMgr::get_SessionCount), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "copies" / "one.ssf"));
}

}  // namespace
