#pragma once
// The attributes that let one function use instructions beyond the build's baseline; it may run only where
// SupportedVectorLevel says they exist. Header-only helpers that such a function calls are inlined into it, and
// keep their baseline form everywhere else.

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define PANELDESC_X86_VECTORS 1
#include <immintrin.h>
#define PANELDESC_TARGET_AVX2 __attribute__((target("avx2,bmi,bmi2,lzcnt,popcnt,pclmul")))
#define PANELDESC_TARGET_AVX512                                                                                        \
    __attribute__((                                                                                                    \
        target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi,avx512vbmi2,avx2,bmi,bmi2,lzcnt,popcnt,pclmul")))
#endif
