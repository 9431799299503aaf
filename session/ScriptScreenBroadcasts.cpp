/*
 * Forwards a script's requests to the session window, one call each, without checks or state of
 * its own. The window is held by reference, so it must outlive this object.
 */
#include "session/ScriptScreenBroadcasts.h"

#include "session/CMainFrame.h"

void ScriptScreenBroadcasts::PrepareNewStep() { frame_.ResetInstrumentsForNewStep(); }
// The mark is a plain field of the window, cleared directly with no call to the instruments.
void ScriptScreenBroadcasts::ClearNewStepMark() { frame_.m_newStep = false; }
void ScriptScreenBroadcasts::StartInstruments() { frame_.StartInstruments(); }
void ScriptScreenBroadcasts::StopInstruments() { frame_.StopInstruments(); }
void ScriptScreenBroadcasts::StopAllFeedback() { frame_.StopAllFeedback(); }
void ScriptScreenBroadcasts::RefreshAllInstruments() { frame_.RefreshAllInstruments(); }
void ScriptScreenBroadcasts::ResumeInstruments() { frame_.ResumeInstruments(); }
// A screen whose sound settings cannot be read plays without feedback; the
// step goes on.
void ScriptScreenBroadcasts::LoadFeedbackRecords() { frame_.LoadFeedbackRecords(); }
// Both requests share one window method and differ only in the flag.
void ScriptScreenBroadcasts::SetShowWhilePaused() { frame_.SetShowWhilePaused(true); }
void ScriptScreenBroadcasts::ClearShowWhilePaused() { frame_.SetShowWhilePaused(false); }
void ScriptScreenBroadcasts::UpdateConnectedChannelsWindow() { frame_.RefreshConnectedChannelsWindow(); }
