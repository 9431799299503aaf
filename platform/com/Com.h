// Everything of the COM layer in one include.
#pragma once

#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/ClassFactory.h"
#include "com/ComPtr.h"
#include "com/ComTypes.h"
#include "com/ComUtil.h"
#include "com/ConnectionPoint.h"
#include "com/Dispatch.h"
#include "com/ErrorInfo.h"
#include "com/Guid.h"
#include "com/OleDate.h"
#include "com/SafeArray.h"
#include "com/Stream.h"
#include "com/TaskMem.h"
#include "com/Unknown.h"
#include "com/Variant.h"
