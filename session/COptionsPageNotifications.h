// The Notifications page of the preferences: which warnings the program
// shows, each with a preview of the warning as the program shows it.
#pragma once

#include "mfc/CFont.h"
#include "session/COptionsPage.h"
#include "datafiles/GlobalOptions.h"

class COptionsPageNotifications : public COptionsPage {
 public:
  enum { IDD = 3191 };
  static constexpr int kHeading = 1919;
  static constexpr int kMultiSettingCheck = 1907;
  static constexpr int kOpenGLCheck = 1924;
  static constexpr int kOpenGLPreview = 1925;
  static constexpr int kEncoderTypePreview = 1910;

  // One warning: its option, check box, preview button and check box text.
  struct Warning {
    int32_t TGlobalOptions::*option;
    int checkId;
    int previewId;
    int text;
  };
  static const Warning kWarnings[10];

  // The OpenGL probe: the version and whether vertical synchronisation is
  // on; false when it cannot tell.
  using OpenGLProbe = bool (*)(HWND window, int& major, int& minor, bool& verticalSync);
  static OpenGLProbe s_probeOpenGL;

  explicit COptionsPageNotifications(CWnd* parent = nullptr) : COptionsPage(IDD, parent) {}
  void LoadTexts() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPreview(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void PreviewOpenGL();
  void PreviewEncoderTypes();

  CFont m_fontHeading;
};
