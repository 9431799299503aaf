// The control frame (com::Control) and its container (CWnd::CreateControl,
// InvokeHelper, event sink maps, dialog templates), with a small control of
// the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "com/Activation.h"
#include "com/ClassFactoryT.h"
#include "com/ControlFrame.h"
#include "com/DispatchBind.h"
#include "com/Guid.h"
#include "com/Stream.h"
#include "gdi/Gdi.h"
#include "mfc/AfxWin.h"
#include "mfc/CDialog.h"
#include "mfc/COleControlSite.h"
#include "mfc/Exceptions.h"
#include "win32/Input.h"

// {6A1E0C10-93B4-4D7E-8F21-0C5B7A3D1E01}
DEFINE_GUID(CLSID_TestGauge, 0x6A1E0C10, 0x93B4, 0x4D7E, 0x8F, 0x21, 0x0C, 0x5B, 0x7A, 0x3D, 0x1E, 0x01);
DEFINE_GUID(IID_ITestGauge, 0x6A1E0C11, 0x93B4, 0x4D7E, 0x8F, 0x21, 0x0C, 0x5B, 0x7A, 0x3D, 0x1E, 0x01);
DEFINE_GUID(DIID_ITestGaugeEvents, 0x6A1E0C12, 0x93B4, 0x4D7E, 0x8F, 0x21, 0x0C, 0x5B, 0x7A, 0x3D, 0x1E, 0x01);

// Results come back through the pointers with an HRESULT as the status, and a BSTR handed out
// belongs to the caller, who frees it with SysFreeString.
struct ITestGauge : IDispatch {
  virtual HRESULT get_Level(LONG* level) = 0;
  virtual HRESULT put_Level(LONG level) = 0;
  virtual HRESULT get_Caption(BSTR* caption) = 0;
  virtual HRESULT put_Caption(BSTR caption) = 0;
  virtual HRESULT get_Designing(LONG* designing) = 0;
  virtual HRESULT get_FontName(BSTR* name) = 0;
  virtual HRESULT get_BackColor(LONG* color) = 0;
  virtual HRESULT put_BackColor(LONG color) = 0;
};
COM_INTERFACE_ID(ITestGauge, IDispatch, IID_ITestGauge);

namespace {

// One id ties together the child window, the sink map entries and the dialog template items.
// Events reach a handler only if the id in the map is the one the control was created with.
constexpr UINT kGaugeId = 1201;
// Raised by the constructor and lowered by the destructor, so a test can tell whether destroying a
// window also released its control.
std::atomic<int> liveGauges{0};

// A gauge: a bar as long as Level (0 to 100) over the control's width, red
// on white; Level is refused outside 0 to 100; clicks go out as events.
class CTestGauge final : public com::Control<ITestGauge, CTestGauge> {
 public:
  // The base gets the class id, the interface its events are sent on and the list of properties to
  // save.
  CTestGauge() : Control(CLSID_TestGauge, DIID_ITestGaugeEvents, kPropertyMap) { ++liveGauges; }
  ~CTestGauge() override { --liveGauges; }

  HRESULT get_Level(LONG* level) override {
    *level = level_;
    return S_OK;
  }
  // The range is checked before anything is touched, so a refused value leaves the gauge as it
  // was. An equal value succeeds early, without marking the control dirty, repainting it or
  // raising changes: putting 50 twice on a new gauge counts one change.
  HRESULT put_Level(LONG level) override {
    if (level < 0 || level > 100) return E_INVALIDARG;
    if (level == level_) return S_OK;
    level_ = level;
    ++changes;
    SetDirty();
    Repaint();
    return S_OK;
  }
  HRESULT get_Caption(BSTR* caption) override {
    *caption = SysAllocString(caption_.c_str());
    return S_OK;
  }
  // COM treats a null BSTR as an empty string, and building a std::u16string from a null pointer
  // would be undefined.
  HRESULT put_Caption(BSTR caption) override {
    caption_ = caption != nullptr ? caption : u"";
    return S_OK;
  }
  // The property is the reverse of the container's ambient user mode: 1 while designing, 0 while
  // running.
  HRESULT get_Designing(LONG* designing) override {
    *designing = AmbientUserMode() ? 0 : 1;
    return S_OK;
  }
  // When the container supplies no ambient font, the name comes back empty and the call still
  // succeeds.
  HRESULT get_FontName(BSTR* name) override {
    com::FontDescription font;
    *name = SysAllocString(AmbientFont(&font) ? font.name.c_str() : u"");
    return S_OK;
  }

