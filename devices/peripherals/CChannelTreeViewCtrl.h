// The wizard's channel tree: an item per encoder (by serial number) with an
// item per input under it, each input showing its calibration and zeroing
// state as an icon, and an overlay while a run is on it or when inactive.
#pragma once

#include <vector>

#include "com/ComTypes.h"
#include "devices/peripherals/CQZRSensCalDBChannel.h"
#include "mfc/CBitmap.h"
#include "mfc/CImageList.h"
#include "mfc/CTreeCtrl.h"

class CChannelTreeViewCtrl : public CTreeCtrl {
 public:
  // The low word of an item's data: what kind of item it is; the high word
  // is an input's position in the record list.
  static constexpr DWORD_PTR kEncoderItem = 1;
  static constexpr DWORD_PTR kInputItem = 2;
  static bool IsInput(DWORD_PTR data) { return (data & 0xFFFF) == kInputItem; }
  static int PositionOf(DWORD_PTR data) { return static_cast<int>(data >> 16); }

  // The state icon of an input at the moment `now`: 1 without sensor, else
  // 4 + 3 × calibration state + zeroing state.
  static int StateImage(const CQZRSensCalDBChannel& record, DATE now);
  // The overlay number an input shows: 2 while calibrated, 3 while zeroed,
  // 1 (over either) when inactive, 0 for none.
  static int OverlayOf(const CQZRSensCalDBChannel& record);
  // "Channel C", followed by " - " and the sensor serial number when there is one.
  static CString InputText(const CQZRSensCalDBChannel& record);

  BOOL CreateImageList();
  // Fills the tree from `records` in order and selects the first input item.
  void Fill(const CQZRSensCalDBChannels& records, DATE now);
  HTREEITEM FindEncoderItem(const CString& serial) const;
  HTREEITEM InsertEncoderItem(const CString& serial);
  HTREEITEM FindFirstInputItem() const;
  // The item of the record at `position`, or null.
  HTREEITEM ItemOf(int position) const;
  // Text, image and overlay of an input item from its record.
  void Refresh(int position, const CQZRSensCalDBChannel& record, DATE now);

 private:
  CImageList images_;
  // The list draws from these; they go with the tree.
  CBitmap bitmaps_[16];
  std::vector<HTREEITEM> inputs_;
};
