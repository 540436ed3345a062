// VoMainWnd's commands: menus, toolbar, accelerators and the selector boxes, the spinners,
// the focus cycle, the side panes' splitter notifications, and the routing of every other
// command to the bible panes' host.
#include "MainFrame.h"
#include "DataDirectories.h"
#include "DialogCommands.h"
#include "DockedWnd.h"
#include "FrameIds.h"
#include "MarkCommands.h"
#include "ShellRoutines.h"
#include "ViewOptions.h"

using namespace frame_id;

namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}

}  // namespace

// Handles the commands the frame owns itself, from menus, accelerators and toolbar buttons. Any id
// not listed here goes to OnMarkingCommand, whose switch ignores ids it does not know.
void VoMainWnd::OnFrameCommand(UINT id, UINT, HWND) {
    switch (id) {
    case kExit:
        OnClose();
        break;
    case kOptions:
        OnOptions();
        break;
    case kAbout:
        RunAboutCommand(hwnd_);
        break;
    case kBibleInfo:
        // Bible info is offered only while the host reports a non-negative bible index.
        if (host_->GetBibleIndex() >= 0) RunBibleInfoCommand(hwnd_, GetActiveBible());
        break;
    case kManual: {
        char path[MAX_PATH] = "";
        // The manual is the executable's path with its last three characters replaced by "pdf", so
        // app.exe becomes app.pdf in the same folder.
        const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        // A length of MAX_PATH means the name was cut off, and three characters or fewer leave
        // nothing to keep before the extension; in both cases the command does nothing.
        if (length <= 3 || length >= MAX_PATH) break;
        lstrcpyA(path + length - 3, "pdf");
        // A missing manual is passed over silently. EnableManualCommand greys the item at creation
        // for the same check.
        if (IsExistingFile(path)) OpenWithRegisteredProgram(hwnd_, path);
        break;
    }
    case kSearch:
        OnSearch();
        break;
    case kShowReferences:
        OnShowReferences();
        break;
    case kCloseLevel:
        OnCloseLevel();
        break;
    case kBack:
    case kForward:
        // Back and Forward share one path, with the boolean choosing the direction. The host is
        // asked first whether there is a step that way, so a button still shown as enabled does
        // nothing at the end of the history.
        if (host_->CanNavigate(id == kBack)) host_->Navigate(id == kBack);
        break;
    case kMarkSelection:
        OnMarkSelection();
        break;
    case kMultiPaneToggle:
    case kLexiconPaneToggle:
        TogglePane(id);
        break;
    case kCopy:
        // Copy is sent to the host's text window as WM_COPY; with no text window nothing happens.
        if (const HWND text = host_->GetTextWindow()) ry::Send(text, WM_COPY, 0, 0);
        break;
    case kNextFocus:
    case kPreviousFocus:
        MoveFocus(id == kNextFocus);
        break;
    case kBeep:
        ::MessageBeep(0xFFFFFFFF);
        break;
    default:
        OnMarkingCommand(id);
        break;
    }
}

// Returns true when the command was consumed. Because the host is asked first, the commentary pane
// only sees ids the host declined.
bool VoMainWnd::RouteCommand(WPARAM wParam, LPARAM lParam) {
    // The host knows the pane commands; the open commentary pane takes the rest (its titles
    // dialog among them).
    if (host_->HandleCommand(LOWORD(wParam))) return true;
    // With the commentary pane closed, or its window never made, the command is reported as
    // unhandled.
    if (!lexicon_.open || !lexWnd_.IsWindow()) return false;
    LRESULT result = 0;
    return lexWnd_.ProcessWindowMessage(lexWnd_.Handle(), WM_COMMAND, wParam, lParam, result);
}

// Translation items form one id range from kFirstTranslation, so an item's offset is the bible
// index: kFirstTranslation + 2 selects bible 2.
void VoMainWnd::OnTranslation(UINT id, UINT, HWND) {
    const int i = static_cast<int>(id - kFirstTranslation);
    if (i >= bibles_.GetCount()) return;
    // The bible is switched only when the index differs, but the radio mark is set again either
    // way.
    if (i != host_->GetBibleIndex()) host_->SetBible(i);
    RadioCheckTranslation(i);
}

