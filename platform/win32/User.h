// The user half of Win32 in one include: windows, messages, timers, hooks,
// dialogs, message boxes, menus and the modal responder.
#pragma once

#include "win32/Dialog.h"
#include "win32/DialogCommon.h"
#include "win32/DialogTemplate.h"
#include "win32/Hook.h"
#include "win32/Message.h"
#include "win32/Responder.h"
#include "win32/Timer.h"
#include "win32/UserCaret.h"
#include "win32/UserClipboard.h"
#include "win32/UserConstants.h"
#include "win32/UserCursor.h"
#include "win32/UserKeyboard.h"
#include "win32/UserMenu.h"
#include "win32/UserMonitors.h"
#include "win32/UserTypes.h"
#include "win32/Window.h"
