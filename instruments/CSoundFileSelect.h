// The sound files one side of an instrument's sound feedback plays: up to
// five files of one kind (MIDI songs, MP3 files or wave files) from the
// kind's folder of the data root, with the side's playing options (alarm,
// loop, feedback mode, speakers, the scale-independent volume ramp, and the
// volumes or a target counter's playing time). A listed file can be heard
// before it is chosen. The caller fills the public members and reads them
// back after OK; nothing is written to disk.
#pragma once

#include <array>
#include <cstdint>

#include "instruments/CCDSettings.h"
#include "instruments/PreviewSoundSystem.h"
#include "mfc/CListBox.h"

class CSoundFileSelect : public CCDSettings {
 public:
  enum { IDD = 7054 };
  enum : int {
    kMessageId = 8248, kAlarmId = 8357, kAvailableTitleId = 8358, kAvailableId = 8359, kAddId = 8360,
    kChosenTitleId = 8361, kChosenId = 8362, kClearId = 8363, kPlayId = 8187, kStopId = 8249,
    kTargetGroupId = 4662, kPlayForTimeId = 2004, kPlayToEndId = 4502, kPlayDurationId = 8173,
    kPlayDurationLabelId = 8172,
  };
  static constexpr int kFiles = 5;
  static constexpr int kLongestName = 50;
  static constexpr double kLongestPlayTime = 30.0;
  static constexpr UINT_PTR kPreviewTimerId = 1;

  CSoundFileSelect(bool pacer, CWnd* pParent);
  ~CSoundFileSelect() override;

  int ThresholdInput = 0;
  std::uint8_t FileKind = 3;  // 1 MIDI songs, 2 MP3 files, 3 wave files
  int AlarmMode = 0;
  std::array<CString, kFiles> FileNames;
  std::uint8_t TargetCounter = 0;
  int PlayToEnd = 0;  // 0 for the play duration, 1 to the end of the file
  float PlayDuration = 1.0f;
  CString Message;
  int Dependency = -1;  // carried through for the caller

  // The kind's folder of the data root, ending in a separator.
  CString Folder() const;
  // Stops a preview that plays; nothing otherwise.
  void StopPreview();
  // The sound system the previews play through; none before the first.
  FMOD::System* PreviewSystem() const { return m_preview.System(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnAdd();
  afx_msg void OnAlarm();
  afx_msg void OnClear();
  afx_msg void OnPlay();
  afx_msg void OnStop() { StopPreview(); }
  afx_msg void OnPlayForTime();
  afx_msg void OnPlayToEnd();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  void LayOutFileDependent();
  void ApplyAlarmState(bool enabled);
  void FillLists();
  bool ValidatePlayDuration();
  bool TakeChosenFiles();
  bool PreviewCheck(FMOD_RESULT result);
  void ReleasePreviewSound();
  static FMOD_RESULT OnPreviewEnd(FMOD_CHANNEL* channel, FMOD_CHANNEL_CALLBACKTYPE, void*, void*);

  bool m_pacer;
  CString m_savedMessage;
  CButton m_alarmCheck;
  CListBox m_available;
  CListBox m_chosen;
  CNumEdit m_playDurationEdit;
  FMOD::Sound* m_previewSound = nullptr;
  FMOD::Channel* m_previewChannel = nullptr;
  // One file plays at a time.
  static constexpr int kPreviewSystemChannels = 2;
  PreviewSoundSystem m_preview{{}, {&m_previewChannel}, kPreviewSystemChannels};
  UINT_PTR m_previewTimer = 0;
  bool m_previewPlaying = false;
};
