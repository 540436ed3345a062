// RyVirtualCombo: the edit field, the button, the drop-down list's opening and closing,
// the search for the typed text and the keys.
//
// SetCurSel: while the list is open, an index from -1 to count-1 becomes the row to put
// back and the list closes as cancelled; while it is closed, an index from -1 to count-1
// becomes current and the edit shows its text. Other indices change nothing.
#include "VirtualCombo.h"
#include <algorithm>
#include <cstring>

namespace {

// The name GetWindowClass registers the combo's window class under.
const char kComboClass[] = "RyVirtualCombo";
// ButtonRect shrinks the client area by this much on every side.
constexpr int kFrame = 1;       // the frame around the control
// OnSize places the edit this many pixels in from the top, left and bottom, and this far from the
// button.
constexpr int kEditInset = 3;   // the frame and 2 pixels of margin around the edit
// FindEditText gives the provider at most 255 characters of the edit's text.
constexpr int kMaxSearchText = 256;

// The visual-styles functions, present only when the system has them.
using OpenThemeDataFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HANDLE);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
// The part and state handed to DrawThemeBackground for the drop button and for its look when the
// list is empty.
constexpr int kThemeDropButton = 1;
constexpr int kThemeDisabled = 4;

}  // namespace

// When UxTheme does not load, themeLibrary_ stays empty, theme_ is never opened and OnPaint falls
// back to DrawFrameControl.
RyVirtualCombo::RyVirtualCombo() : themeLibrary_(LoadLibraryA("UxTheme.dll")), edit_(*this), list_(*this) {}

// The list is a child of the desktop, so the combo's parent does not destroy it; this covers a
// combo that is never sent WM_DESTROY.
RyVirtualCombo::~RyVirtualCombo() {
    if (list_.IsWindow()) DestroyWindow(list_.Handle());
}

void RyVirtualCombo::GetWindowClass(ry::WindowClass& wc) {
    wc.lpszClassName = kComboClass;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
}

// A double click goes to the press handler, so a quick second click on the button toggles the list
// again. EN_CHANGE and EN_KILLFOCUS come from the edit child under its control id.
bool RyVirtualCombo::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static const RyMessageEntry<RyVirtualCombo> map[] = {
        {WM_CREATE, RyOnCreate<&RyVirtualCombo::OnCreate>},
        {WM_DESTROY, RyOnVoid<&RyVirtualCombo::OnDestroy>},
        {WM_SIZE, RyOnSize<&RyVirtualCombo::OnSize>},
        {WM_PAINT, RyOnVoid<&RyVirtualCombo::OnPaint>},
        {WM_SETFOCUS, RyOnFocus<&RyVirtualCombo::OnSetFocus>},
        {WM_SETFONT, RyOnSetFont<&RyVirtualCombo::OnSetFont>},
        {WM_GETFONT, RyMsg<&RyVirtualCombo::OnGetFont>},
        {WM_LBUTTONDOWN, RyOnMouse<&RyVirtualCombo::OnLButtonDown>},
        {WM_LBUTTONDBLCLK, RyOnMouse<&RyVirtualCombo::OnLButtonDown>},
        {WM_MOUSEMOVE, RyOnMouse<&RyVirtualCombo::OnMouseMove>},
        {WM_MOUSELEAVE, RyMsg<&RyVirtualCombo::OnMouseLeave>},
        {WM_KEYDOWN, RyOnKey<&RyVirtualCombo::OnKeyDown>},
        {WM_CHAR, RyOnKey<&RyVirtualCombo::OnChar>},
        {CB_GETEDITSEL, RyMsg<&RyVirtualCombo::OnGetEditSel>},
        {CB_SETEDITSEL, RyMsg<&RyVirtualCombo::OnSetEditSel>},
        {CB_LIMITTEXT, RyMsg<&RyVirtualCombo::OnLimitText>},
        RyCommandCode<RyVirtualCombo>(RyComboEdit::kControlId, EN_CHANGE, RyOnCommand<&RyVirtualCombo::OnEditChange>),
        RyCommandCode<RyVirtualCombo>(RyComboEdit::kControlId, EN_KILLFOCUS,
                                      RyOnCommand<&RyVirtualCombo::OnEditKillFocus>),
    };
    return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
}

