// The structure the programs' file dialogs start from.
#include "FileDialogSetup.h"
#include "SystemLibrary.h"

namespace {

using FileDialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEA);

BOOL ShowFileDialog(const char* name, OPENFILENAMEA* ofn) {
    const auto show = BindSystemFunction<FileDialogFunction>("comdlg32.dll", name);
    return show ? show(ofn) : FALSE;
}

}  // namespace

void InitFileDialog(OPENFILENAMEA* ofn, HWND owner, const char* filter, char* file, DWORD fileSize, const char* title,
                    const char* defaultExtension) {
    *ofn = OPENFILENAMEA();
    ofn->lStructSize = sizeof(OPENFILENAMEA);
    ofn->hwndOwner = owner;
    ofn->lpstrFilter = filter;
    ofn->nFilterIndex = 1;
    ofn->lpstrFile = file;
    ofn->nMaxFile = fileSize;
    ofn->lpstrTitle = title;
    ofn->lpstrDefExt = defaultExtension;
}

BOOL ShowOpenFileDialog(OPENFILENAMEA* ofn) { return ShowFileDialog("GetOpenFileNameA", ofn); }

BOOL ShowSaveFileDialog(OPENFILENAMEA* ofn) { return ShowFileDialog("GetSaveFileNameA", ofn); }
