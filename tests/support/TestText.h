// Helpers for tests of texts: expected texts written as wide literals, turned into the
// ANSI code page of the test run, a check of string resources against such texts, and a
// text that code page 1252 has no form for put on the clipboard as another program puts it.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Handles.h"

inline std::string Ansi(const wchar_t* text, UINT codePage = CP_ACP) {
    int n = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(codePage, 0, text, -1, &out[0], n, nullptr, nullptr);
    return out;
}

// True when the run's ANSI code page has double-byte characters.
inline bool DoubleByteCodePage() {
    CPINFO info = {};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2;
}

// One string resource and its expected text.
struct ExpectedText {
    UINT id;
    const wchar_t* text;
};

// Checks string resources of the running executable against their texts in Windows-1252.
template <size_t N>
void ExpectStringResources(const ExpectedText (&expected)[N]) {
    for (const ExpectedText& e : expected) {
        char buffer[1024] = {};  // a notice's template may be longer than a message buffer
        LoadStringA(GetModuleHandleA(nullptr), e.id, buffer, sizeof(buffer));
        EXPECT_EQ(Ansi(e.text, 1252), buffer) << "string " << e.id;
    }
}

// The program's notice (string 243) of copies on disk that hold notes a notes file does not,
// as the reader reads it: the commentary's name and the copies' paths, one a line.
inline std::string KeptCopiesNotice(const std::string& name, const std::string& copies) {
    return "Notater som ikke ble lagret i kommentarfilen " + name + ", er tatt vare p\xE5 i:\n" + copies +
           "\nProgrammet endrer eller sletter aldri disse kopiene. Gi en kopi et navn som slutter p\xE5 .vrsn for "
           "\xE5 \xE5pne den som en kommentarfil.";
}

// The program's notices (strings 245 and 246) of a journal that an open of a notes file
// named: the last save's write in place waits to be finished, or the file is not opened
// because the open cannot tell whether that write finished.
inline std::string JournalWaitsNotice(const std::string& name, const std::string& journal) {
    return "Den siste lagringen av kommentarfilen " + name +
           " ble ikke skrevet ferdig, og filen kan ikke \xE5pnes n\xE5. Notatene fra lagringen ligger i '" + journal +
           "', og blir skrevet inn i filen neste gang den \xE5pnes.";
}
inline std::string UnfinishedWriteNotice(const std::string& name, const std::string& journal) {
    return "Kommentarfilen " + name +
           " ble kanskje ikke skrevet ferdig da den sist ble lagret, og blir ikke \xE5pnet. Notatene fra den siste "
           "lagringen ligger i '" + journal +
           "'. Filen blir ikke \xE5pnet s\xE5 lenge denne kopien ligger der: gi kopien et navn som slutter p\xE5 "
           ".vrsn for \xE5 \xE5pne den som en kommentarfil.";
}

// A Greek word: Windows-1252 has no form for any of its letters.
constexpr wchar_t kGreekWord[] = L"\x039C\x03C9\x03C3\x03AE\x03C2";

// Puts text on the clipboard as Unicode, as a copy in another program does; false when the
// clipboard could not be had.
inline bool PutUnicodeOnClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    {
        GlobalLocked<wchar_t> locked(memory.Get());
        if (locked.Get()) std::memcpy(locked.Get(), text.c_str(), bytes);
    }
    const bool put = memory && SetClipboardData(CF_UNICODETEXT, memory.Get());
    if (put) memory.Release();  // the clipboard owns it now
    CloseClipboard();
    return put;
}
