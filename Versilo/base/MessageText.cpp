// LoadResString, VoTextArg, FormatResText and FormatResString.
//
// Texts are ANSI in the system code page; the formatter walks whole characters (CharNext)
// so that a double-byte character is never split, neither where the template is cut nor
// where an argument is cut to the room left.
#include "MessageText.h"
#include <cstring>

namespace {

HINSTANCE g_resourceModule = nullptr;

// Copies as many whole characters of text as fit before limit; returns the new end.
char* CopyWholeCharacters(char* out, char* limit, const char* text) {
    const char* p = text;
    while (*p) {
        const char* next = CharNextA(p);
        size_t n = static_cast<size_t>(next - p);
        if (n == 0 || out + n > limit) break;
        std::memcpy(out, p, n);
        out += n;
        p = next;
    }
    return out;
}

// String resource id whole, however long; empty when it is missing.
std::string LoadWholeResString(UINT id) {
    std::string text(kTextCapacity, '\0');
    for (;;) {
        const int n = LoadStringA(GetResourceModule(), id, &text[0], static_cast<int>(text.size()));
        if (n <= 0) return std::string();
        // A text that filled the buffer may have been cut: it is read again with more room.
        if (static_cast<size_t>(n) + 1 < text.size()) {
            text.resize(static_cast<size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

}  // namespace

void SetResourceModule(HINSTANCE module) {
    g_resourceModule = module;
}

HINSTANCE GetResourceModule() {
    return g_resourceModule ? g_resourceModule : GetModuleHandleA(nullptr);
}

char* VoTextArg::GetText(char* buffer, int capacity) const {
    if (!buffer || capacity <= 0) return buffer;
    buffer[0] = '\0';
    switch (kind_) {
    case kText:
        // Cut by whole characters: a byte count could leave a lead byte without its trail.
        if (value_) *CopyWholeCharacters(buffer, buffer + capacity - 1, reinterpret_cast<const char*>(value_)) = '\0';
        break;
    case kResource:
        if (LoadStringA(GetResourceModule(), static_cast<UINT>(value_), buffer, capacity) <= 0) buffer[0] = '\0';
        break;
    case kEmpty:
        break;
    }
    return buffer;
}

char* LoadResString(char* buffer, UINT id) {
    return VoTextArg::Resource(id).GetText(buffer, kTextCapacity);
}

std::string VoTextArg::GetText() const {
    if (kind_ == kText) return value_ ? reinterpret_cast<const char*>(value_) : "";
    char text[kTextCapacity];
    return GetText(text, sizeof text);
}

std::string FormatResText(UINT id, VoTextArg arg1, VoTextArg arg2, VoTextArg arg3, VoTextArg arg4) {
    const VoTextArg* args[4] = {&arg1, &arg2, &arg3, &arg4};
    const std::string pattern = LoadWholeResString(id);

    std::string out;
    const char* p = pattern.c_str();
    while (*p) {
        if (*p == '%') {
            ++p;
            if (*p == '%') {
                out += '%';
                ++p;
                continue;
            }
            bool upper = false;
            if (*p == 'U') {
                upper = true;
                ++p;
            }
            if (*p >= '1' && *p <= '4') {
                std::string text = args[*p - '1']->GetText();
                if (upper && !text.empty())
                    CharUpperBuffA(&text[0], static_cast<DWORD>(CharNextA(text.c_str()) - text.c_str()));
                out += text;
                ++p;
                continue;
            }
            // Nothing is written for the "%" (and "U"); what follows is ordinary text,
            // even when it is a "%" itself.
            if (!*p) break;
        }
        const char* next = CharNextA(p);
        out.append(p, next);
        p = next;
    }
    return out;
}

char* FormatResString(char* buffer, UINT id, VoTextArg arg1, VoTextArg arg2, VoTextArg arg3, VoTextArg arg4) {
    // Cut by whole characters where the buffer ends, in the template or in an argument.
    const std::string text = FormatResText(id, arg1, arg2, arg3, arg4);
    *CopyWholeCharacters(buffer, buffer + kTextCapacity - 1, text.c_str()) = '\0';
    return buffer;
}

std::string AnsiText(const wchar_t* text) {
    const int n = text ? WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr) : 0;
    if (n <= 1) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

int VoMessageBox(HWND owner, const char* text, UINT type, UINT captionId) {
    char caption[kTextCapacity];
    LoadResString(caption, captionId);
    return MessageBoxA(owner, text, caption, type);
}
