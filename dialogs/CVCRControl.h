// The step control: a small modeless window with the buttons all, first,
// previous, next and last, which steps an instrument through its groups of
// recorded points (one view length each). It deletes itself when its
// window goes, after telling the instrument.
#pragma once

#include "mfc/CDialog.h"

// What the step control drives.
class StepControlled {
 public:
  virtual ~StepControlled() = default;
  // Group n (0: all).
  virtual void ShowStep(int group) = 0;
  // The control's window is going; the instrument forgets it.
  virtual void OnStepControlClosed() = 0;
};

class CVCRControl : public CDialog {
 public:
  enum { IDD = 7032 };
  enum : int { kAllId = 7033, kFirstId = 7034, kPreviousId = 7035, kNextId = 7036, kLastId = 7037 };

  CVCRControl(CWnd* screen, StepControlled* owner, int currentGroup, int points, int visibleRange);

  // Creates the window on the screen, captioned with text 1079.
  bool Create();
  // The highest group: the points held in groups of the visible range.
  int LastGroup() const;
  int CurrentGroup() const { return m_group; }
  // A button: the group it shows, which the instrument is then told.
  void Press(int buttonId);
  // The instrument is going: the control no longer calls it.
  void Detach() { m_owner = nullptr; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  CWnd* m_screen;
  StepControlled* m_owner;
  int m_group;
  int m_points;
  int m_visibleRange;
};