  HRESULT get_BackColor(LONG* color) override { return ReadValue(static_cast<LONG>(stock_.backColor), color); }
  // PutStock gets the dispatch id along with the value so that notification sinks can be asked
  // before the change and told after it. StockPropertyChangesAreAskedForAndTold covers the
  // refused, accepted and equal cases.
  HRESULT put_BackColor(LONG color) override {
    return PutStock(stock_.backColor, static_cast<OLE_COLOR>(color), DISPID_BACKCOLOR);
  }

  // The parameter carries no data; its type names the interface whose member table is wanted.
  static std::span<const com::DispatchMember<CTestGauge>> DispatchMembers(std::type_identity<ITestGauge>);

  // Counts accepted puts that really altered Level; the tests read it directly through GaugeOf.
  int changes = 0;
  int ambientChanges = 0;

 protected:
  // White covers the whole area first and the bar is painted over it. The product is formed before
  // the division: 200 pixels at Level 50 give 200 * 50 / 100 = 100, whereas level_ / 100 alone
  // would be 0 below 100. The bar starts at 0 and uses bounds.right as the width, which fits
  // bounds that begin at the origin. Both brushes are created here and so deleted here.
  void OnDraw(HDC hdc, const RECT& bounds) override {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(hdc, &bounds, white);
    const RECT bar{0, 0, bounds.right * level_ / 100, bounds.bottom};
    FillRect(hdc, &bar, red);
    DeleteObject(white);
    DeleteObject(red);
  }
  // The gauge has no mouse code of its own; MouseFrame sees the messages first and its result says
  // whether the message was dealt with.
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    return MouseFrame(message, wParam, lParam, result);
  }
  void OnAmbientChanged(DISPID) override { ++ambientChanges; }

 private:
  // Dispatch ids in the order they are saved: Caption, then Level. Changing the order changes the
  // stream layout, which the round trip test checks byte by byte at its start.
  static constexpr DISPID kPropertyMap[] = {2, 1};
  LONG level_ = 0;
  std::u16string caption_;
};

// A getter and its setter share one id, and a property with just a getter is read-only. The tests
// use these numbers directly: 1 Level, 2 Caption, 3 Designing, 4 FontName.
const com::DispatchMember<CTestGauge> kGaugeMembers[] = {
    com::PropGet<&CTestGauge::get_Level>(u"Level", 1),     com::PropPut<&CTestGauge::put_Level>(u"Level", 1),
    com::PropGet<&CTestGauge::get_Caption>(u"Caption", 2), com::PropPut<&CTestGauge::put_Caption>(u"Caption", 2),
    com::PropGet<&CTestGauge::get_Designing>(u"Designing", 3),
    com::PropGet<&CTestGauge::get_FontName>(u"FontName", 4),
    com::PropGet<&CTestGauge::get_BackColor>(u"BackColor", DISPID_BACKCOLOR),
    com::PropPut<&CTestGauge::put_BackColor>(u"BackColor", DISPID_BACKCOLOR),
};

std::span<const com::DispatchMember<CTestGauge>> CTestGauge::DispatchMembers(std::type_identity<ITestGauge>) {
  return kGaugeMembers;
}

