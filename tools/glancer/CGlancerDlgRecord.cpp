// Recording the chosen channels into their text files, and choosing the
// record folder.
#include "CGlancerDlg.h"
#include "LiveControl.h"
#include "mfc/CFileDialog.h"
#include "win32/Path.h"

using glancer::Get;

// The toggle runs after the box has changed. CheckDlgButton sends no click notification, so
// StartRecording can clear the box itself without coming back here.
void CGlancerDlg::OnRecordToggle() {
  if (Checked(kRecord)) StartRecording();
  else if (recording_) StopRecording();
}

void CGlancerDlg::StartRecording() {
  if (!connected_) {
    CheckDlgButton(kRecord, BST_UNCHECKED);
    return;
  }
  try {
    bool anyConnected = false;
    for (int k = 0; k < channelCount_; ++k) {
      // Unconnected channels lose their mark here, so the choice tested further down can only fall
      // on connected ones.
      if (Get(&IQZRLive::get_SensorConnected, k) != 0) anyConnected = true;
      else RecordButton(k)->SetCheck(BST_UNCHECKED);
    }
    if (!anyConnected) {
      CheckDlgButton(kRecord, BST_UNCHECKED);
      for (int k = 0; k < channelCount_; ++k) RecordButton(k)->EnableWindow(TRUE);
      return;
    }
    bool anyChosen = false;
    for (int k = 0; k < channelCount_; ++k) anyChosen = anyChosen || RecordButton(k)->GetCheck() == BST_CHECKED;
    // Nothing is open or locked yet at this point, so clearing the box undoes the whole attempt.
    if (!anyChosen) {
      CheckDlgButton(kRecord, BST_UNCHECKED);
      return;
    }
    // One header serves all files: the start time is taken once and stays the same, while rate and
    // unit are overwritten for each channel.
    glancer::RecordHeader header;
    header.start = clock_();
    for (int k = 0; k < channelCount_; ++k) {
      CButton* button = RecordButton(k);
      // Unmarked channels are locked too, which keeps the choice fixed until StopRecording enables
      // the buttons again.
      button->EnableWindow(FALSE);
      if (button->GetCheck() != BST_CHECKED) continue;
      const CString path = glancer::RecordFileName(Text(kRecordName), Get(&IQZRLive::get_ChannelPhysicalIndex, k));
      glancer::RecordFile& file = records_[static_cast<size_t>(k)];
      if (!file.Open(path)) continue;
      header.serial = glancer::SerialNumber(encoder_);
      header.firmware = Get(&IQZRLive::get_FirmwareVersion, encoder_);
      header.protocol = Get(&IQZRLive::get_ProtocolType, encoder_);
      header.battery = Get(&IQZRLive::get_BatteryLevelVolt, encoder_);
      header.rate = Get(&IQZRLive::get_NominalSampleRate, k);
      header.unit = Get(&IQZRLive::get_UnitType, k);
      file.Write(glancer::RecordHeaderText(header));
    }
  } catch (const _com_error&) {
    // The steps end where the control failed, without a message; the files
    // opened so far are closed again and the Record button springs back.
    StopRecording();
    CheckDlgButton(kRecord, BST_UNCHECKED);
    return;
  }
  GetDlgItem(kUnits)->EnableWindow(FALSE);
  GetDlgItem(kRecordName)->EnableWindow(FALSE);
  // Set last, because the live timer only records while this is true; every file thus has its
  // header before its first samples.
  recording_ = true;
}

void CGlancerDlg::StopRecording() {
  GetDlgItem(kUnits)->EnableWindow(TRUE);
  GetDlgItem(kRecordName)->EnableWindow(TRUE);
  for (int k = 0; k < channelCount_; ++k) {
    RecordButton(k)->EnableWindow(TRUE);
    records_[static_cast<size_t>(k)].Close();
  }
  recording_ = false;
}

// The samples come from the read buffer shared by all channels, so this has to run before the next
// channel is read.
void CGlancerDlg::RecordBlock(int k, const float* samples, long count) {
  glancer::RecordFile& file = records_[static_cast<size_t>(k)];
  if (!file.IsOpen()) return;
  const bool counts = Selection(kUnits) == 0;
  std::string lines;
  for (long i = 0; i < count; ++i) lines += glancer::SampleLine(samples[i], counts);
  file.Write(lines);
}

void CGlancerDlg::ChooseRecordFolder() {
  if (recording_) return;
  CFileDialog dialog(TRUE, nullptr, nullptr, 0, u"Record File path|*.*||", this);
  if (dialog.DoModal() != IDOK) return;
  CString folder = dialog.GetPathName();
  // The chosen file only points to its folder: in C:\data\a.txt the last slash is at index 7, and
  // Left(7) gives C:\data.
  const int slash = std::max(folder.ReverseFind(u'\\'), folder.ReverseFind(u'/'));
  if (slash >= 0) folder = folder.Left(slash);
  CString name = folder + u"\\GlancerRecSession";
  if (connected_) {
    try {
      // If reading the serial number throws, the assignment never happens and the name without a
      // serial number stays.
      name = folder + u"\\GlancerRecSession_" + glancer::SerialNumber(encoder_);
    } catch (const _com_error&) {
    }
  }
  SetDlgItemText(kRecordName, name);
}
