// The filter's property page: it writes back what it read, is dirty only
// after a command of its dialog (and tells its site), refuses objects
// without the filter's interface and a disconnect without one.
#include <gtest/gtest.h>

#include "com/Object.h"
#include "plugins/QZVideoFilter/CQZVideoFilter.h"
#include "plugins/QZVideoFilter/CQZVideoFilterProp.h"
#include "com/TaskMem.h"
#include "gdi/Gdi.h"
#include "win32/Dialog.h"
#include "win32/Window.h"

namespace {

// Keeps the flags of each status report in order, so a test can tell no report from exactly one.
// The other site methods refuse.
class RecordingSite : public com::Object<IPropertyPageSite> {
 public:
  HRESULT OnStatusChange(DWORD flags) override {
    changes.push_back(flags);
    return S_OK;
  }
  HRESULT GetLocaleID(LCID*) override { return E_NOTIMPL; }
  HRESULT GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return E_NOTIMPL; }
  std::vector<DWORD> changes;
};

// Makes an object and takes one reference for the caller, who must give it back with Release; the
// tests do that in their last lines.
template <class T>
T* Held() {
  T* object = new T();
  object->AddRef();
  return object;
}

TEST(VideoFilterPage, WritesBackWhatItReadAndIsDirtyAfterACommand) {
  CQZVideoFilter* filter = Held<CQZVideoFilter>();
  // Blur, brightness and contrast all differ from the defaults 0, 50, 50, so a page that wrote
  // back defaults would not pass for one that wrote back these.
  VideoFilterParams chosen{30, 70, 20, 1};
  filter->SetParameters(&chosen);
  CQZVideoFilterProp* page = Held<CQZVideoFilterProp>();
  RecordingSite* site = Held<RecordingSite>();
  page->SetPageSite(site);
  IUnknown* objects[] = {static_cast<IQZVideoFilter*>(filter)};
  ASSERT_EQ(page->SetObjects(1, objects), S_OK);
  HWND sheet = CreateWindowEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
  const RECT place{0, 0, 376, 90};
  ASSERT_EQ(page->Activate(sheet, &place, TRUE), S_OK);
  EXPECT_EQ(GetParent(page->Window()), sheet);
  char16_t caption[64] = {};
  EXPECT_GT(GetDlgItemText(page->Window(), CQZVideoFilterProp::kCaption, caption, 64), 0u);
  EXPECT_EQ(std::u16string(caption), u"QZ MPEG4 Decoder");
  LOGFONT font{};
  ASSERT_GT(GetObject(reinterpret_cast<HFONT>(SendMessage(page->Window(), WM_GETFONT, 0, 0)), sizeof font, &font), 0);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"MS Sans Serif");
  // Someone else changes the filter; applying the page puts back what it read.
  VideoFilterParams other{0, 50, 50, 0};
  filter->SetParameters(&other);
  // A change made by others to the filter does not make the page dirty, and Apply below writes
  // even though the page is clean.
  EXPECT_EQ(page->IsPageDirty(), S_FALSE);
  EXPECT_EQ(page->Apply(), S_OK);
  VideoFilterParams now{};
  filter->GetParameters(&now);
  // The struct has no comparison of its own, so the four fields are compared as tuples of
  // references.
  EXPECT_EQ(std::tie(now.blur, now.brightness, now.contrast, now.enabled),
            std::tie(chosen.blur, chosen.brightness, chosen.contrast, chosen.enabled));
  EXPECT_TRUE(site->changes.empty());
  // The low word of the parameter is the control's id and the high word its notification code,
  // here 0.
  SendMessage(page->Window(), WM_COMMAND, MAKEWPARAM(CQZVideoFilterProp::kNotice, 0), 0);
  EXPECT_EQ(page->IsPageDirty(), S_OK);
  EXPECT_EQ(site->changes, std::vector<DWORD>{PROPPAGESTATUS_DIRTY});
  PROPPAGEINFO info{};
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(std::u16string(info.pszTitle), u"QZVideoFilter");
  // The title is task memory handed to the caller, who frees it.
  CoTaskMemFree(info.pszTitle);
  EXPECT_EQ(page->Help(nullptr), E_NOTIMPL);
  page->Deactivate();
  // The first disconnect drops the filter taken by SetObjects above; the second finds nothing to
  // drop and is refused.
  EXPECT_EQ(page->SetObjects(0, nullptr), S_OK);
  EXPECT_EQ(page->SetObjects(0, nullptr), E_UNEXPECTED);
  DestroyWindow(sheet);
  page->Release();
  site->Release();
  filter->Release();
}

TEST(VideoFilterPage, RefusesAnObjectWithoutTheFiltersInterface) {
  CQZVideoFilterProp* page = Held<CQZVideoFilterProp>();
  RecordingSite* site = Held<RecordingSite>();
  IUnknown* objects[] = {site};
  EXPECT_EQ(page->SetObjects(1, objects), E_NOINTERFACE);
  // The refused object was not kept: the page has no filter, so a disconnect is as unexpected as
  // on a new page.
  EXPECT_EQ(page->SetObjects(0, nullptr), E_UNEXPECTED);
  page->Release();
  site->Release();
}

}  // namespace
