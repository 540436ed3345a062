// VoMainWnd: construction and destruction, the window class, the message map, the layout,
// the look-up request by WM_COPYDATA, the notices of the commentaries opened at start,
// closing and the end of the session with their saved settings, and the interfaces the
// panes and the colour markings call.
#include "MainFrame.h"
#include <utility>
#include "DockedWnd.h"
#include "FrameIds.h"
#include "KeptCopiesNotice.h"
#include "MessageText.h"
#include "OpenRequest.h"
#include "Registry.h"
#include "RyMessageMap.h"
#include "ScreenMetrics.h"
#include "WindowMarkCache.h"

using namespace frame_id;

namespace {

// The stored setting names of the frame.
constexpr char kPositionKey[] = "Position";
constexpr char kRefLibValue[] = "RefLib";
constexpr DWORD kRefLibCapacity = 64;
constexpr DWORD kLastBibleCapacity = 256;
constexpr char kReferenceFormatName[] = "VersiloReference";
constexpr UINT kIdsDefaultRefLib = 106;
constexpr int kMinTrackWidth = 400, kMinTrackHeight = 300;

// Builds a 24-by-24 list from one toolbar bitmap, with magenta pixels made transparent; a bitmap
// that fails to load still yields an empty list, and only a failed list creation returns null.
HIMAGELIST MakeImageList(UINT bitmapId) {
    HIMAGELIST list = ImageList_Create(24, 24, ILC_COLOR32 | ILC_MASK, 10, 4);
    if (!list) return nullptr;
    BitmapHandle bitmap(static_cast<HBITMAP>(::LoadImageA(GetResourceModule(), MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP,
                                                         0, 0, LR_CREATEDIBSECTION)));
    if (bitmap) ImageList_AddMasked(list, bitmap.Get(), RGB(255, 0, 255));
    return list;
}

// Stores a pane width fraction in the integer form the registry holds; StoredToFraction turns it
// back when the constructor reads it.
void WriteFraction(HKEY key, const char* name, double fraction) {
    WriteRegInt(key, name, FractionToStored(fraction));
}

}  // namespace

// frameFont_ and referenceReader_ are declared before lexWnd_, so both already exist when lexWnd_
// is built with them.
VoMainWnd::VoMainWnd(AVoBibleWindow* host)
    : hostHolder_(host),
      host_(host),
      frameFont_(CreateMenuFont()),
      multiWnd_(&bibles_),
      lexWnd_(this, frameFont_.Get(), &referenceReader_) {
    multi_.minWidth = kDockedMinWidth;
    lexicon_.minWidth = kDockedMinWidth;
    marks_.Load(this);
    referenceFormat_ = ::RegisterClipboardFormatA(kReferenceFormatName);
    images_.Reset(MakeImageList(kToolbarBitmap));
    hotImages_.Reset(MakeImageList(kToolbarHotBitmap));
    disabledImages_.Reset(MakeImageList(kToolbarDisabledBitmap));
    // Both panes start open; the stored flags read below override this only when the application
    // key opens.
    multi_.open = true;
    lexicon_.open = true;
    // Makes this frame the host's client; the destructor undoes it by passing null.
    host_->Initialize(this);
    multiWnd_.SetShowActiveBible(settings_.GetShowActiveBibleInMultiWindow());

    char refLibName[kRefLibCapacity];
    // The resource default stays as the library name when the key or its RefLib value is missing.
    LoadResString(refLibName, kIdsDefaultRefLib);
    RegKey key;
    if (OpenAppKey(key, HKEY_CURRENT_USER, nullptr, kAppKeyRead) == ERROR_SUCCESS) {
        ReadRegBool(key.Get(), "LexiconOpen", &lexicon_.open);
        ReadRegString(key.Get(), kRefLibValue, refLibName, kRefLibCapacity);
        ReadRegBool(key.Get(), "MultitransOpen", &multi_.open);
        // Each fraction is assigned only when its value reads; otherwise the pane keeps the
        // fraction it had.
        LONG width = FractionToStored(kDefaultPaneFraction);
        if (ReadRegInt(key.Get(), "MultitransWidth", &width)) multi_.fraction = StoredToFraction(width);
        width = FractionToStored(kDefaultPaneFraction);
        if (ReadRegInt(key.Get(), "LexiconWidth", &width)) lexicon_.fraction = StoredToFraction(width);
    }
    // Searches from the last library down and opens the first whose title matches without regard
    // to case, so with duplicate titles the last one listed wins; no match leaves refLib_ empty.
    for (int i = refLibs_.GetCount() - 1; i >= 0; --i) {
        if (lstrcmpiA(refLibs_.GetAt(i).title, refLibName) != 0) continue;
        OpenRefLibFile(refLibs_.GetAt(i).fileName, refLib_.Put());
        break;
    }
}

