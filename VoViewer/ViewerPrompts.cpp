// VoViewerPrompts: the viewer's message boxes, open-file dialog and context menu tracking.
#include "ViewerPrompts.h"
#include "FileDialogSetup.h"
#include "MessageText.h"
#include "ViewerIds.h"

// Backs the viewer's prompts with the real Windows calls. FormatViewerText loads a string resource
// as a wsprintfA format and fills in up to two %s arguments, treating a null one as an empty
// string. ShowViewerMessage formats into a kViewerMessageSize buffer on the stack and hands the
// text to whichever AViewerPrompts it is given. VoViewerPrompts shows the message box under the
// viewer caption, the list file dialog, a tracked popup menu and a beep.
char* FormatViewerText(char* message, UINT id, const char* arg1, const char* arg2) {
    char format[kTextCapacity];
    LoadResString(format, id);
    wsprintfA(message, format, arg1 ? arg1 : "", arg2 ? arg2 : "");
    return message;
}

int ShowViewerMessage(AViewerPrompts& prompts, HWND owner, UINT type, UINT id, const char* arg1, const char* arg2) {
    char message[kViewerMessageSize];
    return prompts.ShowMessage(owner, FormatViewerText(message, id, arg1, arg2), type);
}

int VoViewerPrompts::ShowMessage(HWND owner, const char* text, UINT type) {
    return VoMessageBox(owner, text, type, kIdsViewerCaption);
}

bool VoViewerPrompts::ChooseListFile(HWND owner, char* path, int size) {
    if (!path || size <= 0) return false;
    char filter[kFilterCapacity], title[kTextCapacity];
    LoadFilterString(filter, kIdsListFilter);
    LoadResString(title, kIdsBrowseTitle);
    // Emptied so the dialog opens with no file name filled in; a cancel leaves it empty too.
    path[0] = '\0';
    OPENFILENAMEA ofn;
    InitFileDialog(&ofn, owner, filter, path, static_cast<DWORD>(size), title, "vrsm");
    // Replaces whatever flags InitFileDialog set, so only an existing file can come back.
    ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    return ShowOpenFileDialog(&ofn) != FALSE;
}

UINT VoViewerPrompts::TrackMenu(HMENU menu, HWND owner, POINT screen) {
    // TPM_RETURNCMD makes the call return the chosen command id instead of posting WM_COMMAND, and
    // 0 when the menu is dismissed; TPM_NONOTIFY keeps menu notifications from the owner.
    return static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x,
                                            screen.y, 0, owner, nullptr));
}

void VoViewerPrompts::Beep() {
    MessageBeep(MB_OK);
}
