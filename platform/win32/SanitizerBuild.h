// Which sanitizers a translation unit is built with. GCC says so with
// __SANITIZE_ADDRESS__; clang before 15 only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define AURELON_ADDRESS_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AURELON_ADDRESS_SANITIZER 1
#endif
#if __has_feature(leak_sanitizer)
#define AURELON_LEAK_SANITIZER 1
#endif
#endif