VoMainWnd::~VoMainWnd() {
    // The window goes first, so OnDestroy, with its SaveSettings, still runs while the host is
    // attached.
    Destroy();
    host_->Initialize(nullptr);
}

void VoMainWnd::GetWindowClass(ry::WindowClass& wc) {
    const HINSTANCE instance = GetResourceModule();
    wc.lpszClassName = "Ordhus VoBible";
    wc.hInstance = instance;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(kLargeIcon));
    // LR_SHARED: the icon is managed by the system and is not destroyed by the class.
    wc.hIconSm = static_cast<HICON>(::LoadImageA(instance, MAKEINTRESOURCEA(kSmallIcon), IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                                 LR_SHARED));
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = MAKEINTRESOURCEA(kMenu);
}

HWND VoMainWnd::CreateMain(const RECT* rect, const char* commandLine) {
    char title[kTextCapacity];
    RyCreateParams p;
    // With no rect, p keeps its own defaults for position and size.
    if (rect) {
        p.x = rect->left;
        p.y = rect->top;
        p.cx = rect->right - rect->left;
        p.cy = rect->bottom - rect->top;
    }
    p.title = LoadResString(title, kIdsProgramTitle);
    // A null command line becomes an empty string, so WM_CREATE always receives text to read as a
    // request.
    p.param = const_cast<char*>(commandLine ? commandLine : "");
    return Create(p);
}

void VoMainWnd::Destroy() {
    if (IsWindow()) ::DestroyWindow(hwnd_);
}

