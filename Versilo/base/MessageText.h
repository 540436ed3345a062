// Texts from the program's string table, with up to four arguments filled in, and the
// message boxes built from them.
//
// Every result is written into a caller buffer of kTextCapacity bytes: at most 255
// characters and the NUL. A template names its arguments "%1" to "%4" ("%U1" to "%U4" with
// the first letter in upper case); "%%" is one "%".
#pragma once
#include <windows.h>
#include <string>

constexpr int kTextCapacity = 256;

// String resource ids shared by many callers.
constexpr UINT kIdsProgramTitle = 103;  // caption of the main program's message boxes
constexpr UINT kIdsViewerCaption = 4;   // caption of the viewer's message boxes

// The module whose string table is read; the running executable unless set (the
// program's start sets its instance handle).
void SetResourceModule(HINSTANCE module);
HINSTANCE GetResourceModule();

// One argument of FormatResString: nothing, a caller's text or a string resource.
class VoTextArg {
public:
    enum Kind : UINT { kEmpty = 0, kText = 1, kResource = 2 };

    VoTextArg() = default;
    // The caller's text, which must outlive the call; a null text is an empty one.
    VoTextArg(const char* text) : kind_(kText), value_(reinterpret_cast<UINT_PTR>(text)) {}
    static VoTextArg Resource(UINT id) {
        VoTextArg a;
        a.kind_ = kResource;
        a.value_ = id;
        return a;
    }

    Kind GetKind() const { return kind_; }
    // Writes the argument's text (at most capacity - 1 characters) into buffer; returns buffer.
    char* GetText(char* buffer, int capacity) const;
    // The argument's text; a caller's text whole, a resource's as GetText gives it.
    std::string GetText() const;

private:
    Kind kind_ = kEmpty;
    UINT_PTR value_ = 0;
};

// Loads string resource id into a kTextCapacity buffer; a missing resource gives an empty
// text. Returns buffer.
char* LoadResString(char* buffer, UINT id);

// The text of resource id with the arguments filled in, into a kTextCapacity buffer.
// Returns buffer.
char* FormatResString(char* buffer, UINT id, VoTextArg arg1 = VoTextArg(), VoTextArg arg2 = VoTextArg(),
                      VoTextArg arg3 = VoTextArg(), VoTextArg arg4 = VoTextArg());
// The same text whole: neither the template nor a caller's text argument is cut (a notice
// may be longer than a message buffer holds, and so may a path).
std::string FormatResText(UINT id, VoTextArg arg1 = VoTextArg(), VoTextArg arg2 = VoTextArg(),
                          VoTextArg arg3 = VoTextArg(), VoTextArg arg4 = VoTextArg());

// A wide text in the ANSI code page; a character the code page lacks becomes its default
// character. A null text is an empty one.
std::string AnsiText(const wchar_t* text);

// A message box with text under the caption of string captionId (the program title
// unless told otherwise); owner may be null. Returns MessageBoxA's result.
int VoMessageBox(HWND owner, const char* text, UINT type, UINT captionId = kIdsProgramTitle);
