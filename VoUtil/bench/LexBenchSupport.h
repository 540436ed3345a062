// What the commentary benchmarks share: a failed call reported; commentaries are saved as
// the program saves them with SaveLexicon.
#pragma once
#include <windows.h>
#include <cstdio>
#include "LexiconFiles.h"

inline bool Check(HRESULT hr, const char* what) {
    if (SUCCEEDED(hr)) return true;
    fprintf(stderr, "%s failed: 0x%08lX\n", what, static_cast<unsigned long>(hr));
    return false;
}