void VoMainWnd::OnSelectorChosen(UINT id, UINT, HWND control) {
    // CB_GETCURSEL gives a negative value when no row is selected, and such a call is ignored.
    const LRESULT selection = ry::Send(control, CB_GETCURSEL, 0, 0);
    if (selection < 0) return;
    switch (id) {
    case kTranslationCombo: {
        // The translation box's rows need not follow the bibles' order (OnOptions refills it when
        // the order changes), so each row's item data holds the bible index.
        const int index = static_cast<int>(ry::Send(control, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0));
        if (index < 0 || index >= bibles_.GetCount()) return;
        host_->SetBible(index);
        RadioCheckTranslation(index);
        break;
    }
    case kBookCombo:
        // Book and chapter rows are used directly as indices, so those lists must hold the host's
        // entries in the host's order.
        host_->SetBook(static_cast<int>(selection));
        break;
    case kChapterCombo:
        host_->SetChapter(static_cast<int>(selection));
        break;
    case kHitsCombo:
        // Each hit row's item data is the verse reference stored there by OnSearch.
        host_->GoToVerse(static_cast<int>(ry::Send(control, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0)));
        break;
    }
}

void VoMainWnd::OnLibrary(UINT id, UINT, HWND) {
    // Offset 0 from kNoLibrary means no library, and offset k selects refLibs_ entry k - 1. That
    // is why k may equal the count.
    const int k = static_cast<int>(id - kNoLibrary);
    if (k > refLibs_.GetCount()) return;
    SetLibrary(k);
}

void VoMainWnd::SetLibrary(int k) {
    ComPtr<IBibleRefLib> library;
    if (k > 0) OpenRefLibFile(refLibs_.GetAt(k - 1).fileName, library.Put());
    // Relayout is asked for only when the old or the new library exists, so choosing no library
    // twice lays nothing out again.
    if (library.Get() != refLib_.Get() || !library) {
        const bool changed = static_cast<bool>(library) || static_cast<bool>(refLib_);
        refLib_ = library;
        if (changed) host_->Relayout();
    }
    // The radio mark and the references menu are rebuilt even when the library did not change.
    RadioCheckLibrary(k);
    RebuildReferencesMenu();
}

void VoMainWnd::OnReference(UINT id, UINT, HWND) {
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_DATA | MIIM_STATE;
    // Reference items carry their verse in the item data. A greyed item is ignored even when its
    // command arrives, for example through an accelerator.
    if (!::GetMenuItemInfoA(::GetMenu(hwnd_), id, FALSE, &item) || (item.fState & MFS_GRAYED)) return;
    host_->GoToVerse(static_cast<int>(item.dwItemData));
}

void VoMainWnd::OnSearch() {
    const int index = host_->GetBibleIndex();
    if (index < 0 || index >= bibles_.GetCount()) return;
    ComPtr<IBible> bible = ComPtr<IBible>::Attach(bibles_.GetAt(index).GetBible());
    if (!bible) return;
    VoSearchOutcome outcome;
    // The search dialog is owned by whatever window is active, such as a dialog already over the
    // frame, and falls back to the frame.
    const HWND owner = ::GetActiveWindow() ? ::GetActiveWindow() : hwnd_;
    // Anything but OK leaves the hits box as it was.
    if (RunSearchCommand(owner, bible.Get(), settings_.GetFont(), &outcome) != IDOK) return;
    if (outcome.chosenRef) host_->GoToVerse(outcome.chosenRef);
    const HWND hits = Selector(kHitsCombo);
    // The hits box is rebuilt from this search alone. A row that could not be added (negative
    // index) gets no reference.
    ry::Send(hits, CB_RESETCONTENT, 0, 0);
    for (const VoSearchOutcome::Hit& hit : outcome.hits) {
        const LRESULT item = ry::Send(hits, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(hit.text.c_str()));
        if (item >= 0) ry::Send(hits, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(hit.ref));
    }
    // chosenHit is checked against the hit count, so a value such as -1 leaves the box without a
    // selection.
    if (outcome.chosenHit >= 0 && outcome.chosenHit < static_cast<int>(outcome.hits.size()))
        ry::Send(hits, CB_SETCURSEL, static_cast<WPARAM>(outcome.chosenHit), 0);
}

void VoMainWnd::OnOptions() {
    // Each changed flag in the result triggers only its own refresh, while the fonts are sent
    // again on every accepted dialog.
    const VoViewOptionsResult result = RunViewOptions(hwnd_, settings_, bibles_, host_->GetBibleIndex());
    if (!result.accepted) return;
    if (result.activeSettingsChanged) CheckCommand(kShowReferences, kCommandInMenu, result.activeShowsReferences);
    if (result.showActiveChanged) multiWnd_.SetShowActiveBible(settings_.GetShowActiveBibleInMultiWindow());
    if (result.orderChanged) FillTranslationBox();
    host_->UpdateFont();
    const WPARAM font = reinterpret_cast<WPARAM>(settings_.GetFont());
    if (multiWnd_.IsWindow()) {
        // A new order or a change of the active translation's place makes new text.
        const bool rebuild = result.orderChanged || result.showActiveChanged;
        // When the text is rebuilt, redrawing is switched off (FALSE) because SetVerse replaces
        // the text; otherwise the pane repaints in the new font.
        ry::Send(multiWnd_.Handle(), WM_SETFONT, font, rebuild ? FALSE : TRUE);
        if (rebuild)
            multiWnd_.SetVerse(host_->GetBibleIndex(), host_->GetBook(), host_->GetChapter(), host_->GetVerse());
    }
    if (lexWnd_.IsWindow()) ry::Send(lexWnd_.Handle(), WM_SETFONT, font, TRUE);
}

