// Dialogs on the window base: a modal dialog from a resource template driven by its own
// timer (rows by command id, code and range, WM_NOTIFY by id and code, DWLP_MSGRESULT, the
// answer of EndDialog), a modeless dialog forgotten by an object that dies first, the
// message loop's pre-translate chain (accelerators, IsDialogMessage) and a property page
// whose map chains to the page base.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "RyDialog.h"
#include "RyMessageMap.h"
#include "TestWindows.h"
#include "UserHandles.h"
#include "WindowCapture.h"

namespace {

// Resource id of the dialog template shared by the modal and modeless dialogs below; the template
// must hold the edit kEdit and an IDOK button, since both are looked up with Item.
constexpr UINT kDialogId = 100;
constexpr UINT kPageId = 101;
constexpr UINT kEdit = 1019;
// A private message handled by OnAsk; a dialog procedure's answer reaches SendMessage only through
// DWLP_MSGRESULT, so getting 4711 back shows the dispatch stored it there.
constexpr UINT kAsk = WM_APP + 5;
// A negative notification code cast to UINT; the WM_NOTIFY row must match on both the sender id
// and this exact code.
constexpr UINT kCustomCode = static_cast<UINT>(-1234);

class GotoLikeDialog : public RyDialog {
public:
    GotoLikeDialog() : RyDialog(kDialogId) {}

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        using Self = GotoLikeDialog;
        // Each kind of row matches differently: the EN_CHANGE row needs kEdit and that code, the
        // range row takes ids 2000 to 2002 inclusive, and the IDOK row takes IDOK with any code.
        static const RyMessageEntry<Self> map[] = {
            {WM_INITDIALOG, RyOnInitDialog<&Self::OnInitDialog>},
            {WM_TIMER, RyOnTimer<&Self::OnTimer>},
            {kAsk, RyMsg<&Self::OnAsk>},
            RyCommandCode<Self>(kEdit, EN_CHANGE, RyOnCommand<&Self::OnEditChanged>),
            RyCommandRange<Self>(2000, 2002, RyOnCommand<&Self::OnPick>),
            RyCommand<Self>(IDOK, RyOnCommand<&Self::OnOK>),
            RyNotify<Self>(kEdit, kCustomCode, RyOnNotify<&Self::OnCustomNotify>),
        };
        return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
    }
    void OnFinalMessage(HWND hwnd) override {
        ++finals;
        finalHandle = hwnd;
    }

    bool boundAtInit = false;
    std::vector<UINT> picks;
    int edits = 0;
    LRESULT askAnswer = 0;
    LRESULT notifyAnswer = 0;
    int finals = 0;
    HWND finalHandle = nullptr;
    HWND dialog = nullptr;

private:
    bool OnInitDialog(HWND, LPARAM) {
        // Checks that the object is already bound to its handle when WM_INITDIALOG arrives, so
        // Handle() and Item work here.
        boundAtInit = Handle() != nullptr && Item(kEdit) != nullptr;
        // Kept because Handle() is null again once DoModal has returned, and the test compares
        // this with the handle OnFinalMessage saw.
        dialog = Handle();
        ::SetTimer(Handle(), 1, 20, nullptr);
        return true;
    }
    void OnTimer(UINT_PTR id) {
        ::KillTimer(Handle(), id);
        // What a user would do: type, press the numbered buttons (and one outside the range).
        ::SetDlgItemTextA(Handle(), kEdit, "Joh 3,16");
        // Of the four clicks only 2000 and 2002 fall inside the 2000-2002 range row; 2003 and 1999
        // match no row, so picks ends as {2000, 2002}.
        for (int id2 : {2000, 2002, 2003, 1999})
            Send(WM_COMMAND, MAKEWPARAM(id2, BN_CLICKED), reinterpret_cast<LPARAM>(Item(2000)));
        askAnswer = ::SendMessageA(Handle(), kAsk, 0, 0);
        NMHDR hdr = {Item(kEdit), kEdit, kCustomCode};
        notifyAnswer = ::SendMessageA(Handle(), WM_NOTIFY, kEdit, reinterpret_cast<LPARAM>(&hdr));
        hdr.code = kCustomCode - 1;  // another code of the same control: not this row's
        // A code of the same control that no row takes comes back unhandled, with a result of 0.
        EXPECT_EQ(0, ::SendMessageA(Handle(), WM_NOTIFY, kEdit, reinterpret_cast<LPARAM>(&hdr)));
        ::UpdateWindow(Handle());
        EXPECT_TRUE(Capture::Of(Handle(), true).SaveArtifact("window-base-dialog.bmp"));
        // IDOK reaches OnOK, whose EndDialog(77) ends the modal loop, so DoModal returns 77.
        Send(WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(Item(IDOK)));
    }
    LRESULT OnAsk(WPARAM, LPARAM) { return 4711; }
    void OnEditChanged(UINT, UINT, HWND) { ++edits; }
    void OnPick(UINT id, UINT code, HWND) {
        EXPECT_EQ(static_cast<UINT>(BN_CLICKED), code);
        picks.push_back(id);
    }
    void OnOK(UINT, UINT, HWND) { EndDialog(77); }
    // Gives 55 only for the sender kEdit; the test compares notifyAnswer with 55.
    LRESULT OnCustomNotify(NMHDR& hdr) { return hdr.idFrom == kEdit ? 55 : 0; }
};

