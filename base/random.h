// random.h: the engine's random numbers, on one seed.
//
// engine_start seeds the generator from the clock, so every run differs; a
// game or a test that wants a repeatable run seeds it itself afterwards. The
// generator is a 32-bit xorshift: fast, the same numbers on every platform
// for a seed, and not for anything that must be unguessable.
//
// Bounds: random_range gives a value in lo..hi, both included, without the
// bias of a plain remainder; lo above hi gives lo. No call can fail. One
// generator for the whole engine: not safe from two threads at once.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Start the sequence again from this seed (a seed of 0 is taken as 1).
void random_seed(uint32_t seed);
// The next 32 random bits.
uint32_t random_next();
// A random whole number from lo to hi, both included; lo when hi is below lo.
int32_t random_range(int32_t lo, int32_t hi);

}  // namespace handheld
