#include "maze/random.h"

#include <random>

uint64_t NextRandom(RandomSource& random) {
    uint64_t z = (random.state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

// Draws below the largest multiple of bound that fits in 64 bits are taken modulo bound; the few
// above it are drawn again, so no remainder comes up more often than another. A power of two
// divides 2^64, so no draw is refused and the remainder is the low bits: the same number without
// the two divisions, which the generators' choices among two or four rooms make by the million.
uint64_t RandomBelow(RandomSource& random, uint64_t bound) {
    if ((bound & (bound - 1)) == 0) {
        return NextRandom(random) & (bound - 1);
    }
    uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound: the draws to refuse
    for (;;) {
        uint64_t draw = NextRandom(random);
        if (draw >= threshold) {
            return draw % bound;
        }
    }
}

uint64_t FreshSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}
