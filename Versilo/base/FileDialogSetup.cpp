// The structure the programs' file dialogs start from.
#include "FileDialogSetup.h"
#include <cstring>
#include "SystemLibrary.h"

namespace {

using FileDialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEA);

// Binds the named comdlg32 export through BindSystemFunction and answers FALSE when it cannot be
// bound, so callers see the same result as a cancelled dialog.
BOOL ShowFileDialog(const char* name, OPENFILENAMEA* ofn) {
    const auto show = BindSystemFunction<FileDialogFunction>("comdlg32.dll", name);
    return show ? show(ofn) : FALSE;
}

}  // namespace

bool MakeFileFilter(const char* text, char* filter, int size) {
    if (!filter || size < 2) return false;
    const int length = text ? lstrlenA(text) : 0;
    // Needs the text's bytes plus two NULs: "A|*.a" is 5 bytes and needs 7, so a size of 6 fails
    // and leaves an empty list.
    if (length + 2 > size) {
        filter[0] = filter[1] = '\0';
        return false;
    }
    if (length) std::memcpy(filter, text, static_cast<size_t>(length));
    filter[length] = filter[length + 1] = '\0';
    // The next character is found before a "|" becomes a NUL: CharNext does not step past a NUL.
    char* const end = filter + length;
    for (char* p = filter; p < end;) {
        char* const next = CharNextA(p);
        if (*p == '|') *p = '\0';
        // If CharNextA does not advance, one byte is stepped instead, so the loop always ends.
        p = next > p ? next : p + 1;
    }
    return true;
}

char* LoadFilterString(char* buffer, UINT id) {
    char text[kTextCapacity];
    MakeFileFilter(LoadResString(text, id), buffer, kFilterCapacity);
    return buffer;
}

void InitFileDialog(OPENFILENAMEA* ofn, HWND owner, const char* filter, char* file, DWORD fileSize, const char* title,
                    const char* defaultExtension) {
    *ofn = OPENFILENAMEA();
    // The structure was value-initialised just above, so flags, hook and every field not set here
    // stay zero until the caller sets them.
    ofn->lStructSize = sizeof(OPENFILENAMEA);
    ofn->hwndOwner = owner;
    ofn->lpstrFilter = filter;
    // Index 1 selects the first description and pattern pair of filter.
    ofn->nFilterIndex = 1;
    ofn->lpstrFile = file;
    ofn->nMaxFile = fileSize;
    ofn->lpstrTitle = title;
    ofn->lpstrDefExt = defaultExtension;
}

BOOL ShowOpenFileDialog(OPENFILENAMEA* ofn) { return ShowFileDialog("GetOpenFileNameA", ofn); }

BOOL ShowSaveFileDialog(OPENFILENAMEA* ofn) { return ShowFileDialog("GetSaveFileNameA", ofn); }