// The gauge's class, registered for the whole test program.
class GaugeClass : public ::testing::Environment {
 public:
  // Must run before any test creates a gauge by class id. The local factory pointer is released on
  // return, and the cookie is what identifies the registration from then on.
  void SetUp() override {
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(com::CreateClassFactory<CTestGauge>(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ASSERT_EQ(com::RegisterClassObject(CLSID_TestGauge, u"Test.Gauge.1", factory, &cookie_), S_OK);
  }
  void TearDown() override { CoRevokeClassObject(cookie_); }

 private:
  DWORD cookie_ = 0;
};
// The initializer runs before main, which is early enough for the environment to be set up ahead
// of the tests. Google Test takes ownership of the object, so nothing here deletes it.
const auto* const gaugeClass = ::testing::AddGlobalTestEnvironment(new GaugeClass);

// A container window with an event sink map for the gauge's click events.
class CGaugeHost : public CWnd {
 public:
  // event is the dispatch id of the event, written by the handler; x and y are what the control
  // sent.
  struct Click {
    DISPID event;
    LONG x;
    LONG y;
  };
  std::vector<Click> clicks;

 protected:
  // The handlers record a fixed event number that has to match their entry in the sink map, 1 here
  // and 3 for the double click.
  void OnClickLeft(LONG x, LONG y) { clicks.push_back({1, x, y}); }
  void OnDblClick(LONG x, LONG y) { clicks.push_back({3, x, y}); }
  DECLARE_EVENTSINK_MAP()
};

// The VTS list must describe the handler's parameters exactly, two LONGs here, because the
// arguments are unpacked from it. The two macros are string literals that join into one.
BEGIN_EVENTSINK_MAP(CGaugeHost, CWnd)
  ON_EVENT(CGaugeHost, kGaugeId, 1, &CGaugeHost::OnClickLeft, VTS_I4 VTS_I4)
  ON_EVENT(CGaugeHost, kGaugeId, 3, &CGaugeHost::OnDblClick, VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

CTestGauge& GaugeOf(CWnd& control) {
  // Goes from IDispatch to the interface and from there to the class. This is valid only for a
  // window that holds a gauge created in this process; for any other object the casts would be
  // undefined, since nothing checks them.
  return *static_cast<CTestGauge*>(static_cast<ITestGauge*>(control.GetControlSite()->Dispatch()));
}

// Draws the window into a bitmap and reads one pixel through a memory device context, so nothing
// has to be visible on a screen. The old bitmap is selected back before the context and the new
// bitmap are deleted, because a bitmap still selected into a context must not be deleted.
COLORREF PixelOf(HWND window, int x, int y) {
  HBITMAP bitmap = RenderWindowToBitmap(window);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF pixel = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixel;
}

class ControlFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // A popup without border or caption has its client area at the window's corner, so client and
    // bitmap coordinates agree in the pixel checks.
    ASSERT_TRUE(host_.CreateEx(0, nullptr, u"Host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(gauge_.CreateControl(CLSID_TestGauge, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 20, 210, 70), &host_,
                                     kGaugeId));
  }

  // The host is declared first, so the gauge's wrapper is destroyed before that of its parent.
  CGaugeHost host_;
  CWnd gauge_;
};

TEST_F(ControlFrame, CreatedByClassIdAsAChildWindowDrivenByDispatchIds) {
  EXPECT_EQ(::GetParent(gauge_.m_hWnd), host_.m_hWnd);
  EXPECT_EQ(gauge_.GetDlgCtrlID(), static_cast<int>(kGaugeId));
  CRect place;
  // GetWindowRect answers in screen coordinates, which are mapped back to the host's client area
  // before comparing with the rectangle given to CreateControl.
  gauge_.GetWindowRect(&place);
  host_.ScreenToClient(&place);
  EXPECT_EQ(place, CRect(10, 20, 210, 70));

  // The parameter description is a zero-terminated list of type bytes, here a single LONG. A
  // property put has no result, hence VT_EMPTY and the null pointer below.
  static const BYTE kLong[] = VTS_I4;
  gauge_.InvokeHelper(1, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kLong, 50);
  gauge_.InvokeHelper(1, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kLong, 50);
  LONG level = 0;
  gauge_.GetProperty(1, VT_I4, &level);
  EXPECT_EQ(level, 50);
  EXPECT_EQ(GaugeOf(gauge_).changes, 1);  // the equal put changed nothing
  gauge_.SetProperty(2, VT_BSTR, u"Bar");
  CString caption;
  gauge_.GetProperty(2, VT_BSTR, &caption);
  EXPECT_EQ(caption, u"Bar");

  // The control painted itself in its own window: red up to half its width.
  EXPECT_EQ(PixelOf(host_.m_hWnd, 10 + 40, 45), RGB(255, 0, 0));
  // The gauge is 200 pixels wide and starts at 10. Level 50 colours its first 100 pixels, so
  // offset 40 is red and offset 160 is white.
  EXPECT_EQ(PixelOf(host_.m_hWnd, 10 + 160, 45), RGB(255, 255, 255));
  // x = 300 lies to the right of the gauge, which ends at 210, and must look like bare host
  // further down.
  EXPECT_EQ(PixelOf(host_.m_hWnd, 300, 45), PixelOf(host_.m_hWnd, 300, 200));
}

TEST_F(ControlFrame, RefusedPutsAreThrownWithTheirCode) {
  static const BYTE kLong[] = VTS_I4;
  try {
    // 101 is the first value above the range. The E_INVALIDARG from put_Level must arrive
    // unchanged in the exception.
    gauge_.InvokeHelper(1, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kLong, 101);
    FAIL() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_scError, E_INVALIDARG);
    e->Delete();
  }
  // A window without a control has no object to ask, so the failure is a COleException and not one
  // raised by a dispatch call.
  CWnd plain;
  ASSERT_TRUE(plain.CreateEx(0, nullptr, u"Plain", WS_CHILD, CRect(0, 0, 10, 10), &host_, 7));
  LONG level = 0;
  try {
    plain.GetProperty(1, VT_I4, &level);
    FAIL() << "no exception from a window that holds no control";
  } catch (COleException* e) {
    e->Delete();
  }
}

