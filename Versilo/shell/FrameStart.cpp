// The program's process-wide start, the main window's placement at start and the program's
// accelerator filter.
#include "FrameStart.h"
#include <commctrl.h>
#include "FrameIds.h"
#include "HtmlHost.h"
#include "MainFrame.h"
#include "MessageText.h"
#include "Registry.h"

// Sets up the process-wide state the windows rely on: the resource module first, so the resource
// loads that follow find their module, then the HTML host, then the common controls. Call it once,
// before any window is made.
void PrepareProgramModule(HINSTANCE instance) {
    SetResourceModule(instance);
    InitHtmlHostModule(instance);
    INITCOMMONCONTROLSEX controls = {8, 0x2FF};
    ::InitCommonControlsEx(&controls);
}

void MarkStartStep(const char* step) {
    char text[96];
    // The %.60s cuts step to 60 characters, so the prefix, step and newline always fit the 96-byte
    // buffer.
    wsprintfA(text, "Versilo start: %.60s\n", step);
    ::OutputDebugStringA(text);
}

bool ReadSavedPlacement(VoSavedPlacement* out) {
    RegKey key;
    if (OpenAppKey(key, HKEY_CURRENT_USER, "Position", kAppKeyRead) != ERROR_SUCCESS) return false;
    LONG values[5] = {};
    static const char* const names[5] = {"Left", "Top", "Rigth", "Bottom", "ShowCmd"};
    // Any value that fails to read answers false and leaves out untouched, so a partly saved
    // placement is never used.
    for (int i = 0; i < 5; ++i)
        if (!ReadRegInt(key.Get(), names[i], &values[i])) return false;
    out->rect = {values[0], values[1], values[2], values[3]};
    out->showCmd = static_cast<int>(values[4]);
    return true;
}

bool CreateAndPlaceMainWindow(VoMainWnd& frame, const char* commandLine, int showCmd) {
    RECT rect = {};
    const RECT* where = nullptr;
    VoSavedPlacement saved;
    // GetKeyState is negative while Shift is down: holding Shift at start skips the saved
    // placement and lets the system choose place and size.
    if (::GetKeyState(VK_SHIFT) >= 0 && ReadSavedPlacement(&saved)) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        // The saved rectangle is fitted to the work area of the monitor nearest to it, so a window
        // saved on a monitor now gone still comes up on a visible one.
        if (::GetMonitorInfoA(::MonitorFromRect(&saved.rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const VoSavedPlacement placed = PlaceOnWorkArea(saved, monitor.rcWork);
            rect = placed.rect;
            where = &rect;
            showCmd = placed.showCmd;
        }
    }
    if (!frame.CreateMain(where, commandLine)) return false;
    frame.UpdateSelectors(kVerseChanged | kChapterChanged | kBookChanged | kBibleChanged | kSelectionChanged);
    frame.UpdateSelectionCommands();
    ::ShowWindow(frame.Handle(), showCmd);
    MarkStartStep("window on the screen");
    // The verses first, then the bars and the side panes around them.
    if (const HWND host = ::GetDlgItem(frame.Handle(), frame_id::kHostWindow)) ::UpdateWindow(host);
    MarkStartStep("bible panes painted");
    ::UpdateWindow(frame.Handle());
    return true;
}

// Lets plus and minus reach an edit or rich-edit control as typed characters instead of firing an
// accelerator; with Ctrl or Alt held the accelerator still applies.
bool IsPlainSignKeyForEdit(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return false;
    if (msg.wParam != VK_OEM_PLUS && msg.wParam != VK_OEM_MINUS) return false;
    if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
    char cls[32] = "";
    if (!msg.hwnd || !::GetClassNameA(msg.hwnd, cls, sizeof cls)) return false;
    // Only the first eight characters are compared for the rich-edit test, so a class such as
    // RichEdit20A matches too.
    return lstrcmpiA(cls, "Edit") == 0 || CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, cls, 8, "RichEdit", 8) == CSTR_EQUAL;
}

bool VoFrameAccelerators::PreTranslateMessage(MSG& msg) {
    // False leaves the key to the ordinary translate-and-dispatch path.
    if (IsPlainSignKeyForEdit(msg)) return false;
    return RyAcceleratorFilter::PreTranslateMessage(msg);
}
