// The notes-file dialogs and their hook.
#include "NotesFileDialog.h"
#include <commdlg.h>
#include <cstring>
#include "CommentaryDialogIds.h"
#include "FileDialogSetup.h"
#include "LexiconList.h"
#include "MessageText.h"
#include "ShellRoutines.h"

namespace {

// The explorer-style hook: on OK a file name the list holds already is refused.
UINT_PTR CALLBACK NotesFileHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    // Only WM_NOTIFY carrying CDN_FILEOK is handled; returning 0 leaves every other message to the
    // dialog.
    if (message != WM_NOTIFY || !lParam) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (notify->hdr.code != CDN_FILEOK || !notify->lpOFN) return 0;
    // lCustData is the list that ChooseNotesFile stored; without it no name is refused.
    const auto* list = reinterpret_cast<const VoLexiconList*>(notify->lpOFN->lCustData);
    if (!list || list->IsNotListed(notify->lpOFN->lpstrFile)) return 0;
    char text[kTextCapacity];
    VoMessageBox(GetParent(hook), LoadResString(text, kIdsAlreadyRegistered), MB_OK | MB_ICONINFORMATION);
    // An explorer-style hook refuses CDN_FILEOK by putting a nonzero DWLP_MSGRESULT. The dialog
    // then stays open for another name.
    SetWindowLongPtrA(hook, DWLP_MSGRESULT, 1);
    return 1;
}

}  // namespace

// Fills path, which must hold MAX_PATH characters, only when a file was chosen; on cancel or
// failure it answers false and leaves path untouched. request.fileName, when given, is the
// starting name.
bool ChooseNotesFile(const NotesFileRequest& request, char* path) {
    char filter[kFilterCapacity];
    LoadFilterString(filter, kIdsNotesFileFilter);
    char title[kTextCapacity];
    LoadResString(title, request.titleId);
    char file[MAX_PATH] = {};
    if (request.fileName) CopyWholeCharacters(file, sizeof file, request.fileName, std::strlen(request.fileName));

    OPENFILENAMEA ofn;
    InitFileDialog(&ofn, request.owner, filter, file, sizeof file, title, "vrsn");
    ofn.lpstrInitialDir = request.directory;
    // Read-only files are not accepted, and overwriting is confirmed only for a save.
    ofn.Flags = OFN_NOREADONLYRETURN | (request.save ? OFN_OVERWRITEPROMPT : 0);
    // The explorer style, the hook and sizing are used only when a list is given to check names
    // against.
    if (request.list) {
        ofn.lCustData = reinterpret_cast<LPARAM>(request.list);
        ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
        ofn.lpfnHook = &NotesFileHook;
    }
    const BOOL chosen = request.save ? ShowSaveFileDialog(&ofn) : ShowOpenFileDialog(&ofn);
    if (!chosen) return false;
    // Copies the terminator too; file holds at most MAX_PATH characters.
    std::memcpy(path, file, std::strlen(file) + 1);
    return true;
}
