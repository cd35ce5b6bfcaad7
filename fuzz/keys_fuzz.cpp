// The key decoder against arbitrary terminal input, fed as the console's reader feeds it: one
// byte more while the bytes so far begin a longer sequence, settled when input goes quiet.
// Every decision takes at least one byte and no more than it was given, a sequence is never
// left open beyond a bounded length, every key code is one the programs can receive, and every
// mouse report names a button, an action and modifiers that exist and a position in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/keys.h"

namespace {

// No open sequence may hold more bytes than this, or the reader's buffer could grow unbounded.
constexpr size_t LONGEST_OPEN_SEQUENCE = 32;
constexpr int LAST_SCAN = 255;
constexpr int LARGEST_MOUSE_POSITION = 9999;

void Check(bool condition) {
    if (!condition) {
        abort();
    }
}

void CheckDecided(const DecodedKey& key, size_t given) {
    Check(key.status != KeyStatus::INCOMPLETE);
    Check(key.length >= 1 && key.length <= given);
    if (key.status == KeyStatus::SKIPPED) {
        return;
    }
    if (key.status == KeyStatus::MOUSE) {
        const MouseReport& mouse = key.mouse;
        Check(key.code == 0 && key.scan == 0);
        Check(mouse.button >= MouseButton::LEFT && mouse.button <= MouseButton::NONE);
        Check(mouse.action >= MouseAction::PRESS && mouse.action <= MouseAction::RELEASE);
        Check(mouse.column >= 0 && mouse.column <= LARGEST_MOUSE_POSITION);
        Check(mouse.row >= 0 && mouse.row <= LARGEST_MOUSE_POSITION);
        Check((mouse.modifiers & ~(MOUSE_SHIFT | MOUSE_ALT | MOUSE_CTRL)) == 0);
        return;
    }
    if (key.code == 0) {
        Check(key.scan >= 1 && key.scan <= LAST_SCAN);
    } else {
        Check(key.code >= 1 && key.code <= 255 && key.scan == 0);
    }
}

// Decodes one key from the front of input the way the reader does; returns the bytes it took.
size_t DecodeAsReader(std::string_view input) {
    for (size_t have = 1;; have++) {
        std::string_view bytes = input.substr(0, have);
        DecodedKey key = DecodeKey(bytes, false);
        if (key.status != KeyStatus::INCOMPLETE) {
            CheckDecided(key, have);
            return key.length;
        }
        Check(key.length == 0);
        Check(have < LONGEST_OPEN_SEQUENCE);
        // Silence now must settle what has come so far.
        DecodedKey settled = DecodeKey(bytes, true);
        CheckDecided(settled, have);
        if (have == input.size()) {
            return settled.length;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Check(DecodeKey({}, false).status == KeyStatus::INCOMPLETE);
    if (!input.empty()) {
        // A whole burst read at once is decided the same safe way.
        DecodedKey burst = DecodeKey(input, false);
        if (burst.status != KeyStatus::INCOMPLETE) {
            CheckDecided(burst, input.size());
        }
        CheckDecided(DecodeKey(input, true), input.size());
    }
    while (!input.empty()) {
        input.remove_prefix(DecodeAsReader(input));
    }
    return 0;
}
