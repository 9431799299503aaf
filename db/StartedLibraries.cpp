#include "db/StartedLibraries.h"

#include <FreeImage.h>

FreeImageLibrary::FreeImageLibrary() { FreeImage_Initialise(TRUE); }

FreeImageLibrary::~FreeImageLibrary() { FreeImage_DeInitialise(); }
