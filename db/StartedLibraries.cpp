/*
 * Ties the image library's start and shutdown to one object's lifetime.
 */
#include "db/StartedLibraries.h"

#include "gdi/FreeImageApi.h"

FreeImageLibrary::FreeImageLibrary() { FreeImage_Initialise(TRUE); }

FreeImageLibrary::~FreeImageLibrary() { FreeImage_DeInitialise(); }
