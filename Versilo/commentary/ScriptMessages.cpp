/*
 * Turns the page script's messages into actions: Handle converts the page's wide text to ANSI and
 * chooses by the message code. Page loads, Bible references and lexicon links go to host_, and
 * tips go to tip_; each is skipped while its pointer is null. ReferenceText asks the host for a
 * reference's text, caps it at the buffer size, marks a text that fills the buffer with "...", and
 * returns it to the page as a BSTR. ShowTip splits the text at its first line feed into a title
 * and a body.
 */
#include "ScriptMessages.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The first call measures the text including its terminator (n), and SysAllocStringLen gets n - 1
// because it adds its own terminator. When the conversion fails, n is 0 and the page gets an empty
// string.
HRESULT SetStringResult(const char* text, VARIANT* result) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(n > 0 ? n - 1 : 0));
    if (!b) return E_OUTOFMEMORY;
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, b, n);
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = b;
    return S_OK;
}

}  // namespace

HRESULT VoScriptMessages::Handle(long code, const wchar_t* text, VARIANT* result) {
    // The result is VT_EMPTY on every path that does not set a string.
    if (result) VariantInit(result);
    std::string ansi = AnsiText(text);
    switch (code) {
    case kScriptPageLoaded:
        if (host_) host_->OnPageLoaded();
        return S_OK;
    case kScriptReferenceText:
        return ReferenceText(ansi.c_str(), result);
    case kScriptGoToReference:
        if (host_) host_->GoToBibleReference(ansi.c_str());
        return S_OK;
    case kScriptOpenLexicon:
        if (host_) host_->OpenLexiconReference(ansi.c_str());
        return S_OK;
    case kScriptShowTip:
        // The tip text is passed writable because ShowTip cuts it at the line feed.
        ShowTip(&ansi[0]);
        return S_OK;
    case kScriptHideTip:
        if (tip_) tip_->HideTip();
        return S_OK;
    default:  // kScriptTrace and codes of newer pages
        return S_OK;
    }
}

HRESULT VoScriptMessages::ReferenceText(const char* reference, VARIANT* result) {
    // A reference is a few words; a longer text from the page is refused, not looked up.
    if (strlen(reference) >= kScriptReferenceLimit) return E_INVALIDARG;
    char buffer[kScriptTextBufferSize] = {};
    if (host_) {
        host_->GetReferenceText(reference, buffer, kScriptTextBufferSize);
        buffer[kScriptTextBufferSize - 1] = '\0';
    } else {
        snprintf(buffer, sizeof buffer,
                 "No host has yet been connected to the lexicon window, so the text of %s cannot be found.",
                 reference);
    }
    // A text that reaches to within two characters of the buffer's end is ended with "...". With a
    // size of 256, a length of 254 or 255 gets "..." at 252 to 254 and its terminator at 255.
    if (strlen(buffer) > kScriptTextBufferSize - 3) strcpy(buffer + kScriptTextBufferSize - 4, "...");
    // The host lookup runs even when the page wants no value back.
    if (!result) return S_OK;
    return SetStringResult(buffer, result);
}

void VoScriptMessages::ShowTip(char* text) {
    if (!tip_) return;
    // The tip already showing is hidden first.
    tip_->HideTip();
    // For "Title\nBody" the title is "Title" and the body is "Body"; any later line feeds stay in
    // the body.
    char* lineFeed = strchr(text, '\n');
    if (lineFeed) {
        *lineFeed = '\0';
        tip_->ShowTip(text, lineFeed + 1);
        return;
    }
    char title[256] = {};
    // With no line feed the program's title is used; if the resource does not load, the title
    // stays empty.
    LoadStringA(GetModuleHandleA(nullptr), kIdsProgramTitle, title, sizeof title);
    tip_->ShowTip(title, text);
}
