/*
 * Bytes are folded into a 64-bit state eight at a time as little-endian words, and up to seven
 * leftover bytes are carried between Add calls, so the digest depends only on the whole byte
 * sequence and not on how it was sliced. Value mixes the zero-padded remainder into a copy of the
 * state, adds in the total length and finishes the result; Text and Parse turn that value into 16
 * hexadecimal digits and back.
 */
#include "ContentDigest.h"
#include <cstring>
#include <cwchar>

namespace {

constexpr ULONGLONG kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr ULONGLONG kSecond = 0xC2B2AE3D27D4EB4Full;

ULONGLONG Rotate(ULONGLONG x, int bits) { return x << bits | x >> (64 - bits); }

ULONGLONG Word(const BYTE* p) {
    ULONGLONG w = 0;
    // Little-endian: bytes 01 02 ... 08 give 0x0807060504030201.
    for (int i = 7; i >= 0; --i) w = w << 8 | p[i];
    return w;
}

// Spreads every bit of the state over the whole value.
ULONGLONG Finish(ULONGLONG x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ x >> 33;
}

}  // namespace

void ContentDigest::Mix(ULONGLONG word) {
    state_ = Rotate(state_ ^ word * kSecond, 31) * kMultiplier;
}

void ContentDigest::Add(const BYTE* data, size_t size) {
    length_ += size;
    // A partly filled word is completed first, so after Add of 3 bytes and then 6, the first 5 of
    // the 6 finish that word and 1 is left pending.
    while (pendingSize_ && size) {
        pending_[pendingSize_++] = *data++;
        --size;
        if (pendingSize_ == 8) {
            Mix(Word(pending_));
            pendingSize_ = 0;
        }
    }
    // The pending word is still short only when this slice was used up filling it, so size is zero
    // here.
    if (pendingSize_) return;  // all taken into the word in the making
    for (; size >= 8; data += 8, size -= 8) Mix(Word(data));
    memcpy(pending_, data, size);
    pendingSize_ = size;
}

ULONGLONG ContentDigest::Value() const {
    ULONGLONG state = state_;
    if (pendingSize_) {
        // Zero padding alone would make "AB" and "AB" plus a zero byte mix the same word; adding
        // length_ at the end tells them apart.
        BYTE last[8] = {};
        memcpy(last, pending_, pendingSize_);
        state = Rotate(state ^ Word(last) * kSecond, 31) * kMultiplier;
    }
    return Finish(state ^ length_);
}

std::wstring ContentDigest::Text(ULONGLONG value) {
    wchar_t text[20];
    // Two 32-bit halves, since unsigned long holds only 32 bits on Windows.
    swprintf(text, 20, L"%08lX%08lX", static_cast<unsigned long>(value >> 32),
             static_cast<unsigned long>(value & 0xFFFFFFFFul));
    return text;
}

bool ContentDigest::Parse(const std::wstring& text, ULONGLONG* value) {
    if (text.size() != 16) return false;
    ULONGLONG v = 0;
    for (wchar_t c : text) {
        // Lower-case digits are accepted too, though Text writes only capitals.
        int digit = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'A' && c <= L'F' ? c - L'A' + 10
                  : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
        if (digit < 0) return false;
        v = v << 4 | static_cast<ULONGLONG>(digit);
    }
    *value = v;
    return true;
}
