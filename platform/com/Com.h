// Everything of the COM layer in one include.
#pragma once

#include "com/Bstr.h"
#include "com/ComTypes.h"
#include "com/ComUtil.h"
#include "com/Guid.h"
#include "com/OleDate.h"
#include "com/TaskMem.h"
#include "com/Unknown.h"
#include "com/Variant.h"