bool VoMainWnd::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using W = VoMainWnd;
    static const RyMessageEntry<W> map[] = {
        {WM_CREATE, RyOnCreate<&W::OnCreateFrame>},
        {WM_ERASEBKGND, RyMsg<&W::OnEraseBackground>},
        {WM_SIZE, RyOnSize<&W::OnSize>},
        {WM_ACTIVATE, RyMsg<&W::OnActivate>},
        {WM_CLOSE, RyOnVoid<&W::OnClose>},
        {WM_DESTROY, RyOnVoid<&W::OnDestroy>},
        {WM_GETMINMAXINFO, RyOnGetMinMaxInfo<&W::OnGetMinMaxInfo>},
        {WM_COPYDATA, RyMsg<&W::OnCopyData>},
        {WM_QUERYENDSESSION, RyMsg<&W::OnQueryEndSession>},
        {WM_ENDSESSION, RyMsg<&W::OnEndSession>},
        // Only the docked panes' own codes: the toolbar asks for the tip of its Copy button
        // (command 5000, the commentary pane's id too) with the command as the sender.
        RyNotify<W>(kMultiPane, kDockedWidthChanged, RyOnNotify<&W::OnPaneNotify>),
        RyNotify<W>(kMultiPane, kDockedAskMaxWidth, RyOnNotify<&W::OnPaneNotify>),
        RyNotify<W>(kLexiconPane, kDockedWidthChanged, RyOnNotify<&W::OnPaneNotify>),
        RyNotify<W>(kLexiconPane, kDockedAskMaxWidth, RyOnNotify<&W::OnPaneNotify>),
        RyCommand<W>(kOptions, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kAbout, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kNextFocus, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kPreviousFocus, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kExit, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kBeep, RyOnCommand<&W::OnFrameCommand>),
        RyCommandRange<W>(kFirstTranslation, kLastTranslation, RyOnCommand<&W::OnTranslation>),
        RyCommandRange<W>(kNoLibrary, kLastLibrary, RyOnCommand<&W::OnLibrary>),
        RyCommand<W>(kShowReferences, RyOnCommand<&W::OnFrameCommand>),
        RyCommandRange<W>(kFirstReference, kLastReference, RyOnCommand<&W::OnReference>),
        RyCommandCode<W>(kTranslationCombo, CBN_SELENDOK, RyOnCommand<&W::OnSelectorChosen>),
        RyCommandCode<W>(kBookCombo, CBN_SELENDOK, RyOnCommand<&W::OnSelectorChosen>),
        RyCommandCode<W>(kChapterCombo, CBN_SELENDOK, RyOnCommand<&W::OnSelectorChosen>),
        RyCommand<W>(kCloseLevel, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kBack, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kForward, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kSearch, RyOnCommand<&W::OnFrameCommand>),
        RyCommandCode<W>(kHitsCombo, CBN_SELENDOK, RyOnCommand<&W::OnSelectorChosen>),
        RyCommand<W>(kMultiPaneToggle, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kLexiconPaneToggle, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kMarkSelection, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kBibleInfo, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kCopy, RyOnCommand<&W::OnFrameCommand>),
        RyCommandRange<W>(kShowMarks, kClearMarks, RyOnCommand<&W::OnFrameCommand>),
        RyCommand<W>(kManual, RyOnCommand<&W::OnFrameCommand>),
        {WM_NOTIFY, RyOnNotify<&W::OnToolTip>, RyRowKind::Notify, 0, 0xFFFFFFFFu, TTN_GETDISPINFOA},
        RyNotify<W>(kBookSpin, UDN_DELTAPOS, RyOnNotify<&W::OnSpin>),
        RyNotify<W>(kChapterSpin, UDN_DELTAPOS, RyOnNotify<&W::OnSpin>),
        {WM_COMMAND, [](W& w, const RyMessage& m, LRESULT& r) {
             // WM_COMMAND always answers 0; whether the frame handled the command is what
             // RouteCommand returns to the dispatcher.
             r = 0;
             return w.RouteCommand(m.wParam, m.lParam);
         }},
        {WM_ENTERMENULOOP, RyMsg<&W::OnEnterMenuLoop>},
        {WM_EXITMENULOOP, RyMsg<&W::OnExitMenuLoop>},
        {WM_TIMER, RyOnTimer<&W::OnTimer>},
        {kShowStartNotices, RyOnVoid<&W::OnShowStartNotices>},
    };
    return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
}

int VoMainWnd::OnCreateFrame(const ry::CreateStruct& cs) {
    // Windows still sends WM_DESTROY to a window whose WM_CREATE failed.
    complete_ = OnCreate(cs) == 0;
    // -1 makes window creation fail; complete_ stays false, so the WM_DESTROY that still follows
    // saves nothing.
    return complete_ ? 0 : -1;
}

LRESULT VoMainWnd::OnEraseBackground(WPARAM wParam, LPARAM) {
    const HDC dc = reinterpret_cast<HDC>(wParam);
    // A flat or transparent toolbar lets the frame's background show through, so the toolbar's
    // rectangle, mapped from screen to client coordinates, is filled with the button-face colour.
    if (toolbar_ && (ry::GetLongPtr(toolbar_, GWL_STYLE) & (TBSTYLE_FLAT | TBSTYLE_TRANSPARENT))) {
        RECT rc;
        ::GetWindowRect(toolbar_, &rc);
        ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rc), 2);
        ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    // TRUE reports the background as erased; the rest of the client area is covered by the child
    // windows.
    return TRUE;
}

