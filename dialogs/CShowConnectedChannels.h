// The window that lists what an instrument is connected to: a modeless
// dialog over the screen with the instrument's text. The program keeps one
// at a time; it tells the instruments when it goes. Its message form, with
// a caption of its own and no instrument, is the session window's warning
// window (data errors, processor load): sized to its text and centred on
// the primary monitor; it tells its owner when it goes.
#pragma once

#include <functional>

#include "mfc/CDialog.h"

class CInstrument;
class CScreen;

class CShowConnectedChannels : public CDialog {
 public:
  enum { IDD = 7025 };
  enum : int { kTextId = 8480 };

  CShowConnectedChannels(CScreen* screen, CInstrument* instrument, const CString& text);
  // The message form: `forget` runs once the window is gone.
  CShowConnectedChannels(CWnd* parent, const CString& text, const CString& caption, std::function<void()> forget);

  BOOL OnInitDialog() override;
  const CString& Text() const { return m_text; }

  int Flag = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void LayOutMessage();

  CInstrument* m_instrument;
  CString m_text;
  CString m_caption;
  std::function<void()> m_forget;
};
