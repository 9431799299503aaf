// The picture instrument (type 26): a fixed picture of the "Pictures"
// content folder on the instrument's background colour, fitted to the
// frame with its proportions or shown at its own size, centred. It has no
// input, threshold or feedback.
#pragma once

#include <memory>

#include "datafiles/CPictureCtrlEx.h"
#include "instruments/CInstrument.h"

class CPictureInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7023;
  static constexpr int kPictureId = 8039;
  static constexpr int kType = 26;
  static constexpr int kHide = 8066;

  explicit CPictureInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  bool IsEditable() override { return IsDesignMode(); }
  int LoadFromDatabase(int controlId) override;
  int GetInstrumentType() override { return kType; }
  bool RegisterMediaFiles() override;

  // Row values. Keep ratio is kept with the row; fitting always keeps the
  // picture's proportions.
  CString m_fileName;
  bool m_stretch = true;
  bool m_keepRatio = true;

  std::unique_ptr<CPictureCtrlEx> m_picture;

  // The picture folder's choice, started on the instrument's picture, its
  // drawing options and background; after OK the instrument holds the
  // picture and both options and the answer is true.
  bool ChoosePicture();

 protected:
  // What the screen designer's half of the class reuses.
  void ShowPicture();
  void WriteRow(class CRecPictureInstrument& row) const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FitPicture();
  void OnContextMenu(CPoint point);
};
