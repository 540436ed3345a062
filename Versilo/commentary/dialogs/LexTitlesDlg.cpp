// VoLexTitlesDlg: the rows of the commentary list and the buttons that change it.
#include "LexTitlesDlg.h"
#include <commctrl.h>
#include <cstring>
#include "BibleInfoList.h"
#include "CommentaryDialogIds.h"
#include "KeptCopiesNotice.h"
#include "LexCreateDlg.h"
#include "LexiconList.h"
#include "MessageText.h"
#include "NotesFileDialog.h"
#include "RyMessageMap.h"
#include "ShellRoutines.h"

namespace {
constexpr COLORREF kTransparent = RGB(255, 0, 255);
}

// current is written through: the dialog reads it to keep the current commentary from removal and
// lowers it when an earlier record is removed, so the caller reads the new index after DoModal.
VoLexTitlesDlg::VoLexTitlesDlg(VoLexiconList& list, int* current, VoBibleInfoList& bibles, int activeBible)
    : RyDialog(kIddLexTitles), list_(list), current_(current), bibles_(bibles), activeBible_(activeBible) {}

bool VoLexTitlesDlg::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Self = VoLexTitlesDlg;
    static const RyMessageEntry<Self> map[] = {
        {WM_INITDIALOG, RyOnInitDialog<&Self::OnInitDialog>},
        RyCommand<Self>(kIdcOpenTitle, RyOnCommand<&Self::OnOpen>),
        RyCommand<Self>(kIdcNewTitle, RyOnCommand<&Self::OnNew>),
        RyCommand<Self>(kIdcRemoveTitle, RyOnCommand<&Self::OnRemove>),
        RyCommand<Self>(IDOK, RyOnCommand<&Self::OnClose>),
        RyCommand<Self>(IDCANCEL, RyOnCommand<&Self::OnCancel>),
        RyNotify<Self>(kIdcTitlesList, LVN_ITEMCHANGED, RyOnNotify<&Self::OnItemChanged>),
    };
    return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
}

HWND VoLexTitlesDlg::List() const { return Item(kIdcTitlesList); }

