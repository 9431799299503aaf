// The step control: a small modeless window with the buttons All, First,
// Previous, Next and Last. For a trend instrument it steps through the
// segments of its recorded data (All shows them all); for the session
// window in review it steps from one listed session event to the next, and
// Previous and Next start from the event at the review position, wherever
// the review has been moved meanwhile. It deletes itself when its window
// goes, after telling its owner.
#pragma once

#include <array>

#include "datafiles/CToolTipButton.h"
#include "mfc/CDialog.h"

// What the step control drives: an instrument, or the session window's
// event list.
class StepControlled {
 public:
  virtual ~StepControlled() = default;
  // Step n (0: all): an instrument's segment, or the n-th listed event.
  virtual void ShowStep(int step) = 0;
  // The control's window is going; the owner forgets it.
  virtual void OnStepControlClosed() = 0;
  // Event mode: the number (from 1) of the listed event at the review
  // position (direction 0) or beside it (-1 before, +1 after).
  virtual int GetEventStepIndex(int direction) { return direction; }
};

class CVCRControl : public CDialog {
 public:
  enum { IDD = 7032 };
  enum : int { kAllId = 4322, kFirstId = 4359, kPreviousId = 4360, kNextId = 4000, kLastId = 4362 };
  enum class Mode { kInstrument, kEvents };
  static constexpr DWORD kHelpContext = 122;

  // items in steps of itemsPerStep; the event mode steps one event at a
  // time and has no All.
  CVCRControl(CWnd* parent, StepControlled* owner, int currentStep, int items, int itemsPerStep,
              Mode mode = Mode::kInstrument);

  // Instrument mode: where the instrument's context menu was opened (screen
  // coordinates), which is where the control goes.
  void SetMenuPoint(CPoint point) { m_menuPoint = point; }
  // Creates the window under the parent; it shows itself, placed, at once.
  bool Create();
  int StepCount() const { return m_stepCount; }
  int CurrentStep() const { return m_step; }
  // A button as the user presses it: nothing while it is disabled.
  void Press(int buttonId);
  // The owner is going: the control no longer calls it.
  void Detach() { m_owner = nullptr; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void UpdateButtons();
  void Place();

  CWnd* m_parent;
  StepControlled* m_owner;
  Mode m_mode;
  int m_step;
  int m_items;
  int m_itemsPerStep;
  int m_stepCount;
  CPoint m_menuPoint;
  std::array<CToolTipButton, 5> m_buttons;  // Previous, Next, Last, First, All
};
