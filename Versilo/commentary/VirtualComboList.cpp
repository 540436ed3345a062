// RyVirtualComboList: rows from the provider, scrolling, keys, and the mouse loop that
// picks a row (with auto-scroll while the pointer stays above or below the rows).
#include "VirtualComboList.h"
#include "Handles.h"
#include "VirtualCombo.h"
#include <algorithm>

namespace {

// The name GetWindowClass registers the list's window class under.
const char kListClass[] = "RyVirtualComboList";

// Compares at most 31 characters of the class name, case ignored, against the two button classes.
bool IsButtonClass(HWND hwnd) {
    char name[32] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return lstrcmpiA(name, "VoBmpButton") == 0 || lstrcmpiA(name, "BUTTON") == 0;
}

}  // namespace

void RyVirtualComboList::GetWindowClass(ry::WindowClass& wc) {
    wc.lpszClassName = kListClass;
    wc.hInstance = GetModuleHandleA(nullptr);
    // CS_DBLCLKS makes a fast second press arrive as WM_LBUTTONDBLCLK, which starts a new pick
    // like a single press.
    wc.style = CS_DBLCLKS;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
}

bool RyVirtualComboList::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result) {
    static const RyMessageEntry<RyVirtualComboList> map[] = {
        {WM_CREATE, RyOnCreate<&RyVirtualComboList::OnCreate>},
        {WM_PAINT, RyOnVoid<&RyVirtualComboList::OnPaint>},
        {WM_SIZE, RyOnSize<&RyVirtualComboList::OnSize>},
        {WM_VSCROLL, RyOnScroll<&RyVirtualComboList::OnVScroll>},
        {WM_LBUTTONDOWN, RyOnMouse<&RyVirtualComboList::OnLButtonDown>},
        {WM_LBUTTONDBLCLK, RyOnMouse<&RyVirtualComboList::OnLButtonDown>},
        {WM_MOUSEACTIVATE, RyMsg<&RyVirtualComboList::OnMouseActivate>},
        {WM_SETFONT, RyMsg<&RyVirtualComboList::OnSetFontMessage>},
        {WM_GETFONT, RyMsg<&RyVirtualComboList::OnGetFont>},
    };
    return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
}

HWND RyVirtualComboList::CreateList() {
    RyCreateParams p;
    // The list is a desktop child, so it can extend past the combo's parent. It starts empty and
    // sized 0; OpenList places it.
    p.parent = GetDesktopWindow();
    p.x = p.y = 0;
    p.cx = p.cy = 0;
    return Create(p);
}

int RyVirtualComboList::OnCreate(const ry::CreateStruct&) {
    // The default GUI font is used when SetFont never ran; metrics are measured again now in the
    // window's own DC.
    if (!font_) font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    UpdateMetrics();
    return 0;
}

void RyVirtualComboList::SetProvider(IVirtualListItemProvider* provider, int count) {
    // The new provider replaces the old one before the count is applied.
    provider_ = ComPtr<IVirtualListItemProvider>(provider);
    SetCount(count);
}

void RyVirtualComboList::SetCount(int count) {
    // A negative count becomes 0, and a current row past the new end becomes -1.
    count_ = std::max(count, 0);
    if (current_ >= count_) current_ = -1;
    // top_ is clamped so the last page stays full: with top 45, 8 rows and a new count of 20, top
    // becomes 12.
    top_ = std::min(top_, std::max(count_ - rows_, 0));
    UpdateScrollBar();
    Invalidate();
}

void RyVirtualComboList::SetImageList(HIMAGELIST images) {
    images_ = images;
    UpdateMetrics();
}

void RyVirtualComboList::SetFont(HFONT font) {
    // A null font falls back to the default GUI font.
    font_ = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    UpdateMetrics();
    Invalidate();
}

LRESULT RyVirtualComboList::OnSetFontMessage(WPARAM wParam, LPARAM) {
    SetFont(reinterpret_cast<HFONT>(wParam));
    return 0;
}