bool VoLexTitlesDlg::OnInitDialog(HWND, LPARAM) {
    // Sixteen-pixel masked images, room for three and growing by three. InsertRow uses image 1 for
    // a packaged lexicon and image 0 for any other commentary.
    images_.Reset(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 3));
    if (images_) {
        // The image list keeps its own copy of the bitmap, so the strip is needed only while
        // ImageList_AddMasked runs; pixels of kTransparent become transparent.
        BitmapHandle strip(static_cast<HBITMAP>(
            LoadImageA(GetResourceModule(), MAKEINTRESOURCEA(kIdbLexiconImages), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        if (strip) ImageList_AddMasked(images_.Get(), strip.Get(), kTransparent);
    }
    const HWND list = List();
    // Each row's checkbox shows its record's Active state; OnClose reads the boxes back and
    // applies them.
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    ListView_SetImageList(list, images_.Get(), LVSIL_SMALL);
    RECT client = {};
    GetClientRect(list, &client);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // One column as wide as the list's client area, so the names use the whole width.
    column.cx = client.right;
    column.pszText = const_cast<char*>("Navn");
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    // Rows start in record order, so row r holds record index r until a removal renumbers them.
    for (int i = 0; i < list_.GetCount(); ++i) InsertRow(i);
    UpdateRemoveButton();
    return true;
}

// Appends a row for record index. The row keeps the index in lParam, because rows and records are
// matched through it and not through position. Answers false when the list view refuses the row,
// and then no check state is set.
bool VoLexTitlesDlg::InsertRow(int index) {
    const VoLexiconItem& item = list_.GetAt(index);
    LVITEMA row = {};
    row.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    row.iItem = ListView_GetItemCount(List());
    row.pszText = const_cast<char*>(item.GetName());
    row.lParam = index;
    row.iImage = VoLexiconList::IsPackagedLexicon(item.GetPath()) ? 1 : 0;
    const int at = static_cast<int>(SendMessageA(List(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
    if (at < 0) return false;
    // The check state can only be set on a row that exists, so it follows the insert.
    ListView_SetCheckState(List(), at, item.Active() ? TRUE : FALSE);
    return true;
}

// First selected row, or -1 when none is selected.
int VoLexTitlesDlg::SelectedRow() const { return ListView_GetNextItem(List(), -1, LVNI_SELECTED); }

// The record index kept in the row's lParam, or -1 when the row cannot be read, as for row -1.
LPARAM VoLexTitlesDlg::RowIndex(int row) const {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    return SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : -1;
}

void VoLexTitlesDlg::UpdateRemoveButton() {
    const int row = SelectedRow();
    const int index = row >= 0 ? static_cast<int>(RowIndex(row)) : -1;
    // Removal needs a selected row with a valid record that is neither the current commentary nor
    // in the default folder. Example: *current_ is 2 and the selected row holds 2, so the button
    // is disabled.
    const bool removable = list_.IsValidIndex(index) && index != *current_ && !list_.IsInDefaultFolder(list_.GetAt(index));
    EnableWindow(Item(kIdcRemoveTitle), removable ? TRUE : FALSE);
}

// Any item change, selection or checkbox, recomputes the Remove button.
LRESULT VoLexTitlesDlg::OnItemChanged(NMHDR&) {
    UpdateRemoveButton();
    return 0;
}

void VoLexTitlesDlg::ShowMessage(UINT id, const char* argument) {
    char text[kTextCapacity];
    VoMessageBox(Handle(), FormatResString(text, id, argument), MB_OK | MB_ICONINFORMATION);
}

// Refuses a path the list already holds. Otherwise the file is added and a row appended. When the
// row cannot be made, the new record is removed again so that rows and records stay matched. A
// name that is too long is reported with its file-name part, and any other failure with failureId.
void VoLexTitlesDlg::AddCommentary(const char* path, UINT failureId) {
    if (!list_.IsNotListed(path)) {
        ShowMessage(kIdsAlreadyRegistered);
        return;
    }
    UINT reason = 0;
    const int index = list_.AddFile(path, &reason);
    if (index < 0) {
        if (reason == kIdsFileNameTooLong) ShowMessage(reason, GetFileNamePart(path));
        else ShowMessage(failureId);
    } else if (!InsertRow(index)) {
        list_.RemoveAt(index);
        ShowMessage(failureId);
    }
    // Added or not, the reader learns where the file's unsaved notes were kept.
    ShowKeptCopiesNotices(Handle(), list_);
}

// Passing the list lets the file dialog's hook refuse a listed name while the dialog is still
// open; AddCommentary checks the name again.
void VoLexTitlesDlg::OnOpen(UINT, UINT, HWND) {
    NotesFileRequest request;
    request.owner = Handle();
    request.titleId = kIdsNotesFileTitle;
    request.list = &list_;
    char path[MAX_PATH];
    if (ChooseNotesFile(request, path)) AddCommentary(path, kIdsCannotAddCommentary);
}

void VoLexTitlesDlg::OnNew(UINT, UINT, HWND) {
    VoLexCreateDlg create(list_, bibles_, activeBible_);
    // The failure message here says the file was created but not added to the list.
    if (create.DoModal(Handle()) == IDOK) AddCommentary(create.GetPath(), kIdsCreatedNotAdded);
}

void VoLexTitlesDlg::OnRemove(UINT, UINT, HWND) {
    const int row = SelectedRow();
    const int index = row >= 0 ? static_cast<int>(RowIndex(row)) : -1;
    // The button's own conditions, also for a command that reaches a disabled button.
    if (!list_.IsValidIndex(index) || index == *current_ || list_.IsInDefaultFolder(list_.GetAt(index))) return;
    // The row goes first while row still points at it; RemoveAt then shifts every later record
    // down by one.
    ListView_DeleteItem(List(), row);
    list_.RemoveAt(index);
    // Example: current 3 and record 1 removed, so current becomes 2. Removing record 5 leaves it
    // at 3.
    if (index < *current_) --*current_;
    // Every row whose lParam is above the removed index is lowered by one, so it still names the
    // same record. Example: after removing 2, rows holding 0,1,3,4 come to hold 0,1,2,3.
    for (int r = 0, n = ListView_GetItemCount(List()); r < n; ++r) {
        const LPARAM at = RowIndex(r);
        if (at > index) {
            LVITEMA item = {};
            item.mask = LVIF_PARAM;
            item.iItem = r;
            item.lParam = at - 1;
            SendMessageA(List(), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    UpdateRemoveButton();
}

// Applies each row's checkbox to its record. Rows without a valid record are skipped.
void VoLexTitlesDlg::OnClose(UINT, UINT, HWND) {
    bool failed = false;
    for (int r = 0, n = ListView_GetItemCount(List()); r < n; ++r) {
        const int index = static_cast<int>(RowIndex(r));
        if (!list_.IsValidIndex(index)) continue;
        VoLexiconItem& item = list_.GetAt(index);
        const bool on = ListView_GetCheckState(List(), r) != FALSE;
        UINT reason = 0;
        if (!list_.SetActive(item, on, &reason)) {
            // Switching on failed (the file does not open), or switching off could not save
            // the changes (the commentary stays open): the box shows what the commentary is now.
            failed = true;
            if (reason == kIdsCannotSave)
                VoMessageBox(Handle(), item.SaveFailureText().c_str(), MB_OK | MB_ICONINFORMATION);
            else
                ShowMessage(reason, item.GetName());
            // The box is reset to whether the commentary is now open, so the reader sees its real
            // state.
            ListView_SetCheckState(List(), r, item.IsOpen() ? TRUE : FALSE);
        }
        // Opened or not, the reader learns where the file's unsaved notes were kept.
        ShowKeptCopiesNotices(Handle(), list_);
    }
    // The dialog ends only when every SetActive succeeded. Otherwise it stays open with the
    // corrected boxes, and another OK tries again.
    if (!failed) EndDialog(IDOK);
}

// Cancel applies no checkboxes. Records added or removed during the dialog stay added or removed.
void VoLexTitlesDlg::OnCancel(UINT, UINT, HWND) { EndDialog(IDCANCEL); }