// Watchdog fallback: if the timer script never ends the dialog, the active dialog is ended with -2
// so DoModal returns instead of blocking the test.
void EndActiveDialog() {
    if (HWND dialog = GetActiveWindow()) EndDialog(dialog, -2);
}

TEST(RyDialog, AModalDialogFromATemplateRoutesItsCommandsAndAnswers) {
    Watchdog watchdog(5000, &EndActiveDialog);
    GotoLikeDialog dlg;
    // Watchdog time limit of 5000 ms; the ASSERT after DoModal fails the test if this fallback had
    // to end the dialog.
    EXPECT_EQ(77, dlg.DoModal(nullptr));
    ASSERT_FALSE(Watchdog::Fired());
    EXPECT_TRUE(dlg.boundAtInit);
    EXPECT_GE(dlg.edits, 1);
    EXPECT_EQ((std::vector<UINT>{2000, 2002}), dlg.picks);
    EXPECT_EQ(4711, dlg.askAnswer);   // through DWLP_MSGRESULT
    EXPECT_EQ(55, dlg.notifyAnswer);
    // OnFinalMessage runs once, with the same handle WM_INITDIALOG saw, and afterwards the object
    // holds no handle.
    EXPECT_EQ(1, dlg.finals);
    EXPECT_EQ(dlg.dialog, dlg.finalHandle);
    EXPECT_EQ(nullptr, dlg.Handle());
}

TEST(RyDialog, AMissingTemplateFails) {
    struct Empty : RyDialog {
        // No template has id 4321: DoModal answers -1 and Create answers nullptr.
        Empty() : RyDialog(4321) {}
        bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
    } missing;
    EXPECT_EQ(-1, missing.DoModal(nullptr));
    EXPECT_EQ(nullptr, missing.Create(nullptr));
}

// A modeless dialog that ends the program's loop on Cancel, beside a main window whose
// accelerator table turns F5 into a command.
class ModelessDialog : public RyDialog {
public:
    ModelessDialog() : RyDialog(kDialogId) {}
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        using Self = ModelessDialog;
        static const RyMessageEntry<Self> map[] = {
            RyCommand<Self>(IDCANCEL, RyOnCommand<&Self::OnCancel>),
        };
        return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
    }
    int cancels = 0;
    int asked = 0;

private:
    // Posting quit code 5 ends loop.Run with 5; the watchdog's QuitLoop would end it with -1
    // instead.
    void OnCancel(UINT, UINT, HWND) {
        ++cancels;
        ::PostQuitMessage(5);
    }
};

class MainWindow : public RyWindowImpl<MainWindow, RyWindowTraits<WS_OVERLAPPEDWINDOW>> {
public:
    static void GetWindowClass(ry::WindowClass& wc) {
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "RyDialogTestMain";
    }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        using Self = MainWindow;
        static const RyMessageEntry<Self> map[] = {
            RyCommand<Self>(40001, RyOnCommand<&Self::OnRefresh>),
        };
        return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
    }
    std::vector<UINT> codes;

private:
    // The code is HIWORD of wParam: an accelerator gives 1, which the test checks.
    void OnRefresh(UINT, UINT code, HWND) { codes.push_back(code); }
};

void QuitLoop() { PostQuitMessage(-1); }