int RyVirtualCombo::OnCreate(const ry::CreateStruct&) {
    if (themeLibrary_) {
        auto open = GetProc<OpenThemeDataFn>(themeLibrary_.Get(), "OpenThemeData");
        if (open) theme_ = open(hwnd_, L"COMBOBOX");
    }
    // The edit fills the area left of the button; its real size is set in OnSize.
    HWND edit = ry::MakeWindow(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_WANTRETURN, 0, 0, 0, 0,
                               hwnd_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(RyComboEdit::kControlId)),
                               GetModuleHandleA(nullptr), nullptr);
    // Returning -1 from WM_CREATE makes the combo's creation fail.
    if (!edit || !edit_.Attach(edit)) return -1;
    // The list's window is made at the first drop-down: a desktop child costs Wine a window
    // of the display of its own, and most combos never drop down before the first paint.
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Both edit and list start with the default GUI font until WM_SETFONT replaces it.
    edit_.Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    list_.SetFont(font);
    return 0;
}

// The list is a child of the desktop: it goes with the combo, not with the combo's parent.
void RyVirtualCombo::OnDestroy() {
    if (list_.IsWindow()) DestroyWindow(list_.Handle());
    // CloseThemeData is looked up each time, as OpenThemeData was, because UxTheme is loaded at
    // run time.
    if (theme_ && themeLibrary_) {
        auto close = GetProc<CloseThemeDataFn>(themeLibrary_.Get(), "CloseThemeData");
        if (close) close(theme_);
    }
    theme_ = nullptr;
}

// The button is the right-hand strip of the inner area, as wide as a vertical scroll bar. For a
// 200 by 24 client and a 17-pixel scroll bar, the inner rectangle is (1,1,199,23) and the button
// spans 182 to 199. A control narrower than the bar gets a button filling the whole inner width.
RECT RyVirtualCombo::ButtonRect() const {
    RECT rc = {};
    if (IsWindow()) GetClientRect(hwnd_, &rc);
    InflateRect(&rc, -kFrame, -kFrame);
    rc.left = std::max(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL));
    return rc;
}

void RyVirtualCombo::OnSize(UINT, int cx, int cy) {
    // For cx = 200, cy = 24 and a 17-pixel bar: right = 180, and the edit sits at (3,3), 177 by
    // 18.
    const int right = cx - GetSystemMetrics(SM_CXVSCROLL) - kEditInset;
    MoveWindow(edit_.Handle(), kEditInset, kEditInset, std::max(right - kEditInset, 0),
               std::max(cy - 2 * kEditInset, 0), TRUE);
}

void RyVirtualCombo::OnPaint() {
    PaintDc paint(hwnd_);
    if (!paint.Get()) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    const RECT button = ButtonRect();
    const bool empty = list_.Count() == 0;
    // theme_ is only opened when themeLibrary_ loaded, so the library is there whenever theme_ is
    // set.
    auto draw = theme_ ? GetProc<DrawThemeBackgroundFn>(themeLibrary_.Get(), "DrawThemeBackground") : nullptr;
    if (draw) {
        draw(theme_, paint.Get(), 0, 1, &client, nullptr);
        // buttonState_ goes to the theme as the state directly; an empty list always draws the
        // disabled state.
        draw(theme_, paint.Get(), kThemeDropButton, empty ? kThemeDisabled : buttonState_, &button, nullptr);
        return;
    }
    // Without themes the hot state has no look of its own; only pressed and empty change the
    // arrow.
    RECT rc = button;
    UINT state = DFCS_SCROLLDOWN;
    if (empty) state |= DFCS_INACTIVE;
    else if (buttonState_ == kButtonPressed) state |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(paint.Get(), &rc, DFC_SCROLL, state);
}

void RyVirtualCombo::OnSetFont(HFONT font, bool redraw) {
    edit_.Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
    list_.SetFont(font);
}

void RyVirtualCombo::SetButtonState(int state) {
    // Only the button's rectangle is repainted, and only on a real change.
    if (buttonState_ == state) return;
    buttonState_ = state;
    InvalidateRect(ButtonRect());
}

