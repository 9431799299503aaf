// The shell's administrator test. Here an administrator is the user with
// id 0. The environment variable AURELON_USER_IS_ADMIN, when set to "0" or
// "1", answers instead, so that a program's behaviour for either kind of
// user can be tried without changing users.
#pragma once

#include "win32/WinTypes.h"

BOOL IsUserAnAdmin();
