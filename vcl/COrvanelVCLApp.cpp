/*
 * The global theApp is constructed at load, registering two window messages and then setting
 * stimulusFullScreen to 1.
 */
#include "vcl/COrvanelVCLApp.h"

#include "vcl/LibraryState.h"
#include "win32/Message.h"

COrvanelVCLApp theApp;

COrvanelVCLApp::COrvanelVCLApp()
    : m_fullScreenMessage(RegisterWindowMessage(u"QZR_VCL_STIM_FULL_SCREEN")),
      m_notFullScreenMessage(RegisterWindowMessage(u"QZR_VCL_STIM_NOT_FULL_SCREEN")) {
  vcl::Library().stimulusFullScreen = 1;
}
