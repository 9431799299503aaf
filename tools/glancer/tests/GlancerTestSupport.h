// The quick scan program's main dialog on a scripted live control, headless:
// a private registry, the application object the settings belong to, the
// SDL dummy audio driver for the sounds, and helpers to tick the live timer
// and read the table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CGlancerDlg.h"
#include "ScopedEnvironment.h"
#include "ScriptedLive.h"
#include "TempDir.h"
#include "com/ComPtr.h"
#include "mfc/CWinApp.h"
#include "win32/Responder.h"

namespace glancertest {

// One encoder "USB:0" (serial "BP000123") with the given channels at 256
// samples per second on inputs A, B, ...
inline void AddEncoder(ScriptedLive& live, int channels, float rate = 256.0f) {
  live.encoders.push_back(ScriptedLive::Encoder{0, u"BP000123", 0, channels});
  for (int k = 0; k < channels; ++k) {
    ScriptedLive::Channel channel{k, 0, k, 2, 9};
    channel.rate = rate;
    channel.sensorId = 2;
    live.channels.push_back(channel);
  }
}

class GlancerFixture : public ::testing::Test {
 protected:
  GlancerFixture() {
    environment_.Set("AURELON_REGISTRY_DIR", registry_.path().string());
    environment_.Set("SDL_AUDIODRIVER", "dummy");
    responder_.OnMessageBox(u"", IDOK);
  }
  ~GlancerFixture() override { Close(); }

  // Opens the main dialog (modeless here) on the scripted control.
  void Open() {
    app_ = std::make_unique<CWinApp>(u"Glancer");
    app_->SetRegistryKey(u"Veltrane Ltd");
    ScriptedLive* script = live.p;
    dialog_ = std::make_unique<CGlancerDlg>(nullptr, [script]() -> IQZRLive* {
      script->AddRef();
      return script;
    }, [] {
      SYSTEMTIME at{};
      at.wYear = 2008;
      at.wMonth = 6;
      at.wDay = 30;
      at.wHour = 9;
      at.wMinute = 5;
      return at;
    });
    ASSERT_TRUE(dialog_->Create(CGlancerDlg::IDD));
  }
  // Closes it as the user does (Cancel: disconnect, save the settings).
  void Close() {
    if (dialog_ && dialog_->m_hWnd) dialog_->SendMessage(WM_COMMAND, IDCANCEL);
    if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
    dialog_.reset();
    app_.reset();
  }
  CGlancerDlg& Dlg() { return *dialog_; }
  HWND Hwnd() { return dialog_->m_hWnd; }
  std::u16string Item(int id) {
    CString text;
    dialog_->GetDlgItemText(id, text);
    return std::u16string(text.GetString());
  }
  void SetItem(int id, const char16_t* text) { dialog_->SetDlgItemText(id, text); }
  void Select(int id, int index) { dialog_->SendDlgItemMessage(id, CB_SETCURSEL, index, 0); }
  void Click(int id) {
    dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog_->GetDlgItem(id)->m_hWnd));
  }
  void Toggle(int id, bool on) {
    dialog_->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
    Click(id);
  }
  bool Connect() {
    Toggle(CGlancerDlg::kConnect, true);
    return Dlg().IsConnected();
  }
  // Row r of channel k's column.
  std::u16string Cell(int row, int k) { return std::u16string(dialog_->TableText(row, k + 1).GetString()); }
  void Queue(int k, std::initializer_list<float> values) {
    for (float v : values) live->channels[static_cast<size_t>(k)].raw.push_back(v);
  }
  void Queue(int k, int count, float value) {
    for (int i = 0; i < count; ++i) live->channels[static_cast<size_t>(k)].raw.push_back(value);
  }
  void Notify(UINT message, WPARAM wParam) {
    MSG msg{nullptr, message, wParam, 0, 0, {}};
    dialog_->PreTranslateMessage(&msg);
  }

  CComPtr<ScriptedLive> live{new ScriptedLive};
  TempDir registry_;
  TempDir files_;

 private:
  ScopedEnvironment environment_;
  win32::ScriptedResponder responder_;
  std::unique_ptr<CWinApp> app_;
  std::unique_ptr<CGlancerDlg> dialog_;
};

}  // namespace glancertest