void VoMainWnd::OnSize(UINT type, int, int) {
    // The bars are resized before Layout, so PlanLayout reads their new heights.
    if (toolbar_) ry::Send(toolbar_, TB_AUTOSIZE, 0, 0);
    if (status_) ry::Send(status_, WM_SIZE, type, 0);
    // A minimized window has no client area to lay out.
    if (type == SIZE_MINIMIZED) return;
    Layout();
}

void VoMainWnd::Layout() {
    const VoFrameLayout layout = PlaceDockedPanes();
    host_->MoveWindow(&layout.host);
}

VoFrameLayout VoMainWnd::PlanLayout(bool multiThere, bool lexiconThere) {
    RECT client, bar;
    ::GetClientRect(hwnd_, &client);
    int toolbarHeight = 0, statusHeight = 0;
    // The area begins one pixel above the toolbar's bottom edge: a toolbar 31 pixels high gives a
    // top of 30.
    if (toolbar_ && ::GetWindowRect(toolbar_, &bar)) toolbarHeight = bar.bottom - bar.top - 1;
    if (status_ && ::GetWindowRect(status_, &bar)) statusHeight = bar.bottom - bar.top;
    // E.g. an 800 by 600 client with a 31-pixel toolbar and a 22-pixel status bar gives {0, 30,
    // 800, 578}.
    const RECT area = {0, toolbarHeight, client.right, client.bottom - statusHeight};

    // A pane that is not there takes no room, whatever its stored flag says.
    VoDockedPaneState multi = multi_, lexicon = lexicon_;
    multi.open = multi_.open && multiThere;
    lexicon.open = lexicon_.open && lexiconThere;
    const VoFrameLayout layout = ComputeFrameLayout(area, multi, lexicon);
    // Only the fractions are copied back from the working copies, so whatever ComputeFrameLayout
    // left in them is kept and later saved; the open flags are not, so a missing pane keeps its
    // stored flag.
    multi_.fraction = multi.fraction;
    lexicon_.fraction = lexicon.fraction;
    return layout;
}