TEST(RyDialog, TheMessageLoopRunsAcceleratorsAndModelessDialogsThroughOneChain) {
    MainWindow main;
    RyCreateParams p;
    p.title = "Versilo";
    ASSERT_NE(nullptr, main.Create(p));
    ModelessDialog dlg;
    ASSERT_NE(nullptr, dlg.Create(main.Handle()));
    // F5 as a virtual key maps to command 40001, which MainWindow's map sends to OnRefresh.
    ACCEL keys[] = {{FVIRTKEY, VK_F5, 40001}};
    AcceleratorTable table(CreateAcceleratorTableA(keys, 1));
    RyMessageLoop loop;
    RyAcceleratorFilter accelerators(main.Handle(), table.Get());
    // Both the accelerator filter and the dialog are placed in the loop's pre-translate chain,
    // which the loop consults for each message before dispatch.
    loop.AddFilter(&accelerators);
    loop.AddFilter(&dlg);

    Watchdog watchdog(5000, &QuitLoop);
    // Posted rather than sent, so the key goes through the loop's chain, where the accelerator
    // filter turns it into WM_COMMAND 40001.
    PostMessageA(main.Handle(), WM_KEYDOWN, VK_F5, 1);
    // IsDialogMessage, run through the dialog's filter, turns Escape in the edit into IDCANCEL,
    // which reaches OnCancel.
    PostMessageA(dlg.Item(kEdit), WM_KEYDOWN, VK_ESCAPE, 1);  // the dialog manager's Cancel
    EXPECT_EQ(5, loop.Run());
    EXPECT_EQ((std::vector<UINT>{1}), main.codes);  // code 1: from an accelerator
    EXPECT_EQ(1, dlg.cancels);

    // A dialog removed from the chain gets no IsDialogMessage: the key reaches the edit only.
    loop.RemoveFilter(&dlg);
    MSG msg = {dlg.Item(kEdit), WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
    // PreTranslate returns false here: nothing in the chain claimed the message.
    EXPECT_FALSE(loop.PreTranslate(msg));
    DestroyWindow(dlg.Handle());
    DestroyWindow(main.Handle());
}

TEST(RyDialog, AModelessDialogIsForgottenWhenItsObjectDiesFirst) {
    RyMessageLoop loop;
    auto* dlg = new ModelessDialog;
    HWND hwnd = dlg->Create(nullptr);
    ASSERT_NE(nullptr, hwnd);
    loop.AddFilter(dlg);
    delete dlg;  // leaves the chain and the window
    // Once the object is deleted, GWLP_USERDATA reads 0, so the window no longer refers to the
    // object.
    EXPECT_EQ(0, GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Later messages get the dialog manager's handling, not a dead object.
    SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    MSG msg = {GetDlgItem(hwnd, kEdit), WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
    EXPECT_FALSE(loop.PreTranslate(msg));
    EXPECT_TRUE(DestroyWindow(hwnd));
}

class OptionsPage : public RyPropertyPage {
public:
    OptionsPage() : RyPropertyPage(kPageId, 0) {}
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        using Self = OptionsPage;
        static const RyMessageEntry<Self> map[] = {
            {WM_INITDIALOG, RyMsgMaybe<&Self::OnInitDialog>},
            RyChain<Self>(RyChainBase<RyPropertyPage, Self>),
        };
        return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
    }
    // True only once edit 1100 holds text; the test checks it before and after setting "x".
    bool Apply() override { return ::GetWindowTextLengthA(Item(1100)) > 0; }
    int inits = 0;

private:
    LRESULT OnInitDialog(WPARAM, LPARAM, bool& handled) {
        ++inits;
        handled = false;  // on to the page base
        return 0;
    }
};

TEST(RyDialog, APropertyPageIsAChildDialogThatChainsToThePageBase) {
    MainWindow frame;
    RyCreateParams p;
    p.x = 30;
    p.y = 30;
    p.cx = 320;
    p.cy = 200;
    ASSERT_NE(nullptr, frame.Create(p));
    OptionsPage page;
    HWND hwnd = page.Create(frame.Handle());
    ASSERT_NE(nullptr, hwnd);
    // The page is created as a child of the frame, not a top-level window.
    EXPECT_EQ(frame.Handle(), GetParent(hwnd));
    EXPECT_EQ(1, page.inits);
    EXPECT_FALSE(page.Apply());
    SetDlgItemTextA(hwnd, 1100, "x");
    EXPECT_TRUE(page.Apply());

    ShowWindow(frame.Handle(), SW_SHOW);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(frame.Handle());
    // Lets the frame and page paint before the capture is taken.
    Pump(50);
    EXPECT_TRUE(Capture::Of(hwnd, true).SaveArtifact("window-base-property-page.bmp"));
    DestroyWindow(frame.Handle());
}

}  // namespace
