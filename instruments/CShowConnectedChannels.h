// A small modeless window that shows a ready-made text of lines and sizes
// itself to it. Instruments open it from their context menu to list the
// channels they are connected to: it then stands where the menu was opened
// and the program keeps one at a time. The session window opens it with a
// caption of its own for its warnings (data errors, processor load): it is
// then centred on the primary monitor and tells its owner when it goes.
#pragma once

#include <functional>

#include "mfc/CDialog.h"

class CInstrument;
class CScreen;

class CShowConnectedChannels : public CDialog {
 public:
  enum { IDD = 7025 };
  enum : int { kTextId = 8097, kOkId = 8065 };

  // The instrument's form: caption the program's title; the opener sets
  // `Centre` when the window is not to stand at the menu point.
  CShowConnectedChannels(CScreen* screen, CInstrument* instrument, const CString& text);
  // The message form: always centred; `forget` runs once the window is gone.
  CShowConnectedChannels(CWnd* parent, const CString& text, const CString& caption, std::function<void()> forget);

  BOOL OnInitDialog() override;
  const CString& Text() const { return m_text; }

  bool Centre = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  SIZE MeasureText();
  void LayOut();
  CPoint CentredCorner(int width, int height);
  CPoint CornerAtMenuPoint(int width);

  CInstrument* m_instrument;
  CString m_text;
  CString m_caption;
  std::function<void()> m_forget;
};