VoFrameLayout VoMainWnd::PlaceDockedPanes() {
    const HWND multiPane = Item(kMultiPane), lexiconPane = Item(kLexiconPane);
    const VoFrameLayout layout = PlanLayout(multiPane != nullptr, lexiconPane != nullptr);
    // A pane that moves paints itself anew: what lay at its old place may be its neighbour's.
    for (const auto& [pane, rc] : {std::pair<HWND, RECT>{multiPane, layout.multi}, {lexiconPane, layout.lexicon}})
        if (pane)
            ::SetWindowPos(pane, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    return layout;
}

LRESULT VoMainWnd::OnActivate(WPARAM wParam, LPARAM) {
    // Focus goes to the text window only on activation and only when no child of the frame already
    // holds it, so coming back to the window keeps the control the reader was in.
    if (LOWORD(wParam) == WA_INACTIVE) return 0;
    const HWND focus = ::GetFocus();
    if (focus && ::IsChild(hwnd_, focus)) return 0;
    const HWND text = host_->GetTextWindow();
    if (text) ::SetFocus(text);
    return 0;
}

void VoMainWnd::OnGetMinMaxInfo(MINMAXINFO& info) {
    info.ptMinTrackSize.x = kMinTrackWidth;
    info.ptMinTrackSize.y = kMinTrackHeight;
}

LRESULT VoMainWnd::OnCopyData(WPARAM, LPARAM lParam) {
    char text[kOpenRequestCapacity];
    VoBiblePosition position;
    if (CopyOpenRequestText(reinterpret_cast<const COPYDATASTRUCT*>(lParam), text) &&
        ParseOpenRequest(text, &position))
        host_->GoToPosition(&position);
    // TRUE is answered whether or not the request copied and parsed; only a parsed request moves
    // the host.
    return TRUE;
}

bool VoMainWnd::ParseOpenRequest(const char* text, VoBiblePosition* out) {
    return ::ParseOpenRequest(bibles_, text, out);
}

// The commentary list opened its files before the window existed: copies holding notes
// those files do not are named now, under the window, whether the commentary pane shows or not.
void VoMainWnd::OnShowStartNotices() { ShowKeptCopiesNotices(hwnd_, lexWnd_.List()); }

// Notes are saved while the window still stands: a save that fails is told where the reader
// reads and answers it, and the program stays open with the notes as typed. (Once the window
// is being destroyed the quit message is posted, and a message box would end with it.)
void VoMainWnd::OnClose() {
    // A commentary pane that refuses to close cancels the close; without the pane the window
    // closes at once.
    if (lexWnd_.IsWindow() && !lexWnd_.QueryClose()) return;
    Destroy();
}

void VoMainWnd::OnDestroy() {
    ::KillTimer(hwnd_, kMenuHelpTimer);
    // A frame that was never wholly made shows no place of the reader's: the saved one stays.
    if (complete_) SaveSettings();
    complete_ = false;
    ::PostQuitMessage(0);
}

// With ending false the shutdown was cancelled and nothing is written; an incomplete frame has no
// place to save.
LRESULT VoMainWnd::OnEndSession(WPARAM ending, LPARAM lParam) {
    // Windows ends the process after this without destroying the window: what closing
    // writes is written now, the commentary pane's typed text and notes files first.
    if (!ending || !complete_) return 0;
    // The pane gets WM_ENDSESSION before the note files are saved below.
    if (lexWnd_.IsWindow()) ::SendMessageA(lexWnd_.Handle(), WM_ENDSESSION, ending, lParam);
    VoLexiconList& notes = lexWnd_.List();
    // Every note file with unsaved changes is saved; the results of the saves are not checked.
    for (int i = 0; i < notes.GetCount(); ++i)
        if (notes.GetAt(i).HasUnsavedChanges()) notes.GetAt(i).Save();
    marks_.Save();
    SaveSettings();
    return 0;
}

void VoMainWnd::SaveSettings() {
    // Writes to two keys: the Position subkey and the application key. A failing Position key
    // skips only the placement; a failing application key ends the save with nothing more written.
    RegKey key;
    if (CreateAppKey(key, HKEY_CURRENT_USER, kPositionKey, kAppKeyReadWrite) == ERROR_SUCCESS) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        if (::GetWindowPlacement(hwnd_, &placement)) {
            // rcNormalPosition is the restored rectangle, so a maximized or minimized window still
            // saves its normal place, with its state in ShowCmd.
            WriteRegInt(key.Get(), "Left", placement.rcNormalPosition.left);
            WriteRegInt(key.Get(), "Top", placement.rcNormalPosition.top);
            WriteRegInt(key.Get(), "Rigth", placement.rcNormalPosition.right);
            WriteRegInt(key.Get(), "Bottom", placement.rcNormalPosition.bottom);
            WriteRegInt(key.Get(), "ShowCmd", static_cast<LONG>(placement.showCmd));
        }
    }
    if (CreateAppKey(key, HKEY_CURRENT_USER, nullptr, kAppKeyReadWrite) != ERROR_SUCCESS) return;
    VoBiblePosition p;
    host_->GetPosition(&p);
    // A bible index outside the list saves an empty name.
    const bool known = p.bibleIndex >= 0 && p.bibleIndex < bibles_.GetCount();
    WriteRegString(key.Get(), "LastBible", known ? bibles_.GetAt(p.bibleIndex).GetShortName() : "");
    WriteRegInt(key.Get(), "LastBook", p.book);
    WriteRegInt(key.Get(), "LastChapter", p.chapter);
    WriteRegInt(key.Get(), "LastVerse", p.verse);
    WriteRegInt(key.Get(), "LastTop", p.topItem);
    WriteRegInt(key.Get(), "LastFocus", p.caretItem);
    WriteRegInt(key.Get(), "LastBeginSel", p.selectionBegin);
    WriteRegInt(key.Get(), "LastEndSel", p.selectionEnd);
    WriteRegBool(key.Get(), "LexiconOpen", lexicon_.open);
    WriteFraction(key.Get(), "LexiconWidth", lexicon_.fraction);
    char name[kRefLibCapacity] = "";
    // Both no library and a failed GetName write an empty name.
    if (refLib_ && FAILED(refLib_->GetName(name, sizeof name))) name[0] = '\0';
    WriteRegString(key.Get(), kRefLibValue, name);
    WriteRegBool(key.Get(), "MultitransOpen", multi_.open);
    WriteFraction(key.Get(), "MultitransWidth", multi_.fraction);
}

