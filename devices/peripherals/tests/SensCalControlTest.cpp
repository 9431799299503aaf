/*
 * Drives the sensor calibration control through its COM interfaces against a scripted live object
 * and XML files written to a temporary directory. A typical test sets the database path, queries a
 * snapshot of records for the live encoders, applies it in some mode and then reads the scale and
 * offset that arrived on the live channel. Failures are checked twice, by the returned HRESULT and
 * by the error object left on the thread, which can be taken just once per failure. A separate
 * test loads the server library directly and checks what its registration writes and removes.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "ClassesText.h"
#include "NoDispatch.h"
#include "ScopedEnvironment.h"
#include "ScriptedLive.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/ErrorInfo.h"
#include "devices/peripherals/IQZRSensCal.h"
#include "win32/Module.h"
#include "win32/Registry.h"
#include "win32/WinError.h"
#include "win32/Time.h"
#include "win32/Utf.h"

namespace {

// The control, created by class id from its server library loaded by name.
class SensCalControl : public ::testing::Test {
 protected:
  // The class has to be registered before it can be created. The live setup is one encoder, EA1,
  // with two inputs, of which input 0 carries a sensor; channel 100 belongs to that input and has
  // type 14 and unit 4, the same values that Record writes, so the two match.
  void SetUp() override {
    const std::u16string library = win32::FromUtf8(AURELON_QZRSENSCAL_LIBRARY);
    com::RegisterServerLibrary(CLSID_QZRSensCal, library.c_str());
    ASSERT_EQ(CoCreateInstance(CLSID_QZRSensCal, nullptr, CLSCTX_ALL, IID_IQZRSensCal2,
                               reinterpret_cast<void**>(&control_)),
              S_OK);
    live_ = new ScriptedLive;
    live_->encoders = {{10, u"EA1", 0b01, 2}};
    live_->channels = {{100, 10, 0, 14, 4}};
  }
  // The fixture's members are destroyed after TearDown, so the control is still held while its
  // registration is withdrawn.
  void TearDown() override { com::RegisterServerLibrary(CLSID_QZRSensCal, nullptr); }

  // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of its
  // statement, so the file is complete before its path is handed to the control.
  std::u16string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_.path() / name, std::ios::binary) << text;
    return dir_.File(name);
  }
  HRESULT SetDatabase(const std::u16string& path) {
    // The caller owns an in-parameter BSTR, so it is freed here after the call, whether the call
    // succeeded or not.
    BSTR text = SysAllocString(path.c_str());
    const HRESULT hr = control_->put_DatabasePath(text);
    SysFreeString(text);
    return hr;
  }
  HRESULT SetSchemes(const std::u16string& path) {
    BSTR text = SysAllocString(path.c_str());
    const HRESULT hr = control_->put_SchemesPath(text);
    SysFreeString(text);
    return hr;
  }
  // Uses EXPECT because an ASSERT cannot be used in a function that returns a value; if the query
  // fails, the caller may get a null pointer. The snapshot is taken at this moment, and several
  // tests rely on changing the live object afterwards.
  CComPtr<IQZRSensCalData> Query() {
    CComPtr<IQZRSensCalData> data;
    EXPECT_EQ(control_->QuerySensCalData(live_->GetUnknown(), &data), S_OK);
    return data;
  }
  // The thread's error object (taking it, as a client does): source and description.
  static std::pair<std::u16string, std::string> TakeError() {
    IErrorInfo* info = nullptr;
    // GetErrorInfo clears the thread's error object as it hands it over, so a second call without
    // a new failure yields two empty strings. Tests that need both source and description must
    // therefore keep the returned pair.
    if (GetErrorInfo(0, &info) != S_OK || !info) return {};
    BSTR source = nullptr;
    BSTR description = nullptr;
    info->GetSource(&source);
    info->GetDescription(&description);
    // A null BSTR is a legal empty string, so it is mapped to one before conversion; SysFreeString
    // accepts null as well.
    std::pair<std::u16string, std::string> error{source ? source : u"", win32::ToUtf8(description ? description : u"")};
    SysFreeString(source);
    SysFreeString(description);
    info->Release();
    return error;
  }

  // Members are destroyed in reverse order, so the live object and the control are released before
  // the directory that holds their files.
  TempDir dir_;
  CComPtr<IQZRSensCal2> control_;
  CComPtr<ScriptedLive> live_;
};

// Builds one record for input 0 of encoder EA1. `valid` adds a zeroing date and the offset 0.5;
// `due` adds a calibration in 2000 with a reminder of one day, which ran out long ago. The gain is
// 2 in either case, so a live scale of 2 proves that the record was applied.
std::string Record(bool active, bool valid, bool due) {
  std::string record = "<cal_channel><index>0</index><unit>4</unit><type>14</type>";
  record += active ? "<active>1</active>" : "<active>0</active>";
  if (valid) record += "<zeroing_date>2024-03-07</zeroing_date><cal_offset>0.5</cal_offset>";
  if (due) record += "<cal_date>2000-01-01</cal_date><cal_remind>1</cal_remind>";
  record += "<cal_gain>2</cal_gain><encoder_sn>EA1</encoder_sn></cal_channel>";
  return record;
}

// Without forcing, a valid record that is not due is applied and a due one is held back. Forcing
// due sensors lets the due one through, but not an invalid record that isn't due. Forcing
// calibration lets even an invalid, due record through, while an inactive record or a different
// sensor type still stops it.
TEST_F(SensCalControl, AppliesRecordsByModeValidityDueDateActivityAndType) {
  struct Case {
    LONG mode;
    bool valid, due, active, typeMismatch;
    bool applied;
  } cases[] = {
      {QZRSENSCAL_FORCE_NONE, true, false, true, false, true},
      {QZRSENSCAL_FORCE_NONE, true, true, true, false, false},
      {QZRSENSCAL_FORCE_DUE_SENSORS, true, true, true, false, true},
      {QZRSENSCAL_FORCE_DUE_SENSORS, false, false, true, false, false},
      {QZRSENSCAL_FORCE_CALIBRATION, false, true, true, false, true},
      {QZRSENSCAL_FORCE_CALIBRATION, true, false, false, false, false},
      {QZRSENSCAL_FORCE_CALIBRATION, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " valid " << c.valid << " due " << c.due << " active "
                                      << c.active << " mismatch " << c.typeMismatch);
    ASSERT_EQ(SetDatabase(Write("user.xml", "<r>" + Record(c.active, c.valid, c.due) + "</r>")), S_OK);
    // The live object outlives the loop pass, so the channel is put back to type 14, scale 1 and
    // offset 0; otherwise a value applied by an earlier case could pass for this one's.
    ScriptedLive::Channel& channel = live_->ChannelOf(100);
    channel.sensorType = 14;
    channel.scale = 1.0f;
    channel.offset = 0.0f;
    CComPtr<IQZRSensCalData> data = Query();
    // The type changes after the query, so the snapshot still says 14 while the live channel now
    // says 15. Changing it earlier would let the query see the new type.
    if (c.typeMismatch) channel.sensorType = 15;
    EXPECT_EQ(control_->ApplySensCalData(live_->GetUnknown(), data, c.mode), S_OK);
    EXPECT_FLOAT_EQ(channel.scale, c.applied ? 2.0f : 1.0f);
    // An invalid record carries no offset, so when it is applied by force the channel gets the
    // gain 2 and an offset of 0.
    EXPECT_FLOAT_EQ(channel.offset, c.applied ? (c.valid ? 0.5f : 0.0f) : 0.0f);
  }
}

TEST_F(SensCalControl, AFailingLiveCallEndsOnlyItsRecordAndNullArgumentsAreRefused) {
  ASSERT_EQ(SetDatabase(Write("user.xml", "<r>" + Record(true, true, false) + "</r>")), S_OK);
  CComPtr<IQZRSensCalData> data = Query();
  // The fake fails the call of this name. The failure concerns one record only, so
  // ApplySensCalData still answers S_OK, unlike a failing read of the data object.
  live_->failing = "put_ChannelOffset";
  EXPECT_EQ(control_->ApplySensCalData(live_->GetUnknown(), data, QZRSENSCAL_FORCE_NONE), S_OK);
  EXPECT_EQ(control_->ApplySensCalData(nullptr, data, QZRSENSCAL_FORCE_NONE), E_INVALIDARG);
  EXPECT_EQ(control_->ApplySensCalData(live_->GetUnknown(), nullptr, QZRSENSCAL_FORCE_NONE), E_INVALIDARG);
}

// The live fake throws for a channel whose encoder it does not have: the
// control answers E_UNEXPECTED instead of letting that reach its caller.
TEST_F(SensCalControl, WhatALiveCallThrowsBecomesUnexpected) {
  ASSERT_EQ(SetDatabase(Write("user.xml", "<r>" + Record(true, true, false) + "</r>")), S_OK);
  CComPtr<IQZRSensCalData> data = Query();
  // Channel 101 names encoder 99, which is not in the encoder list. It is added after the query,
  // so taking the snapshot succeeds and only applying meets it, after channel 100 has been
  // handled.
  live_->channels.push_back({101, 99, 0, 14, 4});
  EXPECT_EQ(control_->ApplySensCalData(live_->GetUnknown(), data, QZRSENSCAL_FORCE_NONE), E_UNEXPECTED);
  EXPECT_EQ(TakeError().first, u"CQZRSensCal::ApplySensCalData");
  EXPECT_FLOAT_EQ(live_->ChannelOf(100).scale, 2.0f) << "what was applied before stays";
}

// Two active, valid records of input 0 of encoder EA1; reading the second
// one's gain fails.
class FailingSnapshot final : public NoDispatchObject<IQZRSensCalData> {
 public:
  HRESULT get_Count(LONG* count) override { return Set(count, 2); }
  HRESULT get_IsDue(LONG, LONG* due) override { return Set(due, 0); }
  HRESULT get_IsDone(LONG, LONG* done) override { return Set(done, 1); }
  HRESULT get_Date(LONG, DATE* date) override { return Set(date, 0.0); }
  HRESULT get_Offset(LONG, FLOAT* offset) override { return Set(offset, 0.5f); }
  // Index 0 delivers a full record and index 1 breaks off at its gain, so the failure comes when
  // one record has already been applied.
  HRESULT get_Gain(LONG index, FLOAT* gain) override { return index == 1 ? E_UNEXPECTED : Set(gain, 2.0f); }
  HRESULT get_IsActive(LONG, LONG* active) override { return Set(active, 1); }
  HRESULT get_IsForced(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_UnitType(LONG, LONG* unit) override { return Set(unit, 4); }
  // A new string is allocated for each call because ownership of a BSTR out-parameter passes to
  // the caller.
  HRESULT get_SensorSN(LONG, BSTR* serial) override { return Set(serial, SysAllocString(u"")); }
  HRESULT get_EncoderSN(LONG, BSTR* serial) override { return Set(serial, SysAllocString(u"EA1")); }
  HRESULT get_UnitTypeStringSuffix(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_EncoderPhysicalChannelIndex(LONG, LONG* physical) override { return Set(physical, 0); }
  HRESULT get_DueDate(LONG, DATE* date) override { return Set(date, 0.0); }
  HRESULT get_Type(LONG, LONG* type) override { return Set(type, 14); }
  HRESULT get_IsValid(LONG, LONG* valid) override { return Set(valid, 1); }
  HRESULT get_IsAnyDueSensor(LONG* due) override { return Set(due, 0); }
  HRESULT get_IsAnyCalAnomaly(LONG* anomaly) override { return Set(anomaly, 0); }

 private:
  // T is deduced from both arguments, so they must agree exactly: 0.5f for a FLOAT and 0.0 for a
  // DATE. A plain 0 for a DATE would not compile.
  template <class T>
  static HRESULT Set(T* out, T value) {
    *out = value;
    return S_OK;
  }
};

// Both records address the same input. The first one sets scale 2 and offset 0.5, the second one's
// failure becomes the return value, and nothing is rolled back. The database holds no records but
// has to be readable, since applying opens it before it uses the data object.
TEST_F(SensCalControl, AFailingReadOfTheDataObjectKeepsWhatWasAppliedAndIsReturned) {
  ASSERT_EQ(SetDatabase(Write("user.xml", "<r/>")), S_OK);
  CComPtr<FailingSnapshot> data(new FailingSnapshot);
  EXPECT_EQ(control_->ApplySensCalData(live_->GetUnknown(), data, QZRSENSCAL_FORCE_NONE), E_UNEXPECTED);
  EXPECT_FLOAT_EQ(live_->ChannelOf(100).scale, 2.0f);
  EXPECT_FLOAT_EQ(live_->ChannelOf(100).offset, 0.5f);
}

TEST_F(SensCalControl, EncodersWithoutSensorsGiveNoSensorRecords) {
  ASSERT_EQ(SetDatabase(Write("user.xml", "<r/>")), S_OK);
  // The sensor mask is 0 and the encoder has three inputs, so the snapshot has three records
  // although neither the database nor a sensor supplies one. They carry type 1, which stands for
  // an input without a sensor.
  live_->encoders = {{10, u"EA1", 0, 3}};
  CComPtr<IQZRSensCalData> data = Query();
  LONG count = 0;
  ASSERT_EQ(data->get_Count(&count), S_OK);
  EXPECT_EQ(count, 3);
  for (LONG i = 0; i < count; ++i) {
    LONG type = 0;
    EXPECT_EQ(data->get_Type(i, &type), S_OK);
    EXPECT_EQ(type, 1);
  }
  // Starts at 1 so that the expected 0 must have been written by the call.
  LONG due = 1;
  EXPECT_EQ(data->get_IsAnyDueSensor(&due), S_OK);
  EXPECT_EQ(due, 0);
  LONG value = 0;
  // Valid indexes run from 0 to 2, so −1 and 3 are the nearest ones outside on either side.
  EXPECT_EQ(data->get_IsActive(-1, &value), E_INVALIDARG);
  EXPECT_EQ(data->get_IsActive(3, &value), E_INVALIDARG);
  // The index is checked before the method reports that it isn't implemented, so a bad index still
  // gives E_INVALIDARG.
  EXPECT_EQ(data->get_IsForced(-1, &value), E_INVALIDARG);
  EXPECT_EQ(data->get_IsForced(0, &value), E_NOTIMPL);
  EXPECT_EQ(data->get_IsActive(0, nullptr), E_INVALIDARG);
}

TEST_F(SensCalControl, ALiveObjectIsRequired) {
  ASSERT_EQ(SetDatabase(Write("user.xml", "<r/>")), S_OK);
  CComPtr<IQZRSensCalData> data;
  EXPECT_EQ(control_->QuerySensCalData(nullptr, &data), E_INVALIDARG);
  // Both parts are kept from a single call, because taking the error removes it from the thread.
  const auto [source, description] = TakeError();
  EXPECT_EQ(source, u"CQZRSensCal::QuerySensCalData");
  EXPECT_EQ(description, "Failed to retrieve IQZRLive interface from a passed parameter.");
  EXPECT_EQ(control_->QuerySensCalData(live_->GetUnknown(), nullptr), E_INVALIDARG);
  EXPECT_EQ(TakeError().second, "The supplied IQZRSensCalData pointer is not valid.");
}

// A client asks the control whether its interfaces publish error objects
// before it takes one.
TEST_F(SensCalControl, TellsClientsThatItsInterfacesPublishErrors) {
  CComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(control_->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IQZRSensCal2), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IQZRSensCal), S_OK);
  // The data object's interface is not one the control publishes errors for, so the answer is
  // S_FALSE, which is still a success code and must be compared by value.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IQZRSensCalData), S_FALSE);
}

TEST_F(SensCalControl, AMissingDatabaseFailsAndClearsThePath) {
  EXPECT_EQ(SetDatabase(dir_.File("missing.xml")), E_FAIL);
  const auto [source, description] = TakeError();
  EXPECT_EQ(source, u"CQZRSensCal::put_DatabasePath");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(description.rfind("MSXML Error: (0x800C0006) ", 0), 0u) << description;
  BSTR path = nullptr;
  ASSERT_EQ(control_->get_DatabasePath(&path), S_OK);
  EXPECT_EQ(SysStringLen(path), 0u);
  SysFreeString(path);
  CComPtr<IQZRSensCalData> data;
  // The failed put left an empty path, so a later query fails too. Its error is taken right away
  // so that the check at the end reads the one from ApplySensCalData.
  EXPECT_EQ(control_->QuerySensCalData(live_->GetUnknown(), &data), E_FAIL);
  TakeError();
  // Applying reads the database before it looks at its arguments, so the
  // caller learns that the database is missing even for empty arguments.
  EXPECT_EQ(control_->ApplySensCalData(nullptr, nullptr, QZRSENSCAL_FORCE_NONE), E_FAIL);
  EXPECT_EQ(TakeError().first, u"CQZRSensCal::ApplySensCalData");
}

// Calibration schemes come first and zeroing schemes follow: indexes 0 and 1 are the two
// cal_scheme elements, and index 2 is the zeroing scheme, reported as type 0 with sensor 8.
TEST_F(SensCalControl, SchemesShareOneIndexSpace) {
  ASSERT_EQ(SetSchemes(Write("schemes.xml",
                             "<s><free_cal_edit>1</free_cal_edit>"
                             "<cal_scheme sensor_type=\"14\" unit_type=\"4\"/><cal_scheme sensor_type=\"9\" unit_type=\"2\"/>"
                             "<zeroing_scheme sensor_type=\"8\" unit_type=\"13\"/></s>")),
            S_OK);
  LONG count = 0;
  ASSERT_EQ(control_->get_SchemeCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  struct Case {
    LONG index;
    HRESULT hr;
    LONG type;
    LONG sensor;
  } cases[] = {{1, S_OK, 1, 9}, {2, S_OK, 0, 8}, {3, E_INVALIDARG, -7, -7}, {-1, E_INVALIDARG, -7, -7}};
  for (const Case& c : cases) {
    // The value −7 is neither a scheme type nor a sensor type used here, so finding it unchanged
    // shows that a refused index writes nothing.
    LONG type = -7;
    LONG sensor = -7;
    EXPECT_EQ(control_->get_SchemeType(c.index, &type), c.hr) << c.index;
    EXPECT_EQ(control_->get_SchemeSensorType(c.index, &sensor), c.hr) << c.index;
    EXPECT_EQ(type, c.type) << c.index;
    EXPECT_EQ(sensor, c.sensor) << c.index;
  }
  // The mode comes from the schemes file, here 1; the setter is refused and the getter must still
  // report the file's value.
  EXPECT_EQ(control_->put_FreeEditMode(0), E_NOTIMPL);
  LONG on = 0;
  EXPECT_EQ(control_->get_FreeEditMode(&on), S_OK);
  EXPECT_EQ(on, 1);
}

// The database must be set first, since its file then serves as the schemes file as well.
TEST_F(SensCalControl, AnEmptySchemesPathReadsTheDatabaseFile) {
  ASSERT_EQ(SetDatabase(Write("user.xml", "<r><zeroing_scheme sensor_type=\"8\" unit_type=\"13\"/></r>")), S_OK);
  EXPECT_EQ(SetSchemes(u""), S_OK);
  LONG count = 0;
  ASSERT_EQ(control_->get_SchemeCount(&count), S_OK);
  EXPECT_EQ(count, 1);
}

// A wall clock standing at a given instant.
class FixedClock : public win32::Clock {
 public:
  explicit FixedClock(std::time_t at) : at_(std::chrono::system_clock::from_time_t(at)) {}
  // Only wall time matters to due dates, so the steady clock simply stays at zero.
  std::chrono::nanoseconds Steady() const override { return std::chrono::nanoseconds(0); }
  std::chrono::system_clock::time_point Wall() const override { return at_; }

 private:
  std::chrono::system_clock::time_point at_;
};

// March has 31 days, so 2024-03-07 plus 30 days is 2024-04-06. The record is not due one second
// before local midnight of that day and is due one second after it.
TEST_F(SensCalControl, ARecordIsDueStrictlyAfterItsReminderRunsOut) {
  ASSERT_EQ(SetDatabase(Write("user.xml",
                              "<r><cal_channel><index>0</index><unit>4</unit><type>14</type><cal_date>2024-03-07</cal_date>"
                              "<cal_remind>30</cal_remind><encoder_sn>EA1</encoder_sn></cal_channel></r>")),
            S_OK);
  CComPtr<IQZRSensCalData> data = Query();
  std::tm midnight{};
  midnight.tm_year = 2024 - 1900;
  // Months count from 0 in std::tm, so 3 is April. The −1 below lets mktime work out daylight
  // saving for the local zone.
  midnight.tm_mon = 3;
  midnight.tm_mday = 6;
  midnight.tm_isdst = -1;
  const std::time_t due = std::mktime(&midnight);
  for (const auto& [offset, expected] : {std::pair{-1, 0}, std::pair{1, 1}}) {
    FixedClock clock(due + offset);
    // The clock is replaced after the snapshot was taken, so the due state has to be worked out
    // when it is asked for, not stored by the query. The real clock returns before this one goes
    // out of scope at the end of the pass.
    win32::SetClockForTesting(&clock);
    LONG isDue = -1;
    LONG any = -1;
    EXPECT_EQ(data->get_IsDue(0, &isDue), S_OK);
    EXPECT_EQ(data->get_IsAnyDueSensor(&any), S_OK);
    win32::SetClockForTesting(nullptr);
    EXPECT_EQ(isDue, expected) << offset;
    EXPECT_EQ(any, expected) << offset;
  }
  DATE dueDate = 0;
  ASSERT_EQ(data->get_DueDate(0, &dueDate), S_OK);
  LONG valid = 1;
  EXPECT_EQ(data->get_IsValid(0, &valid), S_OK);
  EXPECT_EQ(valid, 0);  // calibrated but never zeroed
}

}  // namespace

namespace {

TEST(SensCalServer, RegistersBothClassesAndTheControlKeysAndIsFoundByProgId) {
  TempDir registry;
  ScopedEnvironment environment;
  // Must be set before the server registers itself, so that its keys go into the temporary
  // directory.
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  HMODULE module = LoadLibrary(win32::FromUtf8(AURELON_QZRSENSCAL_LIBRARY).c_str());
  ASSERT_NE(module, nullptr);
  // GetProcAddress returns an untyped function pointer, so it is cast to the signature of the
  // exported function before the call.
  const auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
  ASSERT_NE(registerServer, nullptr);
  ASSERT_EQ(registerServer(), S_OK);
  const std::u16string control = u"CLSID\\{FEE802E8-F23D-4F78-8664-856921D23461}";
  EXPECT_EQ(ClassesText(control), u"QZRSensCal Class");
  EXPECT_EQ(ClassesText(control + u"\\InprocServer32", u"ThreadingModel"), u"Apartment");
  EXPECT_EQ(ClassesText(control + u"\\MiscStatus\\1"), u"140689");
  EXPECT_EQ(ClassesText(control + u"\\TypeLib"), u"{4BA692A8-0E2B-4362-A956-5FA5BFC0207C}");
  EXPECT_EQ(ClassesText(control + u"\\Version"), u"2.0");
  EXPECT_NE(ClassesText(control + u"\\Insertable"), u"<missing>");
  EXPECT_EQ(ClassesText(u"QZRSensCalCtrl.QZRSensCal\\CurVer"), kQZRSensCalProgId);
  EXPECT_EQ(ClassesText(u"QZRSensCalCtrl.QZRSensCalData\\CurVer"), kQZRSensCalDataProgId);

  CLSID clsid{};
  // The ProgID without a version has to lead to a class that can be created, not just to a key
  // that exists.
  ASSERT_EQ(CLSIDFromProgID(u"QZRSensCalCtrl.QZRSensCal", &clsid), S_OK);
  CComPtr<IQZRSensCal> byProgId;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IQZRSensCal, reinterpret_cast<void**>(&byProgId)), S_OK);
  CComPtr<IQZRSensCalData> data;
  EXPECT_EQ(CoCreateInstance(CLSID_QZRSensCalData, nullptr, CLSCTX_ALL, IID_IQZRSensCalData,
                             reinterpret_cast<void**>(&data)),
            S_OK);
  // A data object created directly, without a query, is a valid empty snapshot; starting at −1
  // proves that the 0 was written.
  LONG count = -1;
  EXPECT_EQ(data->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  // The objects' code lives in the module, so they are released before it is unregistered and
  // unloaded; a Release after FreeLibrary could run code that is gone.
  byProgId = nullptr;
  data = nullptr;
  const auto unregisterServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllUnregisterServer"));
  EXPECT_EQ(unregisterServer(), S_OK);
  EXPECT_EQ(ClassesText(control), u"<missing>");
  FreeLibrary(module);
}

}  // namespace
