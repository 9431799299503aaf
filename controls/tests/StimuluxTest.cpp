// The stimulus control created by class id from its library: its defaults
// and the gates of its members, the log file, a picture that cannot be
// loaded, and the click events.
#include "StimuluxHost.h"

namespace stimulux_test {

using Stimulux = StimuluxTest;

// Reads a fresh control before any test has set a member: Status is already 1 while EPInitStatus
// is 0, and each of the four slots has type -1, meaning no stimulus type has been put.
TEST_F(Stimulux, DefaultsThroughTheDispatchInterface) {
  struct Case {
    DISPID id;
    VARTYPE vt;
    LONG expected;
  };
  // Status, EPInitStatus, ProtocolType, Stretch, KeepRatio, BgColor.
  for (const Case c : {Case{11, VT_I2, 1}, Case{30, VT_I2, 0}, Case{2, VT_I2, 0}, Case{9, VT_I2, 1},
                       Case{10, VT_I2, 0}, Case{8, VT_I4, 0xFFFFFF}}) {
    // The variant type picks the C++ type to read with; SHORT values widen to LONG so one table
    // can hold both.
    const LONG value = c.vt == VT_I2 ? host_->Get<SHORT>(c.id, c.vt) : host_->Get<LONG>(c.id, c.vt);
    EXPECT_EQ(value, c.expected) << c.id;
  }
  // Starts at a value the control does not answer, so a call that leaves it untouched fails the
  // check.
  SHORT error = -5;
  EXPECT_EQ(stim_->GetDirectXError(&error), S_OK);
  EXPECT_EQ(error, 0);
  for (SHORT slot = 1; slot <= 4; ++slot) {
    SHORT type = 0;
    stim_->get_StimType(slot, &type);
    EXPECT_EQ(type, -1) << slot;
  }
}

TEST_F(Stimulux, PutsAndTheirGates) {
  auto option = [&](SHORT index) {
    SHORT value = -9;
    stim_->get_VisualStimOption(index, &value);
    return value;
  };
  // Slots run from 1 to 4; reading outside them answers -1. A negative option put into a valid
  // slot reads back as 0, while 7 is kept as given.
  EXPECT_EQ(option(5), -1);
  stim_->put_VisualStimOption(1, -3);
  EXPECT_EQ(option(1), 0);
  stim_->put_VisualStimOption(1, 7);
  EXPECT_EQ(option(1), 7);

  struct Flag {
    HRESULT (IQZStimulux2::*put)(VARIANT_BOOL);
    HRESULT (IQZStimulux2::*get)(VARIANT_BOOL*);
    VARIANT_BOOL given, stored;
  };
  // Only -1, the COM value for true, is turned into 1; another nonzero value such as 5 is stored
  // unchanged.
  for (const Flag f : {Flag{&IQZStimulux2::put_Stretch, &IQZStimulux2::get_Stretch, -1, 1},
                       Flag{&IQZStimulux2::put_Stretch, &IQZStimulux2::get_Stretch, 5, 5},
                       Flag{&IQZStimulux2::put_KeepRatio, &IQZStimulux2::get_KeepRatio, -1, 1}}) {
    ((*stim_).*f.put)(f.given);
    VARIANT_BOOL value = 0;
    ((*stim_).*f.get)(&value);
    EXPECT_EQ(value, f.stored) << f.given;
  }

  FLOAT seconds = 0;
  stim_->put_StimDuration(2, 0.25f);
  // A negative duration is ignored and leaves the 0.25 in place, and slot 7 does not exist, so its
  // put is lost and it reads as 0.
  stim_->put_StimDuration(2, -1.0f);
  stim_->put_StimDuration(7, 3.0f);
  stim_->get_StimDuration(2, &seconds);
  EXPECT_FLOAT_EQ(seconds, 0.25f);
  stim_->get_StimDuration(7, &seconds);
  EXPECT_FLOAT_EQ(seconds, 0.0f);
  stim_->put_DelayPeriod(-2.0f);
  stim_->get_DelayPeriod(&seconds);
  EXPECT_FLOAT_EQ(seconds, 0.0f);

  BSTR text = nullptr;
  stim_->GetFileName(9, &text);
  EXPECT_EQ(std::u16string(text), u"");
  // The caller owns each returned string and frees it before the pointer is used again. Even an
  // index without a picture has to give a real string, since building a u16string from null is
  // undefined.
  SysFreeString(text);
  stim_->GetAudioFileName(0, &text);
  EXPECT_EQ(std::u16string(text), u"");
  SysFreeString(text);

  // A group of count 0 changes nothing; an index past the count stores
  // nothing and answers 1.
  stim_->SetNumberOfGroupImages(2, 0);
  stim_->SetNumberOfGroupImages(2, 3);
  VARIANT_BOOL loaded = -5;
  _bstr_t name(WritePicture(1).c_str());
  EXPECT_EQ(stim_->SetGroupFileName(2, 3, name, &loaded), S_OK);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(stim_->SetGroupFileName(2, 2, name, &loaded), S_OK);
  EXPECT_EQ(loaded, 1);
  // Index 12 is neither a picture (0 to 8) nor the log (99), and is still answered with 1.
  EXPECT_EQ(SetPicture(12, WritePicture(2)), 1);
}

TEST_F(Stimulux, TheLogIsOpenedOnceAndKeepsItsFirstFile) {
  const std::u16string first = OpenLog();
  // The second name is answered with 1 although nothing is opened for it; the missing second.log
  // below is what shows that it was ignored.
  EXPECT_EQ(SetPicture(99, dir_.File("second.log")), 1);
  LONG percent = -1;
  EXPECT_EQ(stim_->GetVidMemAvail(&percent), S_OK);
  EXPECT_EQ(percent, 0);
  const std::string text = LogText();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // log begins with its banner. The control still has the log open, so its lines must reach the
  // file as they are written.
  EXPECT_EQ(text.rfind("***  This log file shows the important values that correspond to displaying a stim or a focus "
                       "***\n\n",
                       0),
            0u);
  EXPECT_NE(text.find("Percent of video memory available :0 %.\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "second.log"));
  SHORT error = 0;
  stim_->GetDirectXError(&error);
  // The query itself returned S_OK with 0 percent, yet the error code now reads 8, where a fresh
  // control has 0.
  EXPECT_EQ(error, 8);
}

TEST_F(Stimulux, APictureThatCannotBeLoadedLeavesTheControlNotReady) {
  // The log goes through the same SetFileName member as the pictures, so it is opened before the
  // failure that makes loading members answer 0.
  OpenLog();
  VARIANT_BOOL loaded = -5;
  _bstr_t missing(dir_.File("missing.bmp").c_str());
  EXPECT_EQ(stim_->SetFileName(3, missing, &loaded), S_FALSE);
  EXPECT_EQ(loaded, 0);
  BSTR stored = nullptr;
  stim_->GetFileName(3, &stored);
  // The name is kept although its picture failed to load.
  EXPECT_EQ(std::u16string(stored), dir_.File("missing.bmp"));
  SysFreeString(stored);
  // Not ready: loading members answer 0, Play starts nothing.
  EXPECT_EQ(SetPicture(1, WritePicture(1)), 0);
  EXPECT_EQ(stim_->Play(), S_OK);
  // Stop ends a protocol that Play started and waits for its thread: what
  // the protocol would have logged and shown is there by then.
  EXPECT_EQ(stim_->Stop(), S_OK);
  EXPECT_EQ(LogText().find("Protocol type:"), std::string::npos) << LogText();
  // Starts as TRUE so that the control has to clear it.
  BOOL waiting = TRUE;
  LONG until = 0;
  probe_->ProtocolWait(&waiting, &until);
  EXPECT_FALSE(waiting);
  EXPECT_EQ(EPInit(), 0);
}

TEST_F(Stimulux, ClicksAreReportedWithSignedPositions) {
  ::SendMessage(host_->ControlWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, -2));
  ::SendMessage(host_->ControlWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(-7, 30));
  // The lParam carries each coordinate in 16 bits, so -2 travels as 0xFFFE and would come back as
  // 65534 if read unsigned. The nested lists also demand exactly one event for each click.
  EXPECT_EQ(host_->Events(1), (std::vector<std::vector<LONG>>{{10, -2}}));
  EXPECT_EQ(host_->Events(2), (std::vector<std::vector<LONG>>{{-7, 30}}));
}

}  // namespace stimulux_test
