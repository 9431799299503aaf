// A stand-in for the stimulus presentation control, registered under the
// control's class id in the test program: a windowed control that answers
// through the control's dispatch ids, records every call as a line of text
// (paths cut to their file name) and answers Status, EPInitStatus, the
// device questions and the picture loads as the test sets them.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "com/Activation.h"
#include "com/ClassFactoryT.h"
#include "com/ControlFrame.h"
#include "com/DispatchBind.h"
#include "controls/Stimulux/IQZStimulux2.h"
#include "win32/Utf.h"

namespace ep_test {

// Stands in for the presentation control while a program under test drives it. A call reaches the
// class directly or through the dispatch table below, is turned into one line of text and appended
// to a shared list, and its result comes from a shared set of answers. Both stores are function
// statics, so a test reads and sets them without holding the control object. Constructing
// FakeStimuluxClass empties both and registers the class, so a test sets its answers after that
// and before the code under test asks for them.
struct FakeAnswers {
  bool status = true;
  bool initialised = false;
  short directXError = 0;
  bool systemMemory = false;
  bool syncDevice = true;
  bool fullScreen = true;
  // Compared exactly, case included, with the name left after Load has cut the path: an entry
  // "a.bmp" refuses "C:\x\a.bmp" but not "A.bmp".
  std::set<std::u16string> refusedFiles;  // file names whose loads fail
};

// A static inside an inline function is one object for the whole program, so all test sources that
// include this header see the same list. The lines stand in call order.
inline std::vector<std::string>& FakeCalls() {
  static std::vector<std::string> calls;
  return calls;
}
inline FakeAnswers& Answers() {
  static FakeAnswers answers;
  return answers;
}

class FakeStimulux final : public com::Control<IQZStimulux2, FakeStimulux> {
 public:
  FakeStimulux() : Control(CLSID_QZStimulux2, DIID__IQZStimulux2Events, {}) {}
  // Defined after the table, because the table takes the addresses of members of this class and
  // the definition returns the table.
  static std::span<const com::DispatchMember<FakeStimulux>> DispatchMembers(std::type_identity<IQZStimulux2>);