// The row height: the image height plus 2 (2 without images), or the text height when larger.
// Until the list's window is made (at the first drop-down) the font is measured in a memory DC
// compatible with the screen, where the window will show it.
void RyVirtualComboList::UpdateMetrics() {
    int height = 2;
    int cx = 0, cy = 0;
    // 16-pixel icons give 18; a font 13 pixels tall does not raise that.
    if (images_ && ImageList_GetIconSize(images_, &cx, &cy)) height = cy + 2;
    if (font_) {
        WindowDc window(IsWindow() ? hwnd_ : nullptr);
        MemoryDc screen(window.Get() ? nullptr : ::CreateCompatibleDC(nullptr));
        const HDC dc = window.Get() ? window.Get() : screen.Get();
        SelectedObject font(dc, font_);
        TEXTMETRICA tm = {};
        if (dc && GetTextMetricsA(dc, &tm)) height = std::max(height, static_cast<int>(tm.tmHeight));
    }
    // At least 1, as Relayout and RowAt divide by it.
    itemHeight_ = std::max(height, 1);
    Relayout();
}

void RyVirtualComboList::Relayout() {
    if (!IsWindow()) return;
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // Only whole rows count: a 100-pixel client with 18-pixel rows has 5.
    rows_ = rc.bottom / itemHeight_;
    UpdateScrollBar();
}

// At most kMaxVisibleRows rows, plus 2 pixels.
int RyVirtualComboList::WindowHeightFor() const { return itemHeight_ * std::min(count_, kMaxVisibleRows) + 2; }

void RyVirtualComboList::OnSize(UINT, int, int) { Relayout(); }

void RyVirtualComboList::UpdateScrollBar() {
    if (!IsWindow()) return;
    // The page equals the visible rows, so the thumb's top reaches count - rows, the last top
    // ScrollBy allows.
    if (count_ > rows_) {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMax = count_ - 1;
        si.nPage = static_cast<UINT>(std::max(rows_, 0));
        si.nPos = top_;
        ShowScrollBar(hwnd_, SB_VERT, TRUE);
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    } else {
        ShowScrollBar(hwnd_, SB_VERT, FALSE);
        // When everything fits, the view starts at the first row.
        top_ = 0;
    }
}

void RyVirtualComboList::ScrollBy(int delta) {
    const int last = std::max(count_ - rows_, 0);
    // For top 3 and delta -5 the target is 0 and the real move -3, which scrolls the pixels down
    // by 3 row heights.
    const int target = std::min(std::max(top_ + delta, 0), last);
    delta = target - top_;
    if (delta == 0) return;
    top_ = target;
    if (IsWindow()) {
        // A move of at most one page scrolls the pixels; a longer one repaints everything.
        if (std::abs(delta) <= rows_) ScrollWindowEx(hwnd_, 0, -delta * itemHeight_, nullptr, nullptr, nullptr,
                                                     nullptr, SW_INVALIDATE);
        else Invalidate();
        SetScrollPos(hwnd_, SB_VERT, top_, TRUE);
    }
}

void RyVirtualComboList::InvalidateRow(int index) {
    // Rows out of view, and -1, paint nothing.
    if (index < top_ || index >= top_ + rows_) return;
    RECT rc;
    GetClientRect(hwnd_, &rc);
    rc.top = (index - top_) * itemHeight_;
    rc.bottom = rc.top + itemHeight_;
    InvalidateRect(rc);
}

void RyVirtualComboList::SetCurrent(int index) {
    // -1 stays -1; any other index is clamped into the rows, or becomes -1 when there are none.
    if (index != -1) index = count_ > 0 ? std::min(std::max(index, 0), count_ - 1) : -1;
    InvalidateRow(current_);
    current_ = index;
    if (index >= 0) {
        // The view moves just enough: a row above becomes the top one, a row below becomes the
        // bottom one. With top 0 and 8 rows, index 10 scrolls by 3.
        if (index < top_) ScrollBy(index - top_);
        else if (rows_ > 0 && index >= top_ + rows_) ScrollBy(index - (top_ + rows_ - 1));
    }
    InvalidateRow(current_);
}