void RyVirtualCombo::OnMouseMove(UINT, POINT point) {
    // While TrackButton holds the button pressed, moves must not reset its look.
    if (buttonState_ == kButtonPressed) return;
    const RECT button = ButtonRect();
    if (PtInRect(&button, point)) {
        // WM_MOUSELEAVE is asked for when the pointer first enters the button, so the hot look is
        // cleared once the pointer leaves the combo.
        if (buttonState_ != kButtonHot) {
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd_, 0};
            TrackMouseEvent(&track);
        }
        SetButtonState(kButtonHot);
    } else {
        SetButtonState(kButtonNormal);
    }
}

LRESULT RyVirtualCombo::OnMouseLeave(WPARAM, LPARAM) {
    if (buttonState_ == kButtonHot) SetButtonState(kButtonNormal);
    return 0;
}

void RyVirtualCombo::OnLButtonDown(UINT, POINT point) {
    // Any press gives the edit the focus; only a press on the button opens or closes the list.
    if (GetFocus() != edit_.Handle()) ::SetFocus(edit_.Handle());
    const RECT button = ButtonRect();
    if (!PtInRect(&button, point)) return;
    if (IsDroppedDown()) {
        // A click on the button of an open list accepts the current row.
        CloseList(true);
        return;
    }
    // Opened without capture: TrackButton follows the mouse while the button stays down.
    OpenList(false);
    if (IsDroppedDown()) TrackButton();
}

// The button held down after opening: the pressed look follows the pointer; moving into
// the list hands the mouse to the list, whose own loop then picks the row.
void RyVirtualCombo::TrackButton() {
    KeepAlive alive(*this);
    SetButtonState(kButtonPressed);
    SetCapture(hwnd_);
    const RECT button = ButtonRect();
    // The loop ends when the combo is gone, the list closes, or another window takes the capture.
    while (IsWindow() && IsDroppedDown() && GetCapture() == hwnd_) {
        MSG msg;
        // WM_QUIT is posted again so the program's own loop still sees it.
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd_) {
            POINT point = RyPointFrom(msg.lParam);
            SetButtonState(PtInRect(&button, point) ? kButtonPressed : kButtonNormal);
            POINT screen = point;
            ClientToScreen(hwnd_, &screen);
            // The button test uses combo client coordinates; the list test needs screen
            // coordinates.
            if (WindowFromPoint(screen) == list_.Handle()) {
                ScreenToClient(list_.Handle(), &screen);
                SetButtonState(kButtonNormal);
                // The list's press handling runs its drag loop and closes the list.
                list_.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
                break;
            }
            continue;
        }
        // Releasing the button leaves the list open and gives it the mouse. The next press then
        // picks a row, or cancels through PressOutside. The release message itself is consumed.
        if (msg.message == WM_LBUTTONUP) {
            SetCapture(list_.Handle());
            break;
        }
        // Other mouse buttons are dropped while tracking.
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONUP ||
            msg.message == WM_RBUTTONDBLCLK)
            continue;
        TranslateMessage(&msg);
        ry::DispatchMsg(&msg);
    }
    // The button looks normal again however the loop ended.
    SetButtonState(kButtonNormal);
}

// Before the first drop-down the list has no window, so it counts as closed.
bool RyVirtualCombo::IsDroppedDown() const { return list_.IsWindow() && IsWindowVisible(list_.Handle()); }

void RyVirtualCombo::SetProvider(IVirtualListItemProvider* provider, int count) {
    list_.SetProvider(provider, count);
    // The text is set programmatically, so clearing it does not try to open the list.
    if (count <= 0) SetEditText("", true);
    // A repaint shows the disabled button of an empty list.
    Invalidate();
}

void RyVirtualCombo::SetItemCount(int count) {
    const bool wasEmpty = list_.Count() == 0;
    list_.SetCount(count);
    // Only the button's disabled look depends on the count, so a repaint is needed only when
    // emptiness changes.
    if (wasEmpty != (list_.Count() == 0)) Invalidate();
}

int RyVirtualCombo::SetCurSel(int index) {
    if (index < -1 || index >= list_.Count()) return -1;
    if (IsDroppedDown()) {
        savedIndex_ = index;
        CloseList(false);
    } else {
        list_.SetCurrent(index);
        ShowCurrentText();
    }
    // The result is the index when the list's current row ended at it.
    return list_.Current() == index ? index : -1;
}

