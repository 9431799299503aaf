// Before a session that records camera video, the live picture of each
// camera it needs (one or two) and the choice of which capture device feeds
// which camera. The devices are the computer's own, or the ones a caller
// lists. Cancel abandons the session start; after OK the caller takes the
// chosen devices with GetSelectedCameras.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RenderEngine/RenderControl.h"
#include "RenderEngine/VideoCaptureDevices.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"

class CCameraPreview : public CDialog {
 public:
  enum { IDD = 3060 };
  enum : int {
    kFirstCaptionId = 4182,
    kSecondCaptionId = 4183,
    kFirstComboId = 4541,
    kSecondComboId = 4542,
    kFirstPreviewId = 1230,
  };
  static constexpr size_t kMaxDevices = 10;
  static constexpr int kPreviewWidth = 320;

  CCameraPreview(CWnd* parent, int cameraCount);
  CCameraPreview(CWnd* parent, int cameraCount, std::vector<qz::Capture_device> devices);
  ~CCameraPreview() override;

  // The chosen devices' locations, one per camera; their number, 0 when the
  // session goes on without cameras (out is then left alone).
  int GetSelectedCameras(std::vector<std::u16string>& out) const;

  int CameraCount() const { return m_nCameraCount; }
  // The picture of a camera slot; null when the slot shows nothing.
  qz::Render_control* Preview(int slot) const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnFirstComboChange();
  afx_msg void OnSecondComboChange();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnDeviceCommand(UINT command);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr int kMaxSlots = 2;
  // The device menu's commands: kFirstDeviceCommand + device index.
  static constexpr UINT kFirstDeviceCommand = 10;

  void SetTexts();
  bool BuildPreviews();
  void DestroyPreviews();
  CRect PreviewRect(int slot) const;
  CComboBox& Combo(int slot) { return slot == 0 ? m_firstCombo : m_secondCombo; }
  void ChooseDevice(int slot, int device);

  int m_nCameraCount;
  std::vector<qz::Capture_device> m_devices;  // the first ten found
  int m_nSelected[kMaxSlots] = {-1, -1};      // device index per slot
  std::unique_ptr<qz::Render_control> m_previews[kMaxSlots];
  int m_nMenuSlot = -1;  // the slot the device menu was opened on
  HMENU m_hMenu = nullptr;
  HMENU m_hDevicesMenu = nullptr;
  CComboBox m_firstCombo;
  CComboBox m_secondCombo;
};
