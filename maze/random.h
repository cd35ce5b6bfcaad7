// Random numbers that are the same on every machine and with every compiler: SplitMix64, a small
// generator whose whole definition is the few lines of random.cpp, and our own unbiased way to
// draw below a bound. The standard library's engines are portable but its distributions are
// not (their results are left to each library), so a maze made from a seed here would differ
// elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct RandomSource {
    uint64_t state = 0;  // the seed, then moved on by every draw
};

uint64_t NextRandom(RandomSource& random);
// A number from 0 to bound - 1, each as likely; bound is at least 1.
uint64_t RandomBelow(RandomSource& random, uint64_t bound);
// A seed that differs from run to run, from the system's entropy.
uint64_t FreshSeed();

inline int RandomIndex(RandomSource& random, size_t size) {
    return static_cast<int>(RandomBelow(random, size));
}

// Fisher-Yates from the last item down, so the order depends on the seed alone.
template <typename Item>
void Shuffle(std::vector<Item>& items, RandomSource& random) {
    for (size_t i = items.size(); i > 1; i--) {
        std::swap(items[i - 1], items[RandomBelow(random, i)]);
    }
}