int RyVirtualCombo::GetText(char* buffer, int size) const {
    // A null buffer or a size of 0 or less reads nothing and returns 0.
    if (!buffer || size <= 0) return 0;
    return GetWindowTextA(edit_.Handle(), buffer, size);
}

int RyVirtualCombo::GetTextLength() const { return GetWindowTextLengthA(edit_.Handle()); }

// The notification is sent, so the parent's handler runs, and can read exact_, before Notify
// returns.
void RyVirtualCombo::Notify(UINT code) {
    HWND parent = GetParent(hwnd_);
    if (parent)
        ry::Send(parent, WM_COMMAND, MAKEWPARAM(ControlId(), code), reinterpret_cast<LPARAM>(hwnd_));
}

// With no rows or no provider, the row is 0 when rows exist (else -1) and is never exact. A failed
// FindItem gives row 0, not exact. An index past the end is clamped to the last row and loses its
// exact mark. For 10 rows and FindItem giving 12 exact, the row is 9 and the result false.
bool RyVirtualCombo::FindEditText(int* row) const {
    const int count = list_.Count();
    if (count <= 0 || !list_.Provider()) {
        *row = count > 0 ? 0 : -1;
        return false;
    }
    char text[kMaxSearchText] = {};
    GetText(text, sizeof text);
    int index = 0;
    BYTE exact = 0;
    if (FAILED(list_.Provider()->FindItem(text, &index, &exact))) {
        index = 0;
        exact = 0;
    }
    if (index >= count) {
        index = count - 1;
        exact = 0;
    }
    *row = std::max(index, 0);
    return exact != 0;
}

void RyVirtualCombo::SearchEditText() {
    int row = -1;
    exact_ = FindEditText(&row);
    // The provider's row for the text becomes the list's current row.
    list_.SetCurrent(row);
}

// Does nothing while open or empty; the list's window is made at the first opening.
void RyVirtualCombo::OpenList(bool withCapture) {
    if (IsDroppedDown() || list_.Count() == 0) return;
    if (!list_.IsWindow() && !list_.CreateList()) return;
    RECT rc;
    GetWindowRect(hwnd_, &rc);
    // The list goes topmost right under the combo's window, as wide as it, and tall enough for up
    // to kMaxVisibleRows rows. SWP_NOACTIVATE and SW_SHOWNA keep the focus in the edit.
    SetWindowPos(list_.Handle(), HWND_TOPMOST, rc.left, rc.bottom, rc.right - rc.left, list_.WindowHeightFor(),
                 SWP_NOACTIVATE);
    // rows_ must match the new size before the search scrolls the current row into view.
    list_.Relayout();
    ShowWindow(list_.Handle(), SW_SHOWNA);
    SearchEditText();
    // The row found for the typed text is what a cancel puts back.
    savedIndex_ = list_.Current();
    Notify(CBN_DROPDOWN);
    // Opened by keys or typing, the list takes the mouse directly; a button press leaves that to
    // TrackButton.
    if (withCapture && IsDroppedDown()) {
        SetCapture(list_.Handle());
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    }
}

