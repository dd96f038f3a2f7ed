// QUENDORAK_UNDER_SANITIZER is defined when the build runs under ASan or
// TSan, where address-space limits and memory measurements do not apply.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENDORAK_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUENDORAK_UNDER_SANITIZER 1
#endif
#endif
