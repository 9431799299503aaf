// All MFC collection classes.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CList.h"
#include "mfc/CMap.h"
#include "mfc/TypedPtrCollections.h"