TEST_F(ControlFrame, EventsReachTheContainersSinkMap) {
  win32::test::Click(gauge_.m_hWnd, POINT{12, 7});
  win32::test::DoubleClick(gauge_.m_hWnd, POINT{30, 9});
  // A double click can also report a plain click on its way, so the count is a lower bound and
  // just the first and last entries are examined.
  ASSERT_GE(host_.clicks.size(), 2u);
  EXPECT_EQ(host_.clicks.front().event, 1);
  EXPECT_EQ(host_.clicks.front().x, 12);
  EXPECT_EQ(host_.clicks.front().y, 7);
  EXPECT_EQ(host_.clicks.back().event, 3);
  EXPECT_EQ(host_.clicks.back().x, 30);
}

TEST_F(ControlFrame, PropertyMapRoundTripsThroughAStream) {
  static const BYTE kLong[] = VTS_I4;
  gauge_.InvokeHelper(1, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kLong, 73);
  gauge_.SetProperty(2, VT_BSTR, u"Saved");
  CComQIPtr<IPersistStreamInit> saved(gauge_.GetControlSite()->Dispatch());
  ASSERT_TRUE(saved);
  // The puts above left the gauge dirty. Saving with TRUE as the second argument clears that mark.
  EXPECT_EQ(saved->IsDirty(), S_OK);
  CComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ASSERT_EQ(saved->Save(stream, TRUE), S_OK);
  EXPECT_EQ(saved->IsDirty(), S_FALSE);

  // Map order: Caption (VT_BSTR) first, then Level (VT_I4).
  LARGE_INTEGER start{};
  // Saving leaves the stream position at the end, so it is moved back before reading.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  // Six bytes cover a four-byte number and the two-byte type after it. In little-endian order,
  // index 0 is the low byte of the number and index 4 the low byte of the type.
  BYTE head[6]{};
  ULONG read = 0;
  stream->Read(head, sizeof(head), &read);
  EXPECT_EQ(head[0], 2);
  EXPECT_EQ(head[4], VT_BSTR);

  CComPtr<IUnknown> copy;
  // A second, windowless instance starts with default values, so what it reports after Load can
  // only have come from the stream.
  ASSERT_EQ(CoCreateInstance(CLSID_TestGauge, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&copy)),
            S_OK);
  CComQIPtr<IPersistStreamInit> loaded(copy);
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(loaded->Load(stream), S_OK);
  CComQIPtr<ITestGauge> gauge(copy);
  LONG level = 0;
  gauge->get_Level(&level);
  EXPECT_EQ(level, 73);
  BSTR caption = nullptr;
  gauge->get_Caption(&caption);
  EXPECT_EQ(std::u16string(caption), u"Saved");
  SysFreeString(caption);

  // A damaged stream loads nothing.
  CComPtr<IStream> damaged;
  CreateStreamOnHGlobal(nullptr, TRUE, &damaged);
  // The stream holds one number that does not match the two mapped properties, and nothing follows
  // it.
  const uint32_t wrongCount = 9;
  damaged->Write(&wrongCount, sizeof(wrongCount), nullptr);
  damaged->Seek(start, STREAM_SEEK_SET, nullptr);
  EXPECT_TRUE(FAILED(loaded->Load(damaged)));
}

// A container's property notification sink: it may refuse edits and
// records what it was asked and told.
class NotifySink final : public com::Object<IPropertyNotifySink> {
 public:
  HRESULT OnChanged(DISPID id) override {
    changed.push_back(id);
    return S_OK;
  }
  // S_FALSE refuses the edit and S_OK allows it. The request is recorded in both cases, so asked
  // can grow longer than changed.
  HRESULT OnRequestEdit(DISPID id) override {
    asked.push_back(id);
    return refuse ? S_FALSE : S_OK;
  }
  bool refuse = false;
  std::vector<DISPID> asked;
  std::vector<DISPID> changed;
};

