// The choice of the MPEG-2 decoder the DVD player plays through: the
// installed decoders (see VideoDecoders.h) after the system's default, the
// one set preselected. OK stores the choice as [DVD_CODEC] Codec_GUID of
// "Focusline.ini" in the data root ("0" for the default, else the decoder's
// module name) and deletes the clients' DVD bookmarks, which depend on the
// decoder; Cancel changes nothing.
#pragma once

#include <vector>

#include "RenderEngine/VideoDecoders.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"
#include "mfc/CString.h"

class CSelectCodecDlg : public CDialog {
 public:
  enum { IDD = 3190 };
  enum : int { kDecoderList = 4576, kListLabel = 4587 };

  explicit CSelectCodecDlg(CWnd* pParent);

  // Where the decoders are found; tests point it at a folder of their own.
  static std::string s_pluginFolder;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CListBox m_list;
  // Each item's choice, by item position.
  std::vector<CString> m_choices;
};