  // Members that return E_NOTIMPL record nothing, leave their out parameters unwritten and have no
  // entry in the dispatch table. They are here so that the class overrides the whole interface and
  // can be instantiated.
  HRESULT GetFileName(SHORT, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_ProtocolType(SHORT*) override { return E_NOTIMPL; }
  HRESULT put_ProtocolType(SHORT type) override { return Log("ProtocolType", type); }
  HRESULT Play() override { return Log("Play"); }
  HRESULT Stop() override { return Log("Stop"); }
  HRESULT Pause() override { return Log("Pause"); }
  HRESULT Resume() override { return Log("Resume"); }
  HRESULT Reset() override { return Log("Reset"); }
  HRESULT get_BgColor(LONG*) override { return E_NOTIMPL; }
  HRESULT put_BgColor(LONG color) override { return Log("BgColor", color); }
  HRESULT get_Stretch(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT put_Stretch(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT get_KeepRatio(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT put_KeepRatio(VARIANT_BOOL) override { return E_NOTIMPL; }
  // Not recorded, so code that polls the status adds no lines to the call list. get_EPInitStatus
  // behaves the same way.
  HRESULT get_Status(VARIANT_BOOL* status) override { return Answer(status, Answers().status); }
  HRESULT GetAudioFileName(SHORT, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_StimDuration(SHORT, FLOAT*) override { return E_NOTIMPL; }
  // Slot 1 with 0.5 seconds gives "StimDuration 1 0.5". Calls with a FLOAT build their text with
  // Number, since std::to_string would write 0.500000.
  HRESULT put_StimDuration(SHORT slot, FLOAT seconds) override {
    return Record("StimDuration " + std::to_string(slot) + " " + Number(seconds));
  }
  // VARIANT_TRUE is -1, so flags are compared with 0 first and appear as 1 or 0 in the text. True,
  // false, 2 and 0.5 give "SetCycleData 1 0 2 0.5".
  HRESULT SetCycleData(VARIANT_BOOL last, VARIANT_BOOL target, FLOAT iri, FLOAT isi) override {
    return Record("SetCycleData " + std::to_string(last != 0) + " " + std::to_string(target != 0) + " " +
                  Number(iri) + " " + Number(isi));
  }
  HRESULT get_VisualStimOption(SHORT, SHORT*) override { return E_NOTIMPL; }
  HRESULT put_VisualStimOption(SHORT slot, SHORT option) override { return Log("VisualStimOption", slot, option); }
  HRESULT get_NumberOfCycles(SHORT, SHORT*) override { return E_NOTIMPL; }
  HRESULT put_NumberOfCycles(SHORT slot, SHORT cycles) override { return Log("NumberOfCycles", slot, cycles); }
  HRESULT get_StimType(SHORT, SHORT*) override { return E_NOTIMPL; }
  HRESULT put_StimType(SHORT slot, SHORT type) override { return Log("StimType", slot, type); }
  HRESULT CreateLogFile(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT SetFullScreenMode(VARIANT_BOOL on, VARIANT_BOOL* result) override {
    Log("SetFullScreenMode", on != 0);
    return Answer(result, Answers().fullScreen);
  }
  HRESULT GetVidMemAvail(LONG*) override { return E_NOTIMPL; }
  // The index goes into the record but does not affect the answer, which is the same for all
  // indexes.
  HRESULT SystemMemUsed(SHORT index, VARIANT_BOOL* used) override {
    Log("SystemMemUsed", index);
    return Answer(used, Answers().systemMemory);
  }
  HRESULT SetStartInFullScreen(VARIANT_BOOL on) override { return Log("SetStartInFullScreen", on != 0); }
  HRESULT PlayGeneratedSound(SHORT type, FLOAT tone, FLOAT ms, FLOAT repetition) override {
    return Record("PlayGeneratedSound " + std::to_string(type) + " " + Number(tone) + " " + Number(ms) + " " +
                  Number(repetition));
  }
  // The text keeps the parameter order: slot, type, tone, ms, repetition. The last one is the
  // value of the property put, the four before it are its index arguments.
  HRESULT put_GeneratedSound(SHORT slot, SHORT type, FLOAT tone, FLOAT ms, FLOAT repetition) override {
    return Record("GeneratedSound " + std::to_string(slot) + " " + std::to_string(type) + " " + Number(tone) + " " +
                  Number(ms) + " " + Number(repetition));
  }
  HRESULT ValidateWaveFile(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
  // The error number is a SHORT and not a flag, so it is written directly instead of through
  // Answer. The call itself succeeds even when the number reports an error.
  HRESULT GetDirectXError(SHORT* error) override {
    Log("GetDirectXError");
    *error = Answers().directXError;
    return S_OK;
  }
  HRESULT SetAudioFileName(SHORT slot, BSTR name, VARIANT_BOOL* loaded) override {
    return Load("SetAudioFileName " + std::to_string(slot), name, loaded);
  }
  HRESULT SetFileName(SHORT index, BSTR name, VARIANT_BOOL* loaded) override {
    return Load("SetFileName " + std::to_string(index), name, loaded);
  }
  HRESULT get_DelayPeriod(FLOAT*) override { return E_NOTIMPL; }
  HRESULT put_DelayPeriod(FLOAT seconds) override { return Record("DelayPeriod " + Number(seconds)); }
  HRESULT get_EPInitStatus(VARIANT_BOOL* status) override { return Answer(status, Answers().initialised); }
  HRESULT ReinitDirectSound(VARIANT_BOOL syncOnly, VARIANT_BOOL* done) override {
    Log("ReinitDirectSound", syncOnly != 0);
    return Answer(done, Answers().syncDevice);
  }
  HRESULT GetCurrentImage(BSTR*) override { return E_NOTIMPL; }
  HRESULT SetNumberOfGroupImages(SHORT slot, SHORT count) override {
    return Log("SetNumberOfGroupImages", slot, count);
  }
  HRESULT SetGroupFileName(SHORT slot, SHORT index, BSTR name, VARIANT_BOOL* loaded) override {
    return Load("SetGroupFileName " + std::to_string(slot) + " " + std::to_string(index), name, loaded);
  }
  HRESULT SetVisualStimSelection(SHORT slot, SHORT selection) override {
    return Log("SetVisualStimSelection", slot, selection);
  }
  HRESULT SetRandomSeed(SHORT slot, LONG seed) override { return Log("SetRandomSeed", slot, seed); }
  HRESULT SetSessionMode(SHORT mode) override { return Log("SetSessionMode", mode); }

 protected:
  void OnDraw(HDC, const RECT&) override {}

 private:
  // Returns S_OK so that a setter can hand the result straight back to its caller.
  static HRESULT Record(const std::string& call) {
    FakeCalls().push_back(call);
    return S_OK;
  }
  // Appends the values from left to right, each after a space: Log("StimType", 1, 3) records
  // "StimType 1 3", and without values the name stands alone. Meant for whole numbers and bools,
  // which std::to_string writes without decimals.
  template <class... Values>
  static HRESULT Log(const std::string& name, Values... values) {
    std::string call = name;
    ((call += " " + std::to_string(values)), ...);
    return Record(call);
  }
  // %g keeps six significant digits and drops trailing zeros, so 440.0f becomes "440" and 0.1f
  // becomes "0.1". The longest result is far shorter than the buffer.
  static std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  // Writes through the pointer without testing it, so the caller must pass a valid one.
  static HRESULT Answer(VARIANT_BOOL* out, bool value) {
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Shared by the three picture and sound loads. For "C:\pics\cat.bmp" the last separator is at
  // index 7 and "cat.bmp" remains, which keeps the records independent of the folder a test runs
  // in. A null BSTR counts as an empty string, and a path that ends in a separator leaves an empty
  // name.
  static HRESULT Load(const std::string& call, BSTR path, VARIANT_BOOL* loaded) {
    std::u16string name = path ? path : u"";
    const size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string::npos) name = name.substr(slash + 1);
    // Recorded before the answer is looked up, so a refused load appears in the list too. Refusal
    // shows in the flag, while the HRESULT stays S_OK.
    Record(call + " " + win32::ToUtf8(name));
    return Answer(loaded, Answers().refusedFiles.count(name) == 0);
  }
};

using F = FakeStimulux;
// Ties names and dispatch ids to the members. The ids must equal those the callers use for the
// real control. MethodResult is used where the last parameter is an out pointer that carries the
// result, Method where there is none. A new member that tests call by dispatch needs a line here
// besides its override.
inline const com::DispatchMember<F> kFakeMembers[] = {
    com::PropPut<&F::put_ProtocolType>(u"ProtocolType", 2),
    com::Method<&F::Play>(u"Play", 3),
    com::Method<&F::Stop>(u"Stop", 4),
    com::Method<&F::Pause>(u"Pause", 5),
    com::Method<&F::Resume>(u"Resume", 6),
    com::Method<&F::Reset>(u"Reset", 7),
    com::PropPut<&F::put_BgColor>(u"BgColor", 8),
    com::PropGet<&F::get_Status>(u"Status", 11),
    com::PropPut<&F::put_StimDuration>(u"StimDuration", 13),
    com::Method<&F::SetCycleData>(u"SetCycleData", 14),
    com::PropPut<&F::put_VisualStimOption>(u"VisualStimOption", 15),
    com::PropPut<&F::put_NumberOfCycles>(u"NumberOfCycles", 16),
    com::PropPut<&F::put_StimType>(u"StimType", 17),
    com::MethodResult<&F::SetFullScreenMode>(u"SetFullScreenMode", 19),
    com::MethodResult<&F::SystemMemUsed>(u"SystemMemUsed", 21),
    com::Method<&F::SetStartInFullScreen>(u"SetStartInFullScreen", 22),
    com::Method<&F::PlayGeneratedSound>(u"PlayGeneratedSound", 23),
    com::PropPut<&F::put_GeneratedSound>(u"GeneratedSound", 24),
    com::MethodResult<&F::GetDirectXError>(u"GetDirectXError", 26),
    com::MethodResult<&F::SetAudioFileName>(u"SetAudioFileName", 27),
    com::MethodResult<&F::SetFileName>(u"SetFileName", 28),
    com::PropPut<&F::put_DelayPeriod>(u"DelayPeriod", 29),
    com::PropGet<&F::get_EPInitStatus>(u"EPInitStatus", 30),
    com::MethodResult<&F::ReinitDirectSound>(u"ReinitDirectSound", 31),
    com::Method<&F::SetNumberOfGroupImages>(u"SetNumberOfGroupImages", 33),
    com::MethodResult<&F::SetGroupFileName>(u"SetGroupFileName", 34),
    com::Method<&F::SetVisualStimSelection>(u"SetVisualStimSelection", 35),
    com::Method<&F::SetRandomSeed>(u"SetRandomSeed", 36),
    com::Method<&F::SetSessionMode>(u"SetSessionMode", 37),
};

// The span points at the static table and so stays valid for the life of the program. The tag
// parameter names the interface the table serves.
inline std::span<const com::DispatchMember<FakeStimulux>> FakeStimulux::DispatchMembers(
    std::type_identity<IQZStimulux2>) {
  return kFakeMembers;
}

// The fake's class object for as long as the scope lasts; the previous
// answers and calls are forgotten.
class FakeStimuluxClass {
 public:
  // The stores are emptied before the class is registered, so no call to a new control can be
  // lost. ASSERT macros cannot be used in a constructor, hence EXPECT: a failure is reported and
  // the test goes on.
  FakeStimuluxClass() {
    FakeCalls().clear();
    Answers() = FakeAnswers{};
    CComPtr<IClassFactory> factory;
    EXPECT_EQ(com::CreateClassFactory<FakeStimulux>(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(com::RegisterClassObject(CLSID_QZStimulux2, nullptr, factory, &cookie_), S_OK);
  }
  // Afterwards the class id no longer leads to the fake. COM must still be initialised on the
  // thread, so the scope has to end before CoUninitialize.
  ~FakeStimuluxClass() { CoRevokeClassObject(cookie_); }
  // A copy would revoke the same cookie a second time.
  FakeStimuluxClass(const FakeStimuluxClass&) = delete;
  FakeStimuluxClass& operator=(const FakeStimuluxClass&) = delete;

 private:
  DWORD cookie_ = 0;
};

}  // namespace ep_test