void VoMainWnd::OnShowReferences() {
    // Showing references is a setting of each bible, kept in flag bit 1 of the active bible's
    // record. It is flipped, shown in the menu, saved, and the text is redrawn through UpdateFont.
    const int index = host_->GetBibleIndex();
    if (index < 0 || index >= bibles_.GetCount()) return;
    VoBibleInfo& record = bibles_.GetAt(index);
    record.SetFlagBit1(!record.TestFlagBit1());
    CheckCommand(kShowReferences, kCommandInMenu, record.TestFlagBit1());
    record.SaveSettings();
    host_->UpdateFont();
}

void VoMainWnd::OnCloseLevel() {
    // Closing goes up one level: from a chapter to its book, then from a book to the whole bible.
    // With neither chosen nothing happens.
    if (host_->GetChapter() >= 0) host_->SetChapter(-1);
    else if (host_->GetBook() >= 0) host_->SetBook(-1);
}

void VoMainWnd::OnMarkSelection() {
    // Only a verse selection is marked, and the mark is flipped from the selection's present
    // state.
    if (host_->GetSelectionKind() == kSelectionVerses) host_->MarkSelection(!host_->IsSelectionMarked());
    // A click flips the toolbar's check button whatever was marked (nothing is, without the
    // reference numbering): the button and the menu show the selection's state again.
    UpdateSelectionCommands();
}

void VoMainWnd::OnMarkingCommand(UINT id) {
    // One prompts object is made per command and lent to the marking routines for their messages
    // to the reader.
    VoMarkingPrompts prompts(hwnd_);
    switch (id) {
    case kShowMarks:
        // Flipping visibility refreshes the menu check and the selection commands as well.
        marks_.SetVisible(!marks_.IsVisible());
        CheckCommand(kShowMarks, kCommandInMenu, marks_.IsVisible());
        UpdateSelectionCommands();
        break;
    case kNextMarked:
    case kPreviousMarked:
        GoToMarkedVerse(*host_, bibles_, marks_, id == kNextMarked, prompts);
        break;
    case kImportMarks:
        ImportMarkings(marks_, prompts);
        break;
    case kExportMarks:
        ExportMarkings(marks_, prompts);
        break;
    case kClearMarks:
        ClearMarkings(marks_, prompts);
        break;
    }
}

void VoMainWnd::TogglePane(UINT id) {
    // A pane whose window could not be made has a grey command; it does nothing.
    const HWND pane = Item(id == kLexiconPaneToggle ? kLexiconPane : kMultiPane);
    // The id picks both the pane window and its saved open state.
    VoDockedPaneState& state = id == kLexiconPaneToggle ? lexicon_ : multi_;
    // What was typed in the commentary pane is saved before it goes; a failed save (told to
    // the reader) keeps it open with the text. The toolbar flipped its check button before
    // the command came: a refused toggle puts it back.
    if (!pane || (id == kLexiconPaneToggle && state.open && !lexWnd_.SaveBeforeClosing())) {
        CheckCommand(id, kCommandInToolbar | kCommandInMenu, state.open);
        return;
    }
    state.open = !state.open;
    CheckCommand(id, kCommandInToolbar | kCommandInMenu, state.open);
    if (id == kLexiconPaneToggle) host_->InvalidateIf(false);
    // A pane goes before the others take its room and comes only once they have made room:
    // shown at its old place it would lie over a neighbour, and the neighbour, moved from
    // there, would take the pane's pixels as its own (its copied bits count as painted).
    if (!state.open) ::ShowWindow(pane, SW_HIDE);
    Layout();
    if (state.open) ::ShowWindow(pane, SW_SHOWNA);
}