void VoMainWnd::OnActiveWindowChanged(unsigned flags) {
    // Before the window exists there is nothing to update: its creation fills everything.
    if (!IsWindow()) return;
    UpdateSelectionCommands();
    // A change of the selection alone updates only the selection commands; any other flag set also
    // refreshes the selectors with all the flags given.
    if (flags != kSelectionChanged) UpdateSelectors(flags);
    if (multiWnd_.IsWindow())
        multiWnd_.SetVerse(host_->GetBibleIndex(), host_->GetBook(), host_->GetChapter(), host_->GetVerse());
}

AVoLexicon* VoMainWnd::GetLexiconWindow() {
    // The bible panes look for commentary articles only while the pane is open.
    if (!lexicon_.open || !lexWnd_.IsWindow()) return nullptr;
    return &lexWnd_;
}

void VoMainWnd::SetStatusText(const char* text) {
    if (status_) ry::Send(status_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void VoMainWnd::EnableCommand(UINT id, unsigned where, bool enable) {
    // where selects the toolbar, the menu or both; each part is skipped when its window does not
    // exist.
    if ((where & kCommandInToolbar) && toolbar_) ry::Send(toolbar_, TB_ENABLEBUTTON, id, MAKELPARAM(enable, 0));
    if ((where & kCommandInMenu) && IsWindow())
        ::EnableMenuItem(::GetMenu(hwnd_), id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void VoMainWnd::CheckCommand(UINT id, unsigned where, bool check) {
    if ((where & kCommandInToolbar) && toolbar_) ry::Send(toolbar_, TB_CHECKBUTTON, id, MAKELPARAM(check, 0));
    if ((where & kCommandInMenu) && IsWindow())
        ::CheckMenuItem(::GetMenu(hwnd_), id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

IBible* VoMainWnd::GetActiveBible() {
    const int index = host_->GetBibleIndex();
    // An index outside the installed list answers null.
    if (index < 0 || index >= bibles_.GetCount()) return nullptr;
    // The record keeps its own reference: the pointer handed out is borrowed.
    ComPtr<IBible> bible = ComPtr<IBible>::Attach(bibles_.GetAt(index).GetBible());
    return bible.Get();
}

void VoMainWnd::OnMarksChanged() {
    // Every bible's mark cache is refreshed before the host is invalidated, so the repaint shows
    // the new markings.
    for (int i = 0; i < bibles_.GetCount(); ++i) RefreshMarkCache(bibles_.GetAt(i));
    host_->Invalidate();
    UpdateMarkFileCommands();
    UpdateSelectionCommands();
}

// Only visibility changed: the caches stay as they are, and the panes repaint and the mark file
// commands are updated.
void VoMainWnd::OnMarksVisibilityChanged() {
    host_->Invalidate();
    UpdateMarkFileCommands();
}