void RyVirtualCombo::CloseList(bool accepted) {
    if (!IsDroppedDown()) return;
    KeepAlive alive(*this);
    // The list is hidden first so IsDroppedDown is false during the notifications. ShowCurrentText
    // therefore does not search the open list, and it reports CBN_EDITCHANGE before the end
    // notification.
    ShowWindow(list_.Handle(), SW_HIDE);
    if (!accepted) list_.SetCurrent(savedIndex_);
    ShowCurrentText();
    Notify(accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
    Notify(CBN_CLOSEUP);
    // Capture is released only when the list still holds it.
    if (GetCapture() == list_.Handle()) ReleaseCapture();
}

void RyVirtualCombo::ShowCurrentText() {
    char text[RyVirtualComboList::kTextBufferSize];
    // For current -1, GetRowText gives an empty string, so the edit is cleared.
    list_.GetRowText(list_.Current(), text);
    SetEditText(text, true);
}

void RyVirtualCombo::SetEditText(const char* text, bool programmatic) {
    // SetWindowTextA sends EN_CHANGE at once; the flag makes OnEditChange skip it, so the change
    // is reported once with its programmatic mark.
    settingText_ = true;
    SetWindowTextA(edit_.Handle(), text ? text : "");
    settingText_ = false;
    EditTextChanged(programmatic);
}

// A change the user made in the edit (typing, pasting); the combo's own changes are
// reported by SetEditText.
void RyVirtualCombo::OnEditChange(UINT, UINT, HWND) {
    if (settingText_) return;
    EditTextChanged(false);
}

// An open list moves to the text's row, a closed one opens unless the combo set the text
// itself. The exact-match flag follows the text either way: the parent reads it on the
// notification, also for a row chosen with SetCurSel or put back by a cancel.
void RyVirtualCombo::EditTextChanged(bool programmatic) {
    // After a user change with the list closed, OpenList itself searches; when it does not open
    // (no rows), exact_ is computed just below.
    if (IsDroppedDown()) SearchEditText();
    else if (!programmatic) OpenList(true);
    if (!IsDroppedDown()) {
        int row = -1;
        exact_ = FindEditText(&row);
    }
    Notify(CBN_EDITCHANGE);
}

void RyVirtualCombo::OnEditKillFocus(UINT, UINT, HWND) {
    // Leaving the edit cancels an open list, putting back the saved row.
    if (IsDroppedDown()) CloseList(false);
}

void RyVirtualCombo::OnKeyDown(UINT key, UINT, UINT) {
    HWND parent = GetParent(hwnd_);
    if (key == VK_TAB) {
        // WM_NEXTDLGCTL with wParam 1 moves to the previous control, used with Shift held.
        if (parent) ry::Send(parent, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) < 0) ? 1 : 0, 0);
        return;
    }
    if (key == VK_F4) {
        // F4 on an open list accepts the current row.
        if (IsDroppedDown()) CloseList(true);
        else OpenList(true);
        return;
    }
    if (!IsDroppedDown()) {
        // A closed list opens only for Up and Down; that key only opens it and shows the found
        // row's text, it does not move.
        if (key != VK_UP && key != VK_DOWN) return;
        OpenList(true);
        if (!IsDroppedDown()) return;  // an empty list does not open
    } else if (!list_.HandleKey(key)) {
        return;
    }
    // The row's text goes into the edit; with the list open, that text is then searched again, and
    // current moves to the provider's row for it.
    ShowCurrentText();
}

void RyVirtualCombo::OnChar(UINT key, UINT, UINT) {
    HWND parent = GetParent(hwnd_);
    if (key == VK_RETURN) {
        if (IsDroppedDown()) {
            CloseList(true);
        } else if (parent) {
            // DM_GETDEFID returns DC_HASDEFID in the high word when a default button exists, and
            // its id in the low word.
            const LRESULT def = ry::Send(parent, DM_GETDEFID, 0, 0);
            if (HIWORD(def) == DC_HASDEFID) {
                const UINT id = LOWORD(def);
                ry::Send(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(parent, static_cast<int>(id))));
            }
        }
        return;
    }
    if (key == VK_ESCAPE) {
        if (IsDroppedDown()) {
            CloseList(false);
        } else if (parent) {
            HWND cancel = GetDlgItem(parent, IDCANCEL);
            // With no Cancel button, the parent itself is given as the sender.
            ry::Send(parent, WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), reinterpret_cast<LPARAM>(cancel ? cancel : parent));
        }
    }
}

LRESULT RyVirtualCombo::OnGetEditSel(WPARAM wParam, LPARAM lParam) { return edit_.Send(EM_GETSEL, wParam, lParam); }

LRESULT RyVirtualCombo::OnSetEditSel(WPARAM, LPARAM lParam) {
    // CB_SETEDITSEL packs the start in the low word and the end in the high word. The start is
    // sign-extended, so 0xFFFF reaches EM_SETSEL as -1; the end stays an unsigned word.
    return edit_.Send(EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))), HIWORD(lParam));
}

// The combo's text limit is the edit's.
LRESULT RyVirtualCombo::OnLimitText(WPARAM wParam, LPARAM) { return edit_.Send(EM_LIMITTEXT, wParam, 0); }
