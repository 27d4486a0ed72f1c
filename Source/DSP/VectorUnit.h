// The vector units the block loops of the audio path are built for: SSE2, the
// baseline of every x86-64 processor, and AVX2 where the processor and the
// system have it. Every variant performs the same operations in the same order
// (no fused multiply-add), so all of them compute the same bits.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define OMBREL_AVX2_VARIANTS 1
// A function compiled for AVX2; it runs only where HasVectorUnit(TVectorUnit::Avx2).
#define OMBREL_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define OMBREL_AVX2_VARIANTS 0
#endif

enum class TVectorUnit { Sse2, Avx2 };

bool HasVectorUnit(TVectorUnit Unit);
// The widest unit this processor has; found once.
TVectorUnit BestVectorUnit();
