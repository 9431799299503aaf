// The window that lists what an instrument is connected to: a modeless
// dialog over the screen with the instrument's text. The program keeps one
// at a time; it tells the instruments when it goes.
#pragma once

#include "mfc/CDialog.h"

class CInstrument;
class CScreen;

class CShowConnectedChannels : public CDialog {
 public:
  enum { IDD = 7025 };
  enum : int { kTextId = 8480 };

  CShowConnectedChannels(CScreen* screen, CInstrument* instrument, const CString& text);

  BOOL OnInitDialog() override;
  const CString& Text() const { return m_text; }

  int Flag = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  CInstrument* m_instrument;
  CString m_text;
};
