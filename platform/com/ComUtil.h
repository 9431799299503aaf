// The COM support classes: _bstr_t, _variant_t and _com_error.
#pragma once

#include "com/BstrT.h"
#include "com/ComError.h"
#include "com/VariantT.h"
