/*
 * Shows the calibration records as a two-level tree and keeps each input's text and pictures in
 * step with its record. Fill rebuilds the tree and remembers one item handle per record position,
 * and Refresh later finds the item through that position. The picture is computed from the record
 * and a given time, so a calibration falling due shows only after another Refresh or Fill. The
 * computed numbers index the list that CreateImageList loads.
 */
#include "devices/peripherals/CChannelTreeViewCtrl.h"

#include "devices/peripherals/SensCalPictures.h"
#include "gdi/Gdi.h"

namespace {

// The order matters: StateImage uses these values as numbers, three pictures to each calibration
// state and one to each zeroing state within it.
enum CalibrationState { kNoCalibrationScheme, kCalibrated, kCalibrationDue, kNeverCalibrated };
enum ZeroingState { kNoZeroingScheme, kNeverZeroed, kZeroed };

// Any missing value means never calibrated. With a date of 45000.5 and 30 days, the due moment is
// 45030.5; a `now` of exactly that already counts as due.
CalibrationState CalibrationStateOf(const CQZRSensCalDBChannel& record, DATE now) {
  if (!record.calibrationScheme) return kNoCalibrationScheme;
  if (!record.gain || !record.offset || !record.calibrationDate || !record.reminderDays) return kNeverCalibrated;
  const DATE due = *record.calibrationDate + *record.reminderDays;
  return due > now ? kCalibrated : kCalibrationDue;
}

ZeroingState ZeroingStateOf(const CQZRSensCalDBChannel& record) {
  if (!record.zeroingScheme) return kNoZeroingScheme;
  return record.offset && record.zeroingDate ? kZeroed : kNeverZeroed;
}

}  // namespace

// Results run from 4 to 4 + 3 * 3 + 2 = 15, the last of the sixteen pictures. Calibration due and
// zeroed gives 4 + 3 * 2 + 2 = 12.
int CChannelTreeViewCtrl::StateImage(const CQZRSensCalDBChannel& record, DATE now) {
  if (record.Type() == kSensCalNoSensor || record.Type() == kSensCalEncoderOffline) return 1;
  return 4 + 3 * CalibrationStateOf(record, now) + ZeroingStateOf(record);
}

// The first match wins. A record whose active flag has no value is not treated as inactive.
int CChannelTreeViewCtrl::OverlayOf(const CQZRSensCalDBChannel& record) {
  if (record.active.has_value() && !*record.active) return 1;
  if (record.beingCalibrated) return 2;
  if (record.beingZeroed) return 3;
  return 0;
}

CString CChannelTreeViewCtrl::InputText(const CQZRSensCalDBChannel& record) {
  CString text;
  text.Format(u"Channel %c", static_cast<TCHAR>(u'A' + record.Index()));
  if (record.sensorSN) text += CString(u" - ") + record.sensorSN->c_str();
  return text;
}

// Each showing of the dialog makes a new tree window: the pictures of an
// earlier one are let go first.
BOOL CChannelTreeViewCtrl::CreateImageList() {
  images_.DeleteImageList();
  if (!images_.Create(16, 16, ILC_COLOR24 | ILC_MASK, 8, 8)) return FALSE;
  // The order of kTreeBitmaps fixes the picture numbers. Black is the mask colour and becomes
  // transparent.
  for (int image = 0; image < 16; ++image) {
    bitmaps_[image].DeleteObject();
    bitmaps_[image].Attach(::LoadBitmap(senscal::ResourceInstance(), MAKEINTRESOURCE(senscal::kTreeBitmaps[image])));
    images_.Add(bitmaps_[image], RGB(0, 0, 0));
  }
  // Pictures 1 to 3 double as the overlays of the same number, matching OverlayOf.
  for (int overlay = 1; overlay <= 3; ++overlay) ImageList_SetOverlayImage(images_, overlay, overlay);
  SetImageList(&images_, TVSIL_NORMAL);
  return TRUE;
}

void CChannelTreeViewCtrl::Fill(const CQZRSensCalDBChannels& records, DATE now) {
  DeleteAllItems();
  inputs_.assign(records.size(), nullptr);
  HTREEITEM first = nullptr;
  for (size_t position = 0; position < records.size(); ++position) {
    const CQZRSensCalDBChannel& record = records[position];
    const CString serial = record.encoderSN ? CString(record.encoderSN->c_str()) : CString();
    // Records with the same encoder serial share one parent; those without a serial gather under
    // one with empty text.
    HTREEITEM encoder = FindEncoderItem(serial);
    if (!encoder) encoder = InsertEncoderItem(serial);
    // Position 3 gives 0x30002: the position above, the item kind in the low word.
    const DWORD_PTR data = (static_cast<DWORD_PTR>(position) << 16) + kInputItem;
    HTREEITEM input = InsertItem(TVIF_TEXT | TVIF_PARAM, InputText(record), 0, 0, 0, 0, static_cast<LPARAM>(data), encoder,
                                 TVI_LAST);
    // Expanding has to follow the insertion, as an item without children does not expand.
    Expand(encoder, TVE_EXPAND);
    // Must be set before Refresh, which looks the item up here and does nothing when it finds
    // null.
    inputs_[position] = input;
    if (!first) first = input;
    Refresh(static_cast<int>(position), record, now);
  }
  if (first) SelectItem(FindFirstInputItem());
}

// Compares the displayed text of the root items, so an encoder item's text must remain its serial
// number.
HTREEITEM CChannelTreeViewCtrl::FindEncoderItem(const CString& serial) const {
  for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
    if (GetItemText(item) == serial) return item;
  return nullptr;
}

HTREEITEM CChannelTreeViewCtrl::InsertEncoderItem(const CString& serial) {
  return InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE, serial, 0, 0, 0, 0,
                    static_cast<LPARAM>(kEncoderItem), TVI_ROOT, TVI_LAST);
}

// Goes on to the next encoder when one has no input below it; null when the tree holds no input.
HTREEITEM CChannelTreeViewCtrl::FindFirstInputItem() const {
  for (HTREEITEM encoder = GetRootItem(); encoder; encoder = GetNextSiblingItem(encoder)) {
    if (GetItemData(encoder) != kEncoderItem) continue;
    for (HTREEITEM child = GetChildItem(encoder); child; child = GetNextSiblingItem(child))
      if (IsInput(GetItemData(child))) return child;
  }
  return nullptr;
}

HTREEITEM CChannelTreeViewCtrl::ItemOf(int position) const {
  return position >= 0 && static_cast<size_t>(position) < inputs_.size() ? inputs_[position] : nullptr;
}

void CChannelTreeViewCtrl::Refresh(int position, const CQZRSensCalDBChannel& record, DATE now) {
  HTREEITEM item = ItemOf(position);
  if (!item) return;
  SetItemText(item, InputText(record));
  TVITEM update{};
  update.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
  update.hItem = item;
  update.iImage = update.iSelectedImage = StateImage(record, now);
  update.state = INDEXTOOVERLAYMASK(OverlayOf(record));
  // Limits the state change to the overlay bits, leaving selection and expansion as they are.
  update.stateMask = TVIS_OVERLAYMASK;
  SetItem(&update);
}
