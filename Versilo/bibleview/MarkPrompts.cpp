// VoMarkingPrompts: the save and open dialogs of the marking files and the message boxes
// of the marking commands.
#include <windows.h>
#include "FileDialogSetup.h"
#include "MarkCommands.h"
#include "MessageText.h"

// Asks for the path of a marking file to write, in the save dialog.
bool VoMarkingPrompts::ChooseExportPath(char* path, int size) { return ChoosePath(true, path, size); }

// Asks for the path of a marking file to read, in the open dialog.
bool VoMarkingPrompts::ChooseImportPath(char* path, int size) { return ChoosePath(false, path, size); }

int VoMarkingPrompts::ShowMessage(const char* text, UINT type) { return VoMessageBox(owner_, text, type); }

// Fills path with the chosen file and returns true. It returns false for a null or empty buffer,
// or when the dialog is cancelled or fails.
bool VoMarkingPrompts::ChoosePath(bool save, char* path, int size) {
    // This check comes before anything writes into path.
    if (!path || size <= 0) return false;
    char filter[kFilterCapacity] = {};
    LoadFilterString(filter, kIdsMarkFileFilter);
    char title[kTextCapacity], name[MAX_PATH] = {};
    LoadResString(title, save ? kIdsExportTitle : kIdsImportTitle);
    // With path emptied, the dialog opens with no file name filled in, and path also serves as the
    // buffer that receives the choice.
    path[0] = '\0';

    OPENFILENAMEA ofn;
    // "vrsv" is passed as the default extension. The export test expects a typed "mine" to come
    // back as "mine.vrsv".
    InitFileDialog(&ofn, owner_, filter, path, static_cast<DWORD>(size), title, "vrsv");
    ofn.lpstrFileTitle = name;
    ofn.nMaxFileTitle = sizeof(name);
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
    if (save) {
        // In save mode the user must confirm overwriting an existing file, and a read-only
        // location is not accepted.
        ofn.Flags |= OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN;
        return ShowSaveFileDialog(&ofn) != FALSE;
    }
    return ShowOpenFileDialog(&ofn) != FALSE;
}
