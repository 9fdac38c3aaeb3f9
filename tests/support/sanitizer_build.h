#pragma once

// Whether this test program is built with AddressSanitizer. Under it some exhaustive tests take a thinner
// sample (every input is still visited) and tests that read the allocator's statistics step aside.

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizerBuild = true;
#else
inline constexpr bool kSanitizerBuild = false;
#endif
#else
inline constexpr bool kSanitizerBuild = false;
#endif
