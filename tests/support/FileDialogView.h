// What an explorer-style open or save dialog of this thread shows the reader: the items of
// its file-type box and which one is chosen, and the names its folder view lists; and the
// reader's choice of another file type.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <algorithm>
#include <string>
#include <vector>

struct FileDialogView {
    std::vector<std::string> types;  // the file-type box's items, in their order
    int chosenType = -1;
    std::vector<std::string> files;  // the names in the folder view, in its order

    // The listed names in alphabetical order.
    std::vector<std::string> Sorted() const {
        std::vector<std::string> names = files;
        std::sort(names.begin(), names.end());
        return names;
    }

    static FileDialogView Of(HWND dialog) {
        FileDialogView view;
        const HWND box = GetDlgItem(dialog, cmb1);
        const int count = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            if (SendMessageA(box, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
                SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            view.types.emplace_back(text);
        }
        view.chosenType = static_cast<int>(SendMessageA(box, CB_GETCURSEL, 0, 0));
        const HWND list = FolderList(dialog);
        for (int i = 0, n = list ? ListView_GetItemCount(list) : 0; i < n; ++i) {
            char text[MAX_PATH] = {};
            ListView_GetItemText(list, i, 0, text, sizeof text);
            view.files.emplace_back(text);
        }
        return view;
    }

    // Whether the dialog shows folder with files listed in it. While it does not, it is
    // taken there as the reader takes it: the folder's path typed as the name, and OK.
    static bool Shows(HWND dialog, const std::string& folder) {
        char shown[MAX_PATH] = {};
        SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof shown, reinterpret_cast<LPARAM>(shown));
        if (lstrcmpiA(shown, folder.c_str()) == 0) {
            const HWND list = FolderList(dialog);
            return list && ListView_GetItemCount(list) > 0;
        }
        SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(folder.c_str()));
        SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(folder.c_str()));
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return false;
    }

    // The reader chooses the file type at index in the box: the dialog hears of it as of a
    // choice in the box's list (the selection changed, then the choice ended).
    static void ChooseType(HWND dialog, int index) {
        const HWND box = GetDlgItem(dialog, cmb1);
        SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, code), reinterpret_cast<LPARAM>(box));
    }

    // The list view of the dialog's folder view (inside the shell's view window).
    static HWND FolderList(HWND dialog) {
        HWND found = nullptr;
        EnumChildWindows(dialog, &FindList, reinterpret_cast<LPARAM>(&found));
        return found;
    }

private:
    static BOOL CALLBACK FindList(HWND window, LPARAM found) {
        char name[32] = {};
        if (!GetClassNameA(window, name, sizeof name) || lstrcmpA(name, WC_LISTVIEWA) != 0) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
};
