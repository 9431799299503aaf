/*
 * Routes the hosted control's events to the handlers that record them in CControlHost::events.
 */
#include "ControlHost.h"

namespace controls_test {

// Id 1 is mapped twice: with two numbers for OnClick1, with none for OnStopped.
BEGIN_EVENTSINK_MAP(CControlHost, CDialog)
  ON_EVENT(CControlHost, kControlId, 1, &CControlHost::OnClick1, VTS_I4 VTS_I4)
  ON_EVENT(CControlHost, kControlId, 1, &CControlHost::OnStopped, VTS_NONE)
  ON_EVENT(CControlHost, kControlId, 2, &CControlHost::OnClick2, VTS_I4 VTS_I4)
  ON_EVENT(CControlHost, kControlId, 3, &CControlHost::OnClick3, VTS_I4 VTS_I4)
  ON_EVENT(CControlHost, kControlId, 5, &CControlHost::OnChanged, VTS_I4)
END_EVENTSINK_MAP()

}  // namespace controls_test
