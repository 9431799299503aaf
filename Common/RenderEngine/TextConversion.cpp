/*
 * Both directions hand over to the platform's UTF conversion and keep no state.
 */
#include "RenderEngine/TextConversion.h"

#include "win32/Utf.h"

std::u16string Utf8ToWide(const std::string& text) { return win32::FromUtf8(std::string_view(text)); }

std::string WideToUtf8(const std::u16string& text) { return win32::ToUtf8(text.c_str()); }