void VoMainWnd::MoveFocus(bool forward) {
    // The focus cycle is built in a fixed order: the translation, book, chapter and hits boxes,
    // then the text window, then the commentary pane's own windows. Missing or disabled windows
    // are left out, so the cycle skips them.
    HWND windows[32];
    int count = 0;
    for (UINT id : {kTranslationCombo, kBookCombo, kChapterCombo, kHitsCombo}) {
        const HWND combo = Selector(id);
        if (combo && ::IsWindowEnabled(combo)) windows[count++] = combo;
    }
    const HWND text = host_->GetTextWindow();
    if (text && ::IsWindowEnabled(text)) windows[count++] = text;
    if (lexWnd_.IsWindow() && ::IsWindowVisible(lexWnd_.Handle()))
        count += lexWnd_.GetFocusWindows(windows + count, static_cast<int>(sizeof windows / sizeof *windows) - count);

    const HWND focus = ::GetFocus();
    int current = -1;
    // An exact match is looked for first, and only then a window that contains the focus, such as
    // a combo's inner control. This way the exact match wins.
    for (int i = 0; i < count && current < 0; ++i)
        if (windows[i] == focus) current = i;
    for (int i = 0; i < count && current < 0; ++i)
        if (focus && ::IsChild(windows[i], focus)) current = i;
    const int next = NextFocusIndex(current, count, forward);
    // A negative index from NextFocusIndex leaves the focus where it is.
    if (next >= 0) ::SetFocus(windows[next]);
}

LRESULT VoMainWnd::OnSpin(NMHDR& header) {
    auto& change = reinterpret_cast<NMUPDOWN&>(header);
    const bool books = header.idFrom == kBookSpin;
    const HWND combo = Selector(books ? kBookCombo : kChapterCombo);
    const int count = static_cast<int>(ry::Send(combo, CB_GETCOUNT, 0, 0));
    // The new index comes from the host's current book or chapter, the spinner's delta and the
    // number of list entries.
    const int next = WrapSelectorIndex(books ? host_->GetBook() : host_->GetChapter(), change.iDelta, count);
    // Setting iDelta to 0 keeps the spinner's own position unchanged, so its range is never
    // reached, however often it is clicked.
    change.iDelta = 0;
    // A negative result means no move.
    if (next < 0) return 0;
    if (books) host_->SetBook(next);
    else host_->SetChapter(next);
    return 0;
}

LRESULT VoMainWnd::OnPaneNotify(NMHDR& header) {
    // The pane's window rectangle is mapped from screen coordinates to frame client coordinates,
    // the same space as the client width W.
    const bool fromLexicon = header.idFrom == kLexiconPane;
    const HWND multiPane = Item(kMultiPane), lexiconPane = Item(kLexiconPane);
    RECT client, pane, other;
    ::GetClientRect(hwnd_, &client);
    const int W = Width(client);
    // A zero-width client, as when the frame is minimised, answers 0 to both notifications.
    if (W <= 0 || !header.hwndFrom) return 0;
    ::GetWindowRect(header.hwndFrom, &pane);
    ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&pane), 2);

    if (header.code == kDockedAskMaxWidth) {
        // Beside the open translations pane, the commentary pane may grow into it until that pane
        // keeps minWidth. Widths of 200 and 300 with minWidth 100 allow 400.
        if (fromLexicon && multi_.open && multiPane) {
            ::GetWindowRect(multiPane, &other);
            return Width(pane) + Width(other) - multi_.minWidth;
        }
        if (!fromLexicon && lexicon_.open && lexiconPane) {
            ::GetWindowRect(lexiconPane, &other);
            // The translations pane and the commentary pane together may take half the client:
            // with W = 1000 and the commentary at 200, the limit is 300.
            return W / 2 - Width(other);
        }
        return W / 2;
    }
    if (header.code != kDockedWidthChanged) return 0;

    // The width is kept as a share of the client so panes scale on resize: 250 of 1000 gives 0.25.
    const double fraction = static_cast<double>(Width(pane)) / W;
    if (fromLexicon) {
        // When the commentary grows from 0.20 to 0.25, the translations pane's share drops by
        // 0.05, and its right edge is moved to the commentary's new left edge.
        const double change = fraction - lexicon_.fraction;
        lexicon_.fraction = fraction;
        if (multi_.open && multiPane) {
            // The translations pane gives or takes the difference; the bible panes stay.
            multi_.fraction -= change;
            ::GetWindowRect(multiPane, &other);
            ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&other), 2);
            ::MoveWindow(multiPane, other.left, other.top, pane.left - other.left, other.bottom - other.top, TRUE);
            // No Layout here, so the bible panes keep their places.
            return 0;
        }
    } else {
        multi_.fraction = fraction;
    }
    // In the other cases a full layout gives the new width its room.
    Layout();
    return 0;
}