TEST_F(ControlFrame, StockPropertyChangesAreAskedForAndTold) {
  CComQIPtr<IConnectionPointContainer> points(gauge_.GetControlSite()->Dispatch());
  CComPtr<IConnectionPoint> point;
  ASSERT_EQ(points->FindConnectionPoint(IID_IPropertyNotifySink, &point), S_OK);
  CComPtr<IPropertyNotifySink> sink;
  ASSERT_EQ(com::CreateObject<NotifySink>(IID_IPropertyNotifySink, reinterpret_cast<void**>(&sink)), S_OK);
  // Reaches the fields behind the interface. The reference does not keep the object alive; sink
  // does.
  auto& notes = *static_cast<NotifySink*>(sink.p);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(sink, &cookie), S_OK);

  notes.refuse = true;
  gauge_.SetProperty(DISPID_BACKCOLOR, VT_I4, static_cast<LONG>(RGB(1, 2, 3)));
  LONG color = 0;
  gauge_.GetProperty(DISPID_BACKCOLOR, VT_I4, &color);
  // White is the gauge's starting colour, still in place after the refusal.
  EXPECT_EQ(color, static_cast<LONG>(RGB(255, 255, 255))) << "a refused edit changes nothing";
  EXPECT_TRUE(notes.changed.empty());

  notes.refuse = false;
  gauge_.SetProperty(DISPID_BACKCOLOR, VT_I4, static_cast<LONG>(RGB(1, 2, 3)));
  gauge_.SetProperty(DISPID_BACKCOLOR, VT_I4, static_cast<LONG>(RGB(1, 2, 3)));  // equal: nothing asked
  gauge_.GetProperty(DISPID_BACKCOLOR, VT_I4, &color);
  EXPECT_EQ(color, static_cast<LONG>(RGB(1, 2, 3)));
  // Of three puts, the refused one was asked about, the accepted one was asked about and told, and
  // the equal one did neither. That makes two requests and one change.
  EXPECT_EQ(notes.asked, (std::vector<DISPID>{DISPID_BACKCOLOR, DISPID_BACKCOLOR}));
  EXPECT_EQ(notes.changed, (std::vector<DISPID>{DISPID_BACKCOLOR}));
  // Ends the connection made by Advise, using the cookie it returned.
  point->Unadvise(cookie);
}

TEST_F(ControlFrame, ControlGoesWithItsWindow) {
  // The count is compared with its own earlier value, so gauges alive elsewhere do not matter. The
  // handle is copied as well, because DestroyWindow clears m_hWnd.
  const int before = liveGauges.load();
  const HWND window = gauge_.m_hWnd;
  gauge_.DestroyWindow();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(COleControlSite::FromHandle(window), nullptr);
  EXPECT_EQ(liveGauges.load(), before - 1);
}

// A dialog whose template names the gauge by class id.
class CGaugeDialog : public CDialog {
 public:
  // Used both to register the template and to create the dialog; the two must agree.
  static constexpr UINT kTemplate = 4711;
  CGaugeDialog() : CDialog(kTemplate) {}
  std::vector<LONG> clicks;

