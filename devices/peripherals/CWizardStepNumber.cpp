#include "devices/peripherals/CWizardStepNumber.h"

#include "devices/peripherals/SensCalPictures.h"
#include "mfc/CPaintDC.h"

namespace {

constexpr const TCHAR* kClassName = u"WizardStepNumber";

void RegisterStepNumberClass() {
  static const bool registered = [] {
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ::DefWindowProc;
    windowClass.hInstance = senscal::ResourceInstance();
    windowClass.lpszClassName = kClassName;
    // A second copy of this code in the process finds the class there already.
    ::RegisterClassEx(&windowClass);
    return true;
  }();
  (void)registered;
}

void MakeFont(CFont& font, int height) {
  font.CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_STRING_PRECIS,
                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, u"Times New Roman");
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizardStepNumber, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CWizardStepNumber::CWizardStepNumber(const int& stepIndex, const int& lastStepIndex)
    : stepIndex_(stepIndex), lastStepIndex_(lastStepIndex) {}

BOOL CWizardStepNumber::Create(CWnd* parent, POINT topLeft) {
  RegisterStepNumberClass();
  const CRect rect(topLeft.x, topLeft.y, topLeft.x + kSize, topLeft.y + kSize);
  return CWnd::Create(kClassName, u"", WS_CHILD | WS_VISIBLE, rect, parent, 0);
}

CString CWizardStepNumber::Text() const {
  if (stepIndex_ >= lastStepIndex_) return u"End";
  CString text;
  text.Format(u"%d", stepIndex_ + 1);
  return text;
}

int CWizardStepNumber::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  MakeFont(big_, 72);
  MakeFont(small_, 36);
  pen_.CreatePen(PS_SOLID, 0, kPenColour);
  brush_.CreateSolidBrush(kDiscColour);
  return 0;
}

void CWizardStepNumber::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CPen* oldPen = dc.SelectObject(&pen_);
  CBrush* oldBrush = dc.SelectObject(&brush_);
  dc.Ellipse(&client);
  const bool last = stepIndex_ >= lastStepIndex_;
  CFont* oldFont = dc.SelectObject(last ? &small_ : &big_);
  dc.SetBkColor(kDiscColour);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.DrawText(Text(), &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

// The disc paints every pixel it owns; the corners keep what lies behind.
BOOL CWizardStepNumber::OnEraseBkgnd(CDC*) { return TRUE; }

void CWizardStepNumber::OnDestroy() {
  big_.DeleteObject();
  small_.DeleteObject();
  pen_.DeleteObject();
  brush_.DeleteObject();
  CWnd::OnDestroy();
}
