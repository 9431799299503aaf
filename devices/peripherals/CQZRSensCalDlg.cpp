/*
 * Runs a modal wizard that lists sensor records in a tree and takes the selected one through a
 * zeroing or calibration scheme. StartRun copies the record into working_ and the scheme into
 * scheme_; GoToStep then enters step after step, called through OnNext by the button or by OnTimer
 * when a timed step is done. FinishRun copies working_ back into records_, and EndRun returns to
 * idle after success, cancel or failure. mode_ tells the handlers whether a run is on, and OnApply
 * saves records_ to the database.
 */
#include "devices/peripherals/CQZRSensCalDlg.h"

#include "devices/peripherals/CLegendDlg.h"
#include "devices/peripherals/CQZRAPIAboutDlg.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/SensCalComputation.h"
#include "devices/peripherals/SensCalDrain.h"
#include "devices/peripherals/SensCalPictures.h"
#include "devices/peripherals/SensCalTemplates.h"
#include "mfc/COleDateTime.h"
#include "mfc/CStatic.h"
#include "win32/Time.h"

namespace {

constexpr const TCHAR* kPlaceholder = u"---";
// Passed to input_ as the rate for 1000 ms, and also the number of samples OnTimer waits for
// before it shows a mean.
constexpr size_t kInputRingSamples = 256;
constexpr int kSerialLength = 63;
// Shown for both failures in GoToStep: a sampling step without capacity and a result that could
// not be computed.
constexpr UINT kPointsTooClose = 22566;

// The fields a record fills, each "---" when it has no value.
constexpr int kRecordFields[] = {CQZRSensCalDlg::kInputValueId,     CQZRSensCalDlg::kSensorSerialId,
                                 CQZRSensCalDlg::kSensorTypeId,     CQZRSensCalDlg::kEncoderSerialId,
                                 CQZRSensCalDlg::kPhysicalId,       CQZRSensCalDlg::kUnitTypeId,
                                 CQZRSensCalDlg::kZeroingDateId,    CQZRSensCalDlg::kCalibrationDateId,
                                 CQZRSensCalDlg::kReminderId,       CQZRSensCalDlg::kDueDateId,
                                 CQZRSensCalDlg::kGainId,           CQZRSensCalDlg::kOffsetId};
// The fields a user may type into when free calibration editing is on.
constexpr int kTypedFields[] = {CQZRSensCalDlg::kSensorSerialId, CQZRSensCalDlg::kReminderId, CQZRSensCalDlg::kGainId,
                                CQZRSensCalDlg::kOffsetId};
// The wizard panel, shown while a scheme runs.
constexpr int kPanelControls[] = {CQZRSensCalDlg::kPictureId, CQZRSensCalDlg::kMessageId,
                                  CQZRSensCalDlg::kUserEntryLabelId, CQZRSensCalDlg::kUserEntryId,
                                  CQZRSensCalDlg::kNextId};

CString DateText(std::optional<DATE> date) {
  return date ? COleDateTime(*date).Format() : CString(kPlaceholder);
}

CString FloatText(std::optional<float> value) {
  if (!value) return kPlaceholder;
  // "." as the point, as the numeric edit reads it back, in any locale.
  return CString(senscal::FormatFixed(*value, 6, 4).c_str());
}

RECT ScreenRect(CWnd* window) {
  RECT rect{};
  window->GetWindowRect(&rect);
  return rect;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQZRSensCalDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_SYSCOMMAND()
  ON_WM_CLOSE()
  ON_NOTIFY(TVN_SELCHANGING, CQZRSensCalDlg::kTreeId, &CQZRSensCalDlg::OnSelChanging)
  ON_NOTIFY(TVN_SELCHANGED, CQZRSensCalDlg::kTreeId, &CQZRSensCalDlg::OnSelChanged)
  ON_BN_CLICKED(CQZRSensCalDlg::kLegendId, &CQZRSensCalDlg::OnLegend)
  ON_BN_CLICKED(CQZRSensCalDlg::kApplyId, &CQZRSensCalDlg::OnApply)
  ON_BN_CLICKED(CQZRSensCalDlg::kCalibrateId, &CQZRSensCalDlg::OnCalibrate)
  ON_BN_CLICKED(CQZRSensCalDlg::kZeroId, &CQZRSensCalDlg::OnZero)
  ON_BN_CLICKED(CQZRSensCalDlg::kCloseId, &CQZRSensCalDlg::OnCloseButton)
  ON_BN_CLICKED(CQZRSensCalDlg::kNextId, &CQZRSensCalDlg::OnNext)
END_MESSAGE_MAP()

CQZRSensCalDlg::CQZRSensCalDlg() : CDialog(IDD) { senscal::RegisterTemplates(); }

CQZRSensCalDlg::~CQZRSensCalDlg() = default;

// Just the pointer is kept, so the library must stay alive as long as the dialog uses it.
void CQZRSensCalDlg::SetLanguage(const CQZRAPILanguageDll* language) {
  language_ = language;
  db_.SetLanguage(language);
}

// Without a language library the text is empty.
CString CQZRSensCalDlg::Text(UINT number) const {
  std::u16string text;
  if (language_) language_->LoadText(number, text);
  return CString(text.c_str());
}

UINT CQZRSensCalDlg::RebuildRecords(IQZRLive* live) { return db_.EnumerateLive(live, records_); }

INT_PTR CQZRSensCalDlg::RunModal(HWND owner) {
  m_pParentWnd = owner ? CWnd::FromHandle(owner) : nullptr;
  return DoModal();
}

DATE CQZRSensCalDlg::Now() const { return COleDateTime::GetCurrentTime(); }

// Stops at the first text that fails to load, or at once without a language library; OnInitDialog
// then skips the rest of its setup.
bool CQZRSensCalDlg::LoadTexts() {
  struct Wanted {
    CString Texts::*text;
    UINT number;
  };
  static constexpr Wanted kWanted[] = {
      {&Texts::channel, 26628},      {&Texts::encoder, 26629},       {&Texts::next, 22556},
      {&Texts::userEntry, 22557},    {&Texts::range, 22558},         {&Texts::invalidEntry, 22559},
      {&Texts::finish, 22560},       {&Texts::failedCaption, 22561}, {&Texts::calibrateCancel, 22565},
      {&Texts::calibrate, 22564},    {&Texts::zeroCancel, 22563},    {&Texts::zero, 22562},
  };
  for (const Wanted& wanted : kWanted) {
    std::u16string text;
    if (!language_ || !language_->LoadText(wanted.number, text)) return false;
    texts_.*wanted.text = text.c_str();
  }
  return true;
}

BOOL CQZRSensCalDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // With FALSE the system hands out a copy of the menu that may be changed. The low four bits of
  // kAboutCommand are zero because OnSysCommand masks them off before comparing.
  if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE)) {
    ::AppendMenu(system, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(system, MF_STRING, kAboutCommand, Text(22570));
  }
  // The object outlives its window and can be opened again, so the state of the previous opening
  // is reset here.
  selected_ = -1;
  selectedChannel_ = -1;
  mode_ = kIdle;
  modified_ = false;
  stepIndex_ = 0;
  lastStepIndex_ = 0;
  // SaveChannelValues appends. Values left from an earlier opening would shift the positions by
  // which RestoreChannelValues finds them.
  savedScales_.clear();
  savedOffsets_.clear();
  if (!LoadTexts()) return TRUE;

  userEntry_.SubclassDlgItem(kUserEntryId, this);
  gain_.SubclassDlgItem(kGainId, this);
  offset_.SubclassDlgItem(kOffsetId, this);
  inputValue_.SubclassDlgItem(kInputValueId, this);
  // Without free editing the button stays disabled until a run succeeds and EndRun enables it.
  GetDlgItem(kApplyId)->EnableWindow(db_.FreeCalibrationEdit());
  input_.Size(static_cast<float>(kInputRingSamples), 1000);
  // Taken before a run can change the scales and offsets, so that cancelling or closing can put
  // them back.
  SaveChannelValues();
  RebuildRecords(live_);
  ComputeGeometry();

  tree_.SubclassDlgItem(kTreeId, this);
  tree_.CreateImageList();
  ClearSelection();
  tree_.Fill(records_, Now());

  if (live_) live_->StartChannels();
  picture_.Attach(::LoadBitmap(senscal::ResourceInstance(), MAKEINTRESOURCE(senscal::kWizardPicture)));
  SendDlgItemMessage(kPictureId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(HBITMAP(picture_)));
  CWnd* picture = GetDlgItem(kPictureId);
  RECT pictureRect = ScreenRect(picture);
  // The child window is placed in client coordinates, while GetWindowRect answers screen
  // coordinates.
  POINT corner{pictureRect.left, pictureRect.top};
  ScreenToClient(&corner);
  stepNumber_.Create(this, corner);
  // Over the picture it sits on.
  ::SetWindowPos(stepNumber_.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Samples are fetched every 50 ms, and the shown mean is renewed every 100 ms. OnDestroy kills
  // both timers.
  SetTimer(kDrainTimer, 50, nullptr);
  SetTimer(kValueTimer, 100, nullptr);
  RefreshPanel();
  // RefreshPanel has already set the focus to the tree; TRUE would let the dialog manager move it
  // to the first control.
  return FALSE;
}

// Derives both window widths from the message control: the compact window ends 2 pixels left of it
// and hides the panel, the expanded one ends 10 pixels right of it. The message rectangles are in
// client coordinates, as MoveWindow needs them for a child.
void CQZRSensCalDlg::ComputeGeometry() {
  const RECT window = ScreenRect(this);
  const RECT message = ScreenRect(GetDlgItem(kMessageId));
  compactWindow_ = window;
  compactWindow_.right = message.left - 2;
  expandedWindow_ = window;
  expandedWindow_.right = message.right + 10;
  POINT corners[2] = {{message.left, message.top}, {message.right, message.bottom}};
  ScreenToClient(&corners[0]);
  ScreenToClient(&corners[1]);
  fullMessage_ = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  reducedMessage_ = fullMessage_;
  // Multiplying before dividing keeps the integer result close: a height of 86 gives 86 * 34 / 43
  // = 68, which frees 18 pixels at the bottom in a point entry step.
  reducedMessage_.bottom = fullMessage_.top + (fullMessage_.bottom - fullMessage_.top) * 34 / 43;
}

// Stores one scale and one offset per channel in the order of the walk, without the handles. The
// walk ends at a failed call or a negative handle. A channel whose getters write nothing is stored
// with scale 1 and offset 0.
void CQZRSensCalDlg::SaveChannelValues() {
  if (!live_) return;
  LONG channel = -1;
  for (HRESULT walk = live_->GetFirstChannelHND(&channel); SUCCEEDED(walk) && channel >= 0;
       walk = live_->GetNextChannelHND(&channel)) {
    FLOAT scale = 1.0f;
    FLOAT offset = 0.0f;
    live_->get_ChannelScale(channel, &scale);
    live_->get_ChannelOffset(channel, &offset);
    savedScales_.push_back(scale);
    savedOffsets_.push_back(offset);
  }
}

// Matches values to channels by their position in the walk, so the live control must list the
// channels in the same order as for SaveChannelValues. The bound on `at` leaves channels beyond
// the saved ones untouched.
void CQZRSensCalDlg::RestoreChannelValues() {
  if (!live_) return;
  LONG channel = -1;
  size_t at = 0;
  for (HRESULT walk = live_->GetFirstChannelHND(&channel); SUCCEEDED(walk) && channel >= 0 && at < savedScales_.size();
       walk = live_->GetNextChannelHND(&channel), ++at) {
    live_->put_ChannelScale(channel, savedScales_[at]);
    live_->put_ChannelOffset(channel, savedOffsets_[at]);
  }
}

// Answers null when no input is selected. The pointer leads into records_ and is valid until that
// vector is refilled or resized.
CQZRSensCalDBChannel* CQZRSensCalDlg::Selected() {
  return selected_ >= 0 && static_cast<size_t>(selected_) < records_.size() ? &records_[selected_] : nullptr;
}

// The copy in shown_ is what StoreFields later compares with the control to find out whether the
// user typed something. Text set without this method would count as typed in the fields it checks.
void CQZRSensCalDlg::ShowField(int id, const CString& text) {
  SetDlgItemText(id, text);
  shown_[id] = text;
}

// Makes `position` the selection and fills the fields from its record. The position is not checked
// here, so it must be a valid index into records_.
void CQZRSensCalDlg::ShowRecord(int position) {
  selected_ = position;
  const CQZRSensCalDBChannel& record = records_[position];
  selectedChannel_ = record.liveChannel;
  const bool numbers = db_.ShowEnumerationValues();
  CString text;
  ShowField(kSensorSerialId, record.sensorSN ? CString(record.sensorSN->c_str()) : CString(kPlaceholder));
  text = SensorTypeName(record.Type()).c_str();
  if (numbers) text.Format(u"(%3d) %s", record.Type(), SensorTypeName(record.Type()).c_str());
  ShowField(kSensorTypeId, text);
  ShowField(kEncoderSerialId, record.encoderSN ? CString(record.encoderSN->c_str()) : CString(kPlaceholder));
  // Inputs are shown as letters: index 0 is A, index 2 is C.
  const auto input = static_cast<TCHAR>(u'A' + record.Index());
  if (numbers)
    text.Format(u"(%d) %s %c", record.Index(), texts_.channel.GetString(), input);
  else
    text.Format(u"%s %c", texts_.channel.GetString(), input);
  ShowField(kPhysicalId, text);
  if (!record.unit)
    text = kPlaceholder;
  else if (numbers)
    text.Format(u"(%2d) %s", *record.unit, UnitTypeName(*record.unit).c_str());
  else
    text = UnitTypeName(*record.unit).c_str();
  ShowField(kUnitTypeId, text);
  ShowField(kZeroingDateId, DateText(record.zeroingDate));
  ShowField(kCalibrationDateId, DateText(record.calibrationDate));
  if (record.reminderDays) {
    text.Format(u"%d", *record.reminderDays);
    ShowField(kReminderId, text);
    // A DATE counts days, so adding the reminder days gives the due date: 45000.5 plus 30 days is
    // 45030.5, the same time of day 30 days later. Without a calibration date there is none.
    ShowField(kDueDateId, DateText(record.calibrationDate ? std::optional<DATE>(*record.calibrationDate + *record.reminderDays)
                                                          : std::nullopt));
  } else {
    ShowField(kReminderId, kPlaceholder);
    ShowField(kDueDateId, kPlaceholder);
  }
  ShowField(kOffsetId, FloatText(record.offset));
  ShowField(kGainId, FloatText(record.gain));
  // For a connected sensor the field is left alone, because the value timer writes the live mean
  // into it.
  if (!record.HasSensor()) ShowField(kInputValueId, kPlaceholder);
  for (int id : kTypedFields) GetDlgItem(id)->EnableWindow(db_.FreeCalibrationEdit());
  UpdateButtons();
}

// The placeholders also go into shown_, and the typed fields are disabled, since there is no
// record that could take an entry.
void CQZRSensCalDlg::ClearSelection() {
  selected_ = -1;
  selectedChannel_ = -1;
  for (int id : kRecordFields) ShowField(id, kPlaceholder);
  for (int id : kTypedFields) GetDlgItem(id)->EnableWindow(FALSE);
  GetDlgItem(kCalibrateId)->EnableWindow(FALSE);
  GetDlgItem(kZeroId)->EnableWindow(FALSE);
}

// No value means the text is unchanged. A field the user emptied answers an empty string, which
// replaces the stored serial. Longer entries are cut to 63 characters.
std::optional<std::u16string> CQZRSensCalDlg::TypedSerial() {
  CString text;
  GetDlgItemText(kSensorSerialId, text);
  if (text == shown_[kSensorSerialId]) return std::nullopt;
  return std::u16string(text.Left(kSerialLength).GetString());
}

std::optional<int32_t> CQZRSensCalDlg::TypedReminder() {
  CString text;
  GetDlgItemText(kReminderId, text);
  if (text == shown_[kReminderId]) return std::nullopt;
  return senscal::ParseInteger(text.GetString());
}

// shown_ is not updated here, so a second call reports the same change again until ShowRecord has
// rewritten the fields.
bool CQZRSensCalDlg::StoreFields(CQZRSensCalDBChannel& record) {
  bool changed = false;
  if (auto serial = TypedSerial()) {
    record.sensorSN = std::move(*serial);
    changed = true;
  }
  if (auto reminder = TypedReminder()) {
    record.reminderDays = *reminder;
    changed = true;
  }
  CString text;
  GetDlgItemText(kOffsetId, text);
  // Texts are compared instead of numbers, so an untouched field does not replace the stored float
  // with its rounded display.
  if (text != shown_[kOffsetId]) {
    record.offset = static_cast<float>(offset_.GetValue());
    changed = true;
  }
  GetDlgItemText(kGainId, text);
  if (text != shown_[kGainId]) {
    record.gain = static_cast<float>(gain_.GetValue());
    changed = true;
  }
  return changed;
}

void CQZRSensCalDlg::RefreshItem(int position, const CQZRSensCalDBChannel& record) {
  tree_.Refresh(position, record, Now());
}

// During a run the button that started it becomes its cancel button and the other one is disabled.
// When idle, a button needs a selected record with a scheme of its kind; StartRun checks whether
// that scheme can be used.
void CQZRSensCalDlg::UpdateButtons() {
  const CQZRSensCalDBChannel* record = Selected();
  GetDlgItem(kCalibrateId)->EnableWindow(record && record->calibrationScheme && mode_ != kZeroing);
  SetDlgItemText(kCalibrateId, mode_ == kCalibrating ? texts_.calibrateCancel : texts_.calibrate);
  GetDlgItem(kZeroId)->EnableWindow(record && record->zeroingScheme && mode_ != kCalibrating);
  SetDlgItemText(kZeroId, mode_ == kZeroing ? texts_.zeroCancel : texts_.zero);
}

void CQZRSensCalDlg::ShowPanel(bool running) {
  for (int id : kPanelControls) GetDlgItem(id)->ShowWindow(running ? SW_SHOW : SW_HIDE);
  stepNumber_.ShowWindow(running ? SW_SHOW : SW_HIDE);
}

// Null when no run is on, which the callers use as their test for a run. The pointer leads into
// scheme_, so it goes stale when StartRun assigns a new scheme.
CQZRSensCalDBSchemeStep* CQZRSensCalDlg::CurrentStep() {
  if (mode_ == kIdle || stepIndex_ < 0 || static_cast<size_t>(stepIndex_) >= scheme_.steps.size()) return nullptr;
  return &scheme_.steps[stepIndex_];
}

// Brings the window in line with mode_ and the current step. Call it after either has changed,
// because the controls are not updated by the change itself.
void CQZRSensCalDlg::RefreshPanel() {
  UpdateButtons();
  if (HTREEITEM item = tree_.ItemOf(selected_)) tree_.SelectItem(item);
  tree_.SetFocus();
  const bool running = mode_ != kIdle;
  // The disabled tree keeps the user from changing the selection during a run; FinishRun and
  // EndRun write to records_[selected_] and rely on it.
  tree_.EnableWindow(!running);
  const RECT& window = running ? expandedWindow_ : compactWindow_;
  SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowPanel(running);
  const CQZRSensCalDBSchemeStep* step = CurrentStep();
  if (!step) return;
  stepNumber_.Invalidate();
  const bool entry = step->kind == SensCalStepKind::PointEntry;
  GetDlgItem(kMessageId)->MoveWindow(entry ? &reducedMessage_ : &fullMessage_);
  CString message(step->message.c_str());
  if (entry) {
    CString range;
    // The format comes from the language library and must take two doubles and a string, in this
    // order.
    range.Format(texts_.range.GetString(), static_cast<double>(step->minimum), static_cast<double>(step->maximum),
                 scheme_.unitSuffix.c_str());
    message += range;
  }
  SetDlgItemText(kMessageId, message);
  const bool details = step->kind == SensCalStepKind::DetailsEntry;
  // These steps are moved on by OnTimer, so the Next button is disabled while they last.
  const bool waits = step->kind == SensCalStepKind::PointSettle || step->kind == SensCalStepKind::PointCal;
  GetDlgItem(kUserEntryId)->EnableWindow(entry);
  GetDlgItem(kSensorSerialId)->EnableWindow(details);
  GetDlgItem(kReminderId)->EnableWindow(details && mode_ == kCalibrating);
  GetDlgItem(kNextId)->EnableWindow(!waits);
  // Free editing overrides the step's own choice and keeps the typed fields open throughout the
  // run.
  if (db_.FreeCalibrationEdit())
    for (int id : kTypedFields) GetDlgItem(id)->EnableWindow(TRUE);
}

// Prepares a run on a copy: the selected record stays unchanged until FinishRun, so cancelling
// just leaves working_ behind.
void CQZRSensCalDlg::StartRun(RunMode mode) {
  CQZRSensCalDBChannel* record = Selected();
  if (!record) return;
  const std::optional<int32_t> scheme = mode == kCalibrating ? record->calibrationScheme : record->zeroingScheme;
  const CQZRSensCalDBSchemes& schemes = mode == kCalibrating ? db_.CalibrationSchemes() : db_.ZeroingSchemes();
  // Nothing starts without a usable scheme. An empty one would make lastStepIndex_ -1, and
  // GoToStep(0) would count as past the end and finish a run that measured nothing.
  if (!scheme || *scheme < 0 || static_cast<size_t>(*scheme) >= schemes.size() || schemes[*scheme].steps.empty())
    return;
  // Zeroing a sensor that has a calibration scheme but no calibration date needs the user's
  // consent, with No as the default button.
  if (mode == kZeroing && record->calibrationScheme && !record->calibrationDate &&
      MessageBox(Text(22567), Text(22568), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  SetDlgItemText(kNextId, texts_.next);
  working_ = *record;
  StoreFields(working_);
  working_.beingCalibrated = mode == kCalibrating;
  working_.beingZeroed = mode == kZeroing;
  // The scheme is copied because the run sizes the sample buffers and stores user entries in its
  // steps; the database's list stays as it was loaded.
  scheme_ = schemes[*scheme];
  lastStepIndex_ = static_cast<int>(scheme_.steps.size()) - 1;
  mode_ = mode;
  SetDlgItemText(kUserEntryLabelId, texts_.userEntry + u"(" + scheme_.unitSuffix.c_str() + u")");
  // The steps see the channel without its stored calibration; a zeroing
  // keeps the stored gain in force.
  if (live_) {
    live_->put_ChannelOffset(selectedChannel_, 0.0f);
    if (mode == kCalibrating) live_->put_ChannelScale(selectedChannel_, 1.0f);
  }
  // On false the run has already ended, and EndRun has refreshed the panel and the tree item.
  if (!GoToStep(0)) return;
  RefreshPanel();
  RefreshItem(selected_, working_);
}

// Enters `step`, or finishes the run when it lies past the last one. The result is computed on
// entering the last step, so the steps that measure must come before it.
bool CQZRSensCalDlg::GoToStep(int step) {
  stepIndex_ = step;
  if (step > lastStepIndex_) {
    FinishRun();
    return false;
  }
  CQZRSensCalDBSchemeStep& current = scheme_.steps[step];
  if (current.kind == SensCalStepKind::PointSettle) stepStart_ = GetTickCount();
  if (current.kind == SensCalStepKind::PointCal) {
    FLOAT rate = 0.0f;
    if (live_) live_->get_NominalSampleRate(selectedChannel_, &rate);
    // The rate is cut to a whole number: 74.6 counts as 74. Without a live control it stays 0.
    current.samples.Size(static_cast<float>(static_cast<int32_t>(rate)), current.durationMs);
    // A step that can hold no sample would never end: the run cannot be had.
    if (current.samples.Capacity() == 0) {
      MessageBox(Text(kPointsTooClose), texts_.failedCaption, MB_OK | MB_ICONWARNING);
      EndRun(false);
      return false;
    }
  }
  if (step != lastStepIndex_) return true;
  SetDlgItemText(kNextId, texts_.finish);
  // The result goes into working_ while the last step is shown; records_ receives it when the user
  // presses the button and GoToStep runs past the end.
  if (ComputeCalibrationResult(scheme_, working_, log_, LocalToday()) != kSensCalNoError) {
    MessageBox(Text(kPointsTooClose), texts_.failedCaption, MB_OK | MB_ICONWARNING);
    EndRun(false);
    return false;
  }
  // Serial and reminder are read while the fields still hold the user's text; EndRun calls
  // ShowRecord, which overwrites them from the record.
  if (auto serial = TypedSerial()) working_.sensorSN = std::move(*serial);
  if (mode_ == kCalibrating)
    if (auto reminder = TypedReminder()) working_.reminderDays = *reminder;
  return true;
}

// The record must be copied before EndRun, which sends that record's offset and gain to the live
// channel and clears the run flags copied along with it.
void CQZRSensCalDlg::FinishRun() {
  log_.Write(logFilePath_, working_);
  records_[selected_] = working_;
  EndRun(true);
}

// Ends a run in either mode. Success marks the records as modified and puts the new values in
// force; otherwise the channels return to their saved values.
void CQZRSensCalDlg::EndRun(bool success) {
  CQZRSensCalDBChannel& record = records_[selected_];
  if (success) {
    modified_ = true;
    GetDlgItem(kApplyId)->EnableWindow(TRUE);
    if (live_) {
      live_->put_ChannelOffset(selectedChannel_, record.Offset());
      // A zeroing did not touch the scale in StartRun, so there is nothing to set back.
      if (mode_ == kCalibrating) live_->put_ChannelScale(selectedChannel_, record.Gain());
    }
  } else {
    RestoreChannelValues();
  }
  // Must follow the check for kCalibrating above and precede ShowRecord and RefreshPanel, which
  // set buttons, window size and panel by mode_.
  mode_ = kIdle;
  record.beingCalibrated = false;
  record.beingZeroed = false;
  stepIndex_ = 0;
  ShowRecord(selected_);
  RefreshPanel();
  RefreshItem(selected_, record);
}

// Serves the button as well as OnTimer, and does nothing when no step is current.
void CQZRSensCalDlg::OnNext() {
  CQZRSensCalDBSchemeStep* step = CurrentStep();
  if (!step) return;
  if (step->kind == SensCalStepKind::PointEntry) {
    const double value = userEntry_.GetValue();
    // Both limits are accepted: with 10 to 50, the entries 10 and 50 pass while 50.1 is refused
    // and the run stays on the step.
    if (value < step->minimum || value > step->maximum) {
      MessageBox(step->invalidEntryMessage.c_str(), texts_.invalidEntry, MB_OK | MB_ICONWARNING);
      return;
    }
    step->userEntry = static_cast<float>(value);
  }
  if (GoToStep(stepIndex_ + 1)) RefreshPanel();
}

void CQZRSensCalDlg::OnTimer(UINT_PTR id) {
  if (!live_) return;
  if (id == kValueTimer) {
    // The mean waits for a filled buffer, so the first 255 samples show nothing.
    if (selectedChannel_ < 0 || input_.Written() < kInputRingSamples) return;
    CString text;
    text.Format(u"%8.4f %s", static_cast<double>(input_.Mean()), mode_ == kIdle ? u"" : scheme_.unitSuffix.c_str());
    // Written past ShowField on purpose of the comparison: shown_ plays no part for this field,
    // which StoreFields does not read.
    SetDlgItemText(kInputValueId, text);
    return;
  }
  if (id != kDrainTimer) return;
  CQZRSensCalDBSchemeStep* step = CurrentStep();
  // The step receives samples just while it is a sampling step with room left; otherwise the drain
  // gets null and feeds input_ alone.
  CCalSamples* ring = step && step->kind == SensCalStepKind::PointCal && !step->samples.IsFull() ? &step->samples : nullptr;
  if (DrainLiveChannels(*live_, selectedChannel_, input_, ring)) {
    OnNext();
    // OnNext may have moved the run on or ended it, so `step` must not be used after it.
    return;
  }
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
  // it is 0x200, or 512 ms.
  if (step && step->kind == SensCalStepKind::PointSettle &&
      GetTickCount() - stepStart_ >= static_cast<DWORD>(step->durationMs))
    OnNext();
}

void CQZRSensCalDlg::OnCalibrate() {
  if (mode_ == kCalibrating)
    EndRun(false);
  else
    StartRun(kCalibrating);
}

void CQZRSensCalDlg::OnZero() {
  if (mode_ == kZeroing)
    EndRun(false);
  else
    StartRun(kZeroing);
}

// Arrives before OnSelChanged, while selected_ and the fields still belong to the old record. A
// result of 0 permits the change. During a run nothing is stored, since working_ collects the
// entries then.
void CQZRSensCalDlg::OnSelChanging(NMHDR*, LRESULT* result) {
  *result = 0;
  CQZRSensCalDBChannel* record = Selected();
  if (!record || mode_ != kIdle) return;
  // What the user typed belongs to the record being left.
  if (StoreFields(*record)) modified_ = true;
  RefreshItem(selected_, *record);
}

void CQZRSensCalDlg::OnSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
  const auto data = static_cast<DWORD_PTR>(change->itemNew.lParam);
  // An item that is not an input, or no item at all, leaves the dialog without a selected record.
  if (change->itemNew.hItem && CChannelTreeViewCtrl::IsInput(data))
    ShowRecord(CChannelTreeViewCtrl::PositionOf(data));
  else
    ClearSelection();
}

void CQZRSensCalDlg::OnApply() {
  if (CQZRSensCalDBChannel* record = Selected()) {
    StoreFields(*record);
    // Rewriting the fields renews shown_, so the entries just stored do not count as changes
    // again.
    ShowRecord(selected_);
    RefreshItem(selected_, *record);
  }
  // A failed save keeps the dialog modified: closing still asks.
  if (db_.SaveRecords(records_) != kSensCalNoError) return;
  modified_ = false;
  GetDlgItem(kApplyId)->EnableWindow(FALSE);
}

void CQZRSensCalDlg::OnLegend() {
  if (!language_) return;
  CLegendDlg legend(*language_, CWnd::FromHandle(::GetActiveWindow()));
  legend.DoModal();
}

void CQZRSensCalDlg::OnSysCommand(UINT id, LPARAM lParam) {
  // The system uses the low four bits of the command internally, so they are masked off before the
  // comparison.
  if ((id & 0xFFF0) == kAboutCommand && language_) {
    CQZRAPIAboutDlg about(*language_, SensCalComponentFiles(), this);
    about.DoModal();
    return;
  }
  // Sent to Close instead of the base class, so the question about unsaved changes comes first.
  if ((id & 0xFFF0) == SC_CLOSE) {
    Close();
    return;
  }
  CDialog::OnSysCommand(id, lParam);
}

// Answers false when the user chooses to stay. Text typed during a run is not stored in the
// record, because it belongs to the unfinished working_ copy.
bool CQZRSensCalDlg::Close() {
  if (CQZRSensCalDBChannel* record = Selected(); record && mode_ == kIdle && StoreFields(*record)) modified_ = true;
  if (modified_ && MessageBox(Text(22569), Text(22568), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return false;
  mode_ = kIdle;
  // The channels get back the scales and offsets they had when the dialog opened, also after a
  // successful run.
  RestoreChannelValues();
  // This 1 is what RunModal answers for a dialog the user closed.
  EndDialog(1);
  return true;
}

void CQZRSensCalDlg::OnCloseButton() { Close(); }
void CQZRSensCalDlg::OnClose() { Close(); }
void CQZRSensCalDlg::OnCancel() { Close(); }
// Enter does not close the wizard: it has no default button.
void CQZRSensCalDlg::OnOK() {}

// The timers go first, so no drain is started for channels that are being stopped.
void CQZRSensCalDlg::OnDestroy() {
  KillTimer(kDrainTimer);
  KillTimer(kValueTimer);
  if (live_) live_->StopChannels();
  CDialog::OnDestroy();
}