bool RyVirtualComboList::HandleKey(UINT key) {
    if (count_ <= 0) return false;
    // A page is one row fewer than the visible rows, at least 1; with 8 rows, Page Up from 20
    // lands on 13.
    const int page = std::max(rows_ - 1, 1);
    const int from = current_ < 0 ? 0 : current_;
    int to;
    switch (key) {
    case VK_PRIOR: to = from - page; break;
    // With no current row, Up and Down go to row 0 and Page Down to row page.
    case VK_NEXT: to = current_ < 0 ? page : from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count_ - 1; break;
    case VK_LEFT:
    case VK_UP: to = current_ < 0 ? 0 : from - 1; break;
    case VK_RIGHT:
    case VK_DOWN: to = current_ < 0 ? 0 : from + 1; break;
    // Other keys, like an empty list, return false so the combo leaves its text alone.
    default: return false;
    }
    SetCurrent(std::min(std::max(to, 0), count_ - 1));
    return true;
}

void RyVirtualComboList::GetRowText(int index, char* buffer) const {
    // The buffer must hold kTextBufferSize characters; it stays empty for a bad index, no provider
    // or a failed GetItem.
    buffer[0] = '\0';
    if (!provider_ || index < 0 || index >= count_) return;
    RyVirtualListItem item = {kRyItemText, -1, buffer, kTextBufferSize};
    if (FAILED(provider_->GetItem(index, &item))) buffer[0] = '\0';
    buffer[kTextBufferSize - 1] = '\0';
}

