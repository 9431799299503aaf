// FreeImage's header, as the suite includes it.
//
// Its Windows types are left out: ours have the same layout and must stay
// the only ones.
//
// The functions the suite calls are renamed to forwarders of the GDI layer
// (gdi/FreeImageImports.cpp), which open the library the first time a
// picture is read, written or made. FreeImage and the twenty image libraries
// it links would otherwise be loaded and resolved at the start of every
// process, most of which never touch a picture. The library's own calls to
// these functions keep their names, so they stay inside it.
#pragma once

#include "gdi/GdiTypes.h"

#define FreeImage_AcquireMemory AurelonFreeImage_AcquireMemory
#define FreeImage_Allocate AurelonFreeImage_Allocate
#define FreeImage_CloseMemory AurelonFreeImage_CloseMemory
#define FreeImage_ColorQuantize AurelonFreeImage_ColorQuantize
#define FreeImage_ConvertFromRawBits AurelonFreeImage_ConvertFromRawBits
#define FreeImage_ConvertTo24Bits AurelonFreeImage_ConvertTo24Bits
#define FreeImage_ConvertTo32Bits AurelonFreeImage_ConvertTo32Bits
#define FreeImage_DeInitialise AurelonFreeImage_DeInitialise
#define FreeImage_FIFSupportsReading AurelonFreeImage_FIFSupportsReading
#define FreeImage_FillBackground AurelonFreeImage_FillBackground
#define FreeImage_GetBPP AurelonFreeImage_GetBPP
#define FreeImage_GetBits AurelonFreeImage_GetBits
#define FreeImage_GetColorType AurelonFreeImage_GetColorType
#define FreeImage_GetColorsUsed AurelonFreeImage_GetColorsUsed
#define FreeImage_GetFIFFromFilename AurelonFreeImage_GetFIFFromFilename
#define FreeImage_GetFIFFromFormat AurelonFreeImage_GetFIFFromFormat
#define FreeImage_GetFileType AurelonFreeImage_GetFileType
#define FreeImage_GetFileTypeFromHandle AurelonFreeImage_GetFileTypeFromHandle
#define FreeImage_GetFileTypeFromMemory AurelonFreeImage_GetFileTypeFromMemory
#define FreeImage_GetHeight AurelonFreeImage_GetHeight
#define FreeImage_GetImageType AurelonFreeImage_GetImageType
#define FreeImage_GetInfo AurelonFreeImage_GetInfo
#define FreeImage_GetInfoHeader AurelonFreeImage_GetInfoHeader
#define FreeImage_GetPalette AurelonFreeImage_GetPalette
#define FreeImage_GetPitch AurelonFreeImage_GetPitch
#define FreeImage_GetPixelColor AurelonFreeImage_GetPixelColor
#define FreeImage_GetScanLine AurelonFreeImage_GetScanLine
#define FreeImage_GetWidth AurelonFreeImage_GetWidth
#define FreeImage_Initialise AurelonFreeImage_Initialise
#define FreeImage_Load AurelonFreeImage_Load
#define FreeImage_LoadFromHandle AurelonFreeImage_LoadFromHandle
#define FreeImage_LoadFromMemory AurelonFreeImage_LoadFromMemory
#define FreeImage_MakeThumbnail AurelonFreeImage_MakeThumbnail
#define FreeImage_OpenMemory AurelonFreeImage_OpenMemory
#define FreeImage_Paste AurelonFreeImage_Paste
#define FreeImage_Rescale AurelonFreeImage_Rescale
#define FreeImage_Save AurelonFreeImage_Save
#define FreeImage_SaveToMemory AurelonFreeImage_SaveToMemory
#define FreeImage_Unload AurelonFreeImage_Unload

#ifndef _WINDOWS_
#define _WINDOWS_
#define AURELON_DEFINED_WINDOWS_GUARD
#endif
#include <FreeImage.h>
#ifdef AURELON_DEFINED_WINDOWS_GUARD
#undef _WINDOWS_
#undef AURELON_DEFINED_WINDOWS_GUARD
#endif