 protected:
  void OnClickLeft(LONG x, LONG) { clicks.push_back(x); }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CGaugeDialog, CDialog)
  ON_EVENT(CGaugeDialog, kGaugeId, 1, &CGaugeDialog::OnClickLeft, VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

TEST(ControlFrameDialog, TemplateControlsGetAmbientFontDesignModeAndEvents) {
  win32::DialogTemplate t;
  t.caption = u"Gauge";
  t.cx = 200;
  t.cy = 100;
  // The dialog's font is what the gauge should see as its ambient font, checked below through
  // property 4.
  t.fontName = u"DejaVu Sans";
  win32::DialogItemTemplate item;
  item.id = kGaugeId;
  // The class id in braces takes the place of a window class name and must spell the same value as
  // CLSID_TestGauge.
  item.className = u"{6A1E0C10-93B4-4D7E-8F21-0C5B7A3D1E01}";
  item.x = 10;
  item.y = 10;
  item.cx = 100;
  item.cy = 20;
  t.items.push_back(item);
  win32::DialogItemTemplate button;
  button.id = IDOK;
  button.className = u"Button";
  button.text = u"OK";
  button.cx = 40;
  button.cy = 14;
  button.y = 60;
  t.items.push_back(button);
  // Registration has to come before Create, which looks the template up by id. t is moved from and
  // not used again.
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CGaugeDialog::kTemplate), std::move(t));

  CGaugeDialog dialog;
  ASSERT_TRUE(dialog.Create(CGaugeDialog::kTemplate));
  CWnd* gauge = dialog.GetDlgItem(kGaugeId);
  ASSERT_NE(gauge, nullptr);
  ASSERT_NE(gauge->GetControlSite(), nullptr);
  EXPECT_NE(dialog.GetDlgItem(IDOK), nullptr);

  CString font;
  gauge->GetProperty(4, VT_BSTR, &font);
  EXPECT_EQ(font, u"DejaVu Sans");

  // Starts at a value the property never returns, so a read that stores nothing cannot pass as 0.
  LONG designing = -1;
  gauge->GetProperty(3, VT_I4, &designing);
  EXPECT_EQ(designing, 0);
  COleControlSite::SetAmbientUserMode(dialog.m_hWnd, FALSE);
  gauge->GetProperty(3, VT_I4, &designing);
  EXPECT_EQ(designing, 1);
  // One switch of the mode means one notice. It is checked before the mode is switched back, which
  // would be a second change.
  EXPECT_EQ(GaugeOf(*gauge).ambientChanges, 1);
  COleControlSite::SetAmbientUserMode(dialog.m_hWnd, TRUE);

  win32::test::Click(gauge->m_hWnd, POINT{5, 5});
  ASSERT_FALSE(dialog.clicks.empty());
  EXPECT_EQ(dialog.clicks.front(), 5);
}

// The bytes a control saves its property map as.
std::vector<uint8_t> SavedState(IUnknown* control) {
  // An object that cannot be persisted, or whose Save fails, yields an empty vector; the caller
  // asserts that it is not empty. The size comes from seeking 0 bytes from the end, after which
  // the position returns to the start for reading.
  CComQIPtr<IPersistStreamInit> persistence(control);
  CComPtr<IStream> stream;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  if (!persistence || FAILED(persistence->Save(stream, TRUE))) return {};
  LARGE_INTEGER start{};
  ULARGE_INTEGER end{};
  stream->Seek(start, STREAM_SEEK_END, &end);
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  std::vector<uint8_t> bytes(static_cast<size_t>(end.QuadPart));
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  return bytes;
}

TEST(ControlFrameDialog, TemplateControlsStartFromTheStateTheTemplateSaved) {
  CComPtr<IUnknown> designed;
  ASSERT_EQ(CoCreateInstance(CLSID_TestGauge, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&designed)),
            S_OK);
  // The gauge is set up without a window or container, since saving needs just its property
  // values.
  CComQIPtr<ITestGauge>(designed)->put_Level(64);
  win32::DialogTemplate t;
  t.cx = 200;
  t.cy = 100;
  win32::DialogItemTemplate item;
  item.id = kGaugeId;
  item.className = u"{6A1E0C10-93B4-4D7E-8F21-0C5B7A3D1E01}";
  item.cx = 100;
  item.cy = 20;
  t.items.push_back(item);
  // Saved bytes are filed under the control's id, which is how they find the right item.
  t.controlData[kGaugeId] = SavedState(designed);
  ASSERT_FALSE(t.controlData[kGaugeId].empty());
  // push_back stored a copy, so changing item here leaves the first gauge alone.
  item.id = kGaugeId + 1;  // a second gauge without saved state starts new
  item.y = 40;
  t.items.push_back(item);
  constexpr UINT kTemplate = 4712;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kTemplate), std::move(t));

  CDialog dialog(kTemplate);
  ASSERT_TRUE(dialog.Create(kTemplate));
  LONG level = -1;
  dialog.GetDlgItem(kGaugeId)->GetProperty(1, VT_I4, &level);
  EXPECT_EQ(level, 64);
  // Without bytes under its id the second gauge keeps its initial Level of 0; the 64 must not
  // spill over from the first.
  dialog.GetDlgItem(kGaugeId + 1)->GetProperty(1, VT_I4, &level);
  EXPECT_EQ(level, 0);
}

}  // namespace
