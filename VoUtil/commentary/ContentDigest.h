// ContentDigest: a 64-bit digest of a file's bytes, fed in slices of any size, that ties a
// journal to the very file state its write replaces. It tells accidental differences apart
// (it is no protection against a file made to match).
#pragma once
#include <windows.h>
#include <string>

class ContentDigest {
public:
    void Add(const BYTE* data, size_t size);
    ULONGLONG Value() const;
    // The value as 16 capital hexadecimal digits, as a journal's name carries it.
    static std::wstring Text(ULONGLONG value);
    // The value of such a text; false for anything else.
    static bool Parse(const std::wstring& text, ULONGLONG* value);

private:
    void Mix(ULONGLONG word);

    ULONGLONG state_ = 0x243F6A8885A308D3ull;
    ULONGLONG length_ = 0;
    BYTE pending_[8] = {};
    size_t pendingSize_ = 0;
};
