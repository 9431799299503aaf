// What the dialog that owns a video list hears from it.
#pragma once

struct TMediaItem;
class CVideoList;

class IVideoListOwner {
 public:
  virtual void OnVideoSelected(CVideoList* list, const TMediaItem& entry) = 0;
  virtual void OnVideoDoubleClicked(CVideoList* list, const TMediaItem& entry) = 0;

 protected:
  ~IVideoListOwner() = default;
};