void RyVirtualComboList::OnPaint() {
    PaintDc paint(hwnd_);
    HDC dc = paint.Get();
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    SelectedObject font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    int imageWidth = 0, imageHeight = 0;
    if (images_) ImageList_GetIconSize(images_, &imageWidth, &imageHeight);
    char text[kTextBufferSize];
    // One row beyond rows_ is drawn so a partly visible row at the bottom is painted too.
    for (int row = 0; row <= rows_; ++row) {
        const int index = top_ + row;
        RECT rc = {0, row * itemHeight_, client.right, (row + 1) * itemHeight_};
        if (rc.top >= client.bottom) break;
        if (index >= count_) {
            FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
            continue;
        }
        // While the pointer is outside during a drag the highlight is off, but the focus rectangle
        // stays on the current row.
        const bool selected = index == current_ && !outside_;
        FillRect(dc, &rc, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // The image starts at -1; when the provider leaves it so, no image is drawn but its room
        // is kept.
        RyVirtualListItem item = {kRyItemText | (images_ ? kRyItemImage : 0u), -1, text, kTextBufferSize};
        text[0] = '\0';
        if (!provider_ || FAILED(provider_->GetItem(index, &item))) text[0] = '\0';
        text[kTextBufferSize - 1] = '\0';
        int x = rc.left + 2;
        if (images_) {
            if (item.image >= 0)
                ImageList_Draw(images_, item.image, dc, x, rc.top + (itemHeight_ - imageHeight) / 2,
                               selected ? ILD_SELECTED : ILD_NORMAL);
            x += imageWidth + 2;
        }
        RECT textRect = {x, rc.top, rc.right, rc.bottom};
        DrawTextA(dc, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (index == current_) DrawFocusRect(dc, &rc);
    }
}

void RyVirtualComboList::OnVScroll(int code, UINT, HWND) {
    const int page = std::max(rows_ - 1, 1);
    switch (code) {
    case SB_LINEUP: ScrollBy(-1); break;
    case SB_LINEDOWN: ScrollBy(1); break;
    case SB_PAGEUP: ScrollBy(-page); break;
    case SB_PAGEDOWN: ScrollBy(page); break;
    case SB_THUMBTRACK: {
        // The 32-bit tracked position: lists longer than 65,535 rows scroll too.
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(hwnd_, SB_VERT, &si)) ScrollBy(si.nTrackPos - top_);
        break;
    }
    case SB_TOP: ScrollBy(-top_); break;
    // A move past the end is clamped to the last top by ScrollBy.
    case SB_BOTTOM: ScrollBy(count_ - top_); break;
    default: break;
    }
}

int RyVirtualComboList::RowAt(POINT point) const {
    // Points above the rows pick the top visible row; points below pick the last visible row. With
    // top 5, 8 rows, 10 items and 18-pixel rows, y = 200 gives index 9.
    const int visible = std::min(rows_, count_ - top_);
    if (visible <= 0) return -1;
    int row = point.y < 0 ? 0 : point.y / itemHeight_;
    row = std::min(row, visible - 1);
    return top_ + row;
}

void RyVirtualComboList::OnLButtonDown(UINT, POINT point) {
    RECT client;
    GetClientRect(hwnd_, &client);
    POINT screen = point;
    ClientToScreen(hwnd_, &screen);
    if (PtInRect(&client, point)) {
        // The pressed row is shown at once; the loop then follows the pointer.
        const int pressed = RowAt(point);
        SetCurrent(pressed);
        // A drag ending outside the rows, or lost to another capture, falls back to the pressed
        // row; the list then closes accepting either way.
        if (!DragLoop()) SetCurrent(pressed);
        owner_.CloseList(true);
        return;
    }
    RECT window;
    GetWindowRect(hwnd_, &window);
    if (PtInRect(&window, screen)) {
        // The scroll bar: its own tracking, then the list holds the mouse again.
        const LRESULT hit = ry::DefProc(hwnd_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        ry::DefProc(hwnd_, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
        if (IsWindowVisible(hwnd_)) SetCapture(hwnd_);
        return;
    }
    PressOutside(screen);
}

// A press outside the list cancels it. A press on a button of this program is passed to
// that button, so a click on a toolbar button is not lost while the list holds the mouse;
// disabled buttons and windows of other threads or programs get nothing.
void RyVirtualComboList::PressOutside(POINT screenPoint) {
    // Capture is released first so the button's command and the closing run without the list
    // holding the mouse.
    if (GetCapture() == hwnd_) ReleaseCapture();
    HWND target = WindowFromPoint(screenPoint);
    if (target && target != hwnd_ && IsButtonClass(target) && IsWindowEnabled(target) &&
        GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId()) {
        HWND parent = GetParent(target);
        // The click is sent, so the button's command has run before the list closes cancelled.
        if (parent)
            ry::Send(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(target), BN_CLICKED),
                     reinterpret_cast<LPARAM>(target));
    }
    owner_.CloseList(false);
}

bool RyVirtualComboList::DragLoop() {
    KeepAlive alive(*this);
    SetCapture(hwnd_);
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(hwnd_, &point);
    RECT client;
    GetClientRect(hwnd_, &client);
    // Auto-scroll waits kScrollDelay from the start of the drag or from the last move inside the
    // row band; DWORD differences stay right when the clock wraps.
    DWORD inBand = clock_();
    DWORD lastStep = inBand;
    bool released = false;
    while (IsWindow() && GetCapture() == hwnd_) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Idle with the pointer among the rows: sleep until a message comes.
            if (InRowBand(point)) {
                WaitMessage();
                continue;
            }
            const DWORD now = clock_();
            // Outside the band, one row is scrolled per step, no faster than kScrollInterval,
            // waking at least every millisecond.
            if (now - inBand >= kScrollDelay && now - lastStep > kScrollInterval) {
                ScrollBy(point.y < 0 ? -1 : 1);
                SetCurrent(RowAt(point));
                lastStep = now;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) break;  // left in the queue for the program's loop
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        if (msg.hwnd == hwnd_ && msg.message == WM_MOUSEMOVE) {
            const POINT next = RyPointFrom(msg.lParam);
            if (InRowBand(next)) inBand = lastStep = clock_();
            // Crossing the client edge toggles the highlight; only the current row is repainted.
            if ((PtInRect(&client, point) != FALSE) != (PtInRect(&client, next) != FALSE)) {
                outside_ = !outside_;
                InvalidateRow(current_);
            }
            point = next;
            // Each move outside the band also scrolls one row, besides the timed steps.
            if (!InRowBand(point)) ScrollBy(point.y < 0 ? -1 : 1);
            SetCurrent(RowAt(point));
            continue;
        }
        switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            // Other button presses are swallowed until the left button is released.
            continue;
        case WM_LBUTTONUP:
            // The release position is taken only from messages to the list; otherwise the last
            // move stands.
            if (msg.hwnd == hwnd_) point = RyPointFrom(msg.lParam);
            released = true;
            break;
        default:
            TranslateMessage(&msg);
            ry::DispatchMsg(&msg);
            continue;
        }
        break;
    }
    // The highlight comes back for the row that ends up current.
    if (outside_) {
        outside_ = false;
        InvalidateRow(current_);
    }
    if (GetCapture() == hwnd_) ReleaseCapture();
    // True only when the left button was released inside the client area.
    return released && PtInRect(&client, point);
}
