// What Versilo.exe keeps of a reader's work, driven from this (another) process: colour
// markings made with Ctrl+M and the toolbar button on the program folder as the build ships
// it, there at the next start; a program folder without the reference numbering, where the
// button shows that nothing is marked; two main windows that each keep what the other marked;
// the end of the session (WM_ENDSESSION, then the process ended without its window being
// closed), which keeps a typed note, a marking and the reader's place; and closing with a
// note that cannot be saved, which asks before anything closes. The application key is
// saved before and put back after, as the program writes its settings there.
#include <windows.h>
#include <gtest/gtest.h>
#include <commctrl.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "ComPtr.h"
#include "LexiconFiles.h"
#include "NorwegianNames.h"
#include "ProgramDriver.h"
#include "ProtestantCanon.h"
#include "RealInput.h"
#include "TestFiles.h"
#include "TestText.h"
#include "VoUtil.h"
#include "VoView.h"

namespace {

constexpr DWORD kPaintTimeout = 60000;
constexpr DWORD kReplyTimeout = 10000;
constexpr int kToolbar = 1000, kMarkButton = 2302, kLexiconPane = 5000;
constexpr int kTitleBox = 1001, kEditBox = 1002, kEditButton = 1006, kTitleEdit = 1000;
// The background of a marked verse that is not selected.
constexpr COLORREF kMarkedGreen = RGB(0xBE, 0xFF, 0xAA);
constexpr int kJohn = 42;

std::string ProgramFolder() {
    return WinePath(VERSILO_BIN_DIR) + "\\";
}

void SetAppValue(const char* subKey, const char* name, DWORD type, const void* data, DWORD size) {
    const std::string path = std::string(kProgramAppKey) + (subKey ? std::string("\\") + subKey : "");
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}
void SetAppString(const char* subKey, const char* name, const std::string& value) {
    SetAppValue(subKey, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}
void SetAppDword(const char* name, DWORD value) {
    SetAppValue(nullptr, name, REG_DWORD, &value, sizeof value);
}

// A value of the application key (or of its sub-key) as stored; false when missing.
bool AppValue(const char* subKey, const char* name, std::vector<BYTE>* data, DWORD* type = nullptr) {
    const std::string path = std::string(kProgramAppKey) + (subKey ? std::string("\\") + subKey : "");
    DWORD size = 0, kind = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY, &kind, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data->assign(size, 0);
    if (type) *type = kind;
    return RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY, &kind, data->data(), &size) ==
           ERROR_SUCCESS;
}

// The linear verse of John 3:verse in the reference numbering.
int John3(int verse) {
    ComPtr<IBibleStat> stat;
    if (FAILED(BuildProtestantStat(stat.Put()))) return -1;
    return stat->RefToVerseIndex(kJohn, 2, verse - 1);
}

// Whether "Green" marks the verse of the reference numbering.
bool StoredMarked(int verse) {
    std::vector<BYTE> green;
    DWORD type = 0;
    if (verse < 0 || !AppValue(nullptr, "Green", &green, &type) || type != REG_BINARY) return false;
    const size_t byte = static_cast<size_t>(verse / 8);
    return byte < green.size() && (green[byte] >> (verse % 8)) & 1;
}

// One started Versilo.exe and what a reader does in it.
class Program {
public:
    ~Program() { process.Kill(); }

    void Start(const std::string& folder, const std::string& request) {
        ASSERT_TRUE(StartProgram(folder + "Versilo.exe", request, &process));
        ASSERT_TRUE(WaitPaintedChapter(process, kPaintTimeout)) << request;
        Sleep(500);  // the frame's layout and the pane's remembered commentary
        ASSERT_TRUE(ProgramResponds(process));
        text = FindTextWindow(process.main);
        ASSERT_TRUE(text);
        caret = static_cast<int>(SendMessageA(text, TWM_GETCARET, 0, 0));
    }
    // Makes the main window the one that gets the keyboard, as a click on it would.
    void Activate() {
        SetForegroundWindow(process.main);
        for (int i = 0; i < 200 && GetForegroundWindow() != process.main; ++i) Sleep(10);
        ASSERT_EQ(process.main, GetForegroundWindow());
    }
    // Selects the verse item of the text window (the caret's verse plus offset).
    void Select(int offset) {
        SendMessageA(text, TWM_SELECTRANGE, static_cast<WPARAM>(caret + offset), caret + offset + 1);
        ASSERT_TRUE(ProgramResponds(process));
    }
    // Ctrl+M as the reader presses it.
    void PressCtrlM() {
        Activate();
        SendKey(VK_CONTROL, 0);
        SendKey('M', 0);
        SendKey('M', KEYEVENTF_KEYUP);
        SendKey(VK_CONTROL, KEYEVENTF_KEYUP);
        Sleep(100);
        ASSERT_TRUE(ProgramResponds(process));
    }
    // A click on the toolbar's mark button.
    void ClickMarkButton() {
        const HWND toolbar = GetDlgItem(process.main, kToolbar);
        RECT rc = {};
        ASSERT_TRUE(RemoteRect(process.info.hProcess, toolbar, TB_GETRECT, kMarkButton, &rc));
        POINT centre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ClientToScreen(toolbar, &centre);
        Activate();
        SetCursorPos(centre.x, centre.y);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(100);
        ASSERT_TRUE(ProgramResponds(process));
        // Away from the button, until the toolbar has seen the pointer leave (its hot look goes).
        SetCursorPos(centre.x, centre.y + 200);
        for (int i = 0; i < 300 && SendMessageA(toolbar, TB_GETHOTITEM, 0, 0) >= 0; ++i) Sleep(10);
        EXPECT_LT(SendMessageA(toolbar, TB_GETHOTITEM, 0, 0), 0);
        ASSERT_TRUE(ProgramResponds(process));
    }
    // Moves the selection off the first verses (to the caret's verse plus 3) and expects the
    // verses at offsets painted green.
    void ExpectShownMarked(std::initializer_list<int> offsets) {
        ASSERT_NO_FATAL_FAILURE(Select(3));
        for (int offset : offsets) EXPECT_GT(GreenPixels(offset), 1000) << "John 3:" << 16 + offset;
    }
    // The mark button as the reader sees it: its pixels, the pointer away from it.
    std::vector<COLORREF> MarkButtonLook() {
        const HWND toolbar = GetDlgItem(process.main, kToolbar);
        RECT rc = {};
        if (!RemoteRect(process.info.hProcess, toolbar, TB_GETRECT, kMarkButton, &rc)) return {};
        MapWindowPoints(toolbar, process.main, reinterpret_cast<POINT*>(&rc), 2);
        RedrawWindow(process.main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ProgramResponds(process);
        const Capture c = Capture::Of(process.main);
        std::vector<COLORREF> look;
        for (int y = rc.top; y < rc.bottom && y < c.height; ++y)
            for (int x = rc.left; x < rc.right && x < c.width; ++x) look.push_back(c.At(x, y));
        return look;
    }
    // The commentary pane in editing mode, as its edit button makes it.
    void StartEditing() {
        pane = GetDlgItem(process.main, kLexiconPane);
        ASSERT_TRUE(pane);
        SendMessageA(pane, WM_COMMAND, MAKEWPARAM(kEditButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(pane, kEditButton)));
        ASSERT_TRUE(IsWindowVisible(GetDlgItem(pane, kEditBox))) << "the pane is in editing mode";
    }
    // An entry chosen in the title box by its title, as typed and entered.
    void Choose(const char* title) {
        const HWND titles = GetDlgItem(pane, kTitleBox);
        SendMessageA(GetDlgItem(titles, kTitleEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title));
        SendMessageA(titles, WM_CHAR, VK_RETURN, 0);
        EXPECT_TRUE(ProgramResponds(process));
    }
    // The note of the shown entry replaced by text.
    void Type(const char* text) {
        const HWND edit = GetDlgItem(pane, kEditBox);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
        EXPECT_TRUE(ProgramResponds(process));
    }
    // A Greek word pasted at the end of the note, copied from another program.
    void PasteGreek() {
        const HWND edit = GetDlgItem(pane, kEditBox);
        ASSERT_TRUE(PutUnicodeOnClipboard(nullptr, std::wstring(L" ") + kGreekWord));
        const LRESULT end = SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
        SendMessageA(edit, WM_PASTE, 0, 0);
        EXPECT_TRUE(ProgramResponds(process));
    }
    // The box's text, read from its text control.
    static std::string BoxText(HWND box) {
        char message[512] = "";
        GetDlgItemTextA(box, 0xFFFF, message, sizeof message);
        return message;
    }
    // Enter on the program's box, as the reader answers it; true once the box is gone.
    bool PressEnterOn(HWND box) {
        SetForegroundWindow(box);
        SendKey(VK_RETURN, 0);
        SendKey(VK_RETURN, KEYEVENTF_KEYUP);
        for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
        return !IsWindow(box);
    }
    // The edit box's text (asked of the box itself: GetWindowText reads only the caption
    // of another process's window).
    std::string EditText() {
        char text[512] = "";
        SendMessageA(GetDlgItem(pane, kEditBox), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Alt+F4 as the reader presses it on the main window.
    void PressAltF4() {
        Activate();
        SendKey(VK_MENU, 0);
        SendKey(VK_F4, 0);
        SendKey(VK_F4, KEYEVENTF_KEYUP);
        SendKey(VK_MENU, KEYEVENTF_KEYUP);
    }
    // The program's message box once it shows (within timeout milliseconds), or null.
    HWND WaitMessageBox(DWORD timeout) {
        for (DWORD waited = 0; waited < timeout && Running(); waited += 50) {
            if (const HWND box = FindProcessWindow(process.info.dwProcessId, "#32770")) return box;
            Sleep(50);
        }
        return nullptr;
    }
    bool Running() const { return process.Running(); }
    bool MarkButtonChecked() {
        return SendMessageA(GetDlgItem(process.main, kToolbar), TB_ISBUTTONCHECKED, kMarkButton, 0) != 0;
    }
    // Pixels of the marking's green in the verse item (offset from the caret's verse), as
    // the main window shows it.
    int GreenPixels(int offset) {
        RECT item = {};
        if (!RemoteRect(process.info.hProcess, text, TWM_GETITEMRECT, static_cast<WPARAM>(caret + offset), &item))
            return -1;
        RECT visible = {};
        GetClientRect(text, &visible);
        IntersectRect(&item, &item, &visible);
        MapWindowPoints(text, process.main, reinterpret_cast<POINT*>(&item), 2);
        RedrawWindow(process.main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ProgramResponds(process);
        const Capture c = Capture::Of(process.main);
        int green = 0;
        for (int y = item.top; y < item.bottom && y < c.height; ++y)
            for (int x = item.left; x < item.right && x < c.width; ++x)
                if (c.At(x, y) == kMarkedGreen) ++green;
        return green;
    }

    ProgramProcess process;
    HWND text = nullptr;
    HWND pane = nullptr;
    int caret = -1;
};

class ProgramSavingTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppDword("MultitransOpen", 0); }

    SavedAppKey savedKey;
};

TEST_F(ProgramSavingTest, MarkingsOnTheShippedFolderAreThereAtTheNextStart) {
    {
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.Start(ProgramFolder(), "KJV Joh 3:16"));
        ASSERT_NO_FATAL_FAILURE(program.Select(0));
        EXPECT_FALSE(program.MarkButtonChecked());
        ASSERT_NO_FATAL_FAILURE(program.PressCtrlM());
        EXPECT_TRUE(program.MarkButtonChecked()) << "John 3:16 marked with Ctrl+M";
        ASSERT_NO_FATAL_FAILURE(program.Select(1));
        EXPECT_FALSE(program.MarkButtonChecked());
        const std::vector<COLORREF> unmarked = program.MarkButtonLook();
        ASSERT_NO_FATAL_FAILURE(program.ClickMarkButton());
        EXPECT_TRUE(program.MarkButtonChecked()) << "John 3:17 marked with the toolbar button";
        EXPECT_NE(unmarked, program.MarkButtonLook()) << "the button looks pressed";
        ASSERT_NO_FATAL_FAILURE(program.ExpectShownMarked({0, 1}));
        EXPECT_EQ(0, program.GreenPixels(2));
        EXPECT_TRUE(SaveProgramScreenshot(program.process, "versilo-marked-verses.bmp"));
        EXPECT_EQ(1, CloseProgram(program.process));
    }
    EXPECT_TRUE(StoredMarked(John3(16)));
    EXPECT_TRUE(StoredMarked(John3(17)));
    EXPECT_FALSE(StoredMarked(John3(18)));

    Program again;
    ASSERT_NO_FATAL_FAILURE(again.Start(ProgramFolder(), "KJV Joh 3:16"));
    ASSERT_NO_FATAL_FAILURE(again.ExpectShownMarked({0, 1}));
    ASSERT_NO_FATAL_FAILURE(again.Select(0));
    EXPECT_TRUE(again.MarkButtonChecked());
    // Unmarked with the button: the button shows it, and so does the next start.
    ASSERT_NO_FATAL_FAILURE(again.ClickMarkButton());
    EXPECT_FALSE(again.MarkButtonChecked());
    EXPECT_EQ(1, CloseProgram(again.process));
    EXPECT_FALSE(StoredMarked(John3(16)));
    EXPECT_TRUE(StoredMarked(John3(17)));
}

TEST_F(ProgramSavingTest, WithoutTheReferenceNumberingTheMarkButtonShowsNothingMarked) {
    // A program folder of its own whose "Bibles" folder holds the KJV and no "kv61.vos".
    const std::string folder = WinePath(VERSILO_TEST_DIR) + "\\program-unnumbered\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "Bibles").c_str(), nullptr);
    EmptyFolder(folder + "Bibles\\");
    for (const char* file : {"Versilo.exe", "VoUtil.dll", "VoView.dll", "RyTxtUtl.dll", "Bibles\\KJV.vrsb"})
        ASSERT_TRUE(CopyFileA((ProgramFolder() + file).c_str(), (folder + file).c_str(), FALSE)) << file;
    const std::vector<BYTE> saved(16, 0xFF);
    SetAppValue(nullptr, "Green", REG_BINARY, saved.data(), static_cast<DWORD>(saved.size()));

    Program program;
    ASSERT_NO_FATAL_FAILURE(program.Start(folder, "KJV Joh 3:16"));
    ASSERT_NO_FATAL_FAILURE(program.Select(0));
    EXPECT_FALSE(program.MarkButtonChecked());
    const std::vector<COLORREF> unmarked = program.MarkButtonLook();
    ASSERT_FALSE(unmarked.empty());
    ASSERT_NO_FATAL_FAILURE(program.ClickMarkButton());
    EXPECT_FALSE(program.MarkButtonChecked()) << "a click marks nothing";
    EXPECT_EQ(unmarked, program.MarkButtonLook()) << "the button does not look pressed";
    ASSERT_NO_FATAL_FAILURE(program.PressCtrlM());
    EXPECT_FALSE(program.MarkButtonChecked()) << "Ctrl+M marks nothing";
    EXPECT_EQ(unmarked, program.MarkButtonLook());
    ASSERT_NO_FATAL_FAILURE(program.Select(3));
    EXPECT_EQ(0, program.GreenPixels(0));
    EXPECT_EQ(1, CloseProgram(program.process));
    // What an earlier run saved stays.
    std::vector<BYTE> green;
    ASSERT_TRUE(AppValue(nullptr, "Green", &green));
    EXPECT_EQ(saved, green);
}

TEST_F(ProgramSavingTest, TwoMainWindowsKeepEachOthersMarkings) {
    Program first, second;
    ASSERT_NO_FATAL_FAILURE(first.Start(ProgramFolder(), "KJV Joh 3:16"));
    ASSERT_NO_FATAL_FAILURE(second.Start(ProgramFolder(), "KJV Joh 3:16"));
    ASSERT_NE(first.process.main, second.process.main);
    ASSERT_NO_FATAL_FAILURE(first.Select(0));
    ASSERT_NO_FATAL_FAILURE(first.PressCtrlM());
    EXPECT_TRUE(first.MarkButtonChecked());
    ASSERT_NO_FATAL_FAILURE(second.Select(1));
    ASSERT_NO_FATAL_FAILURE(second.PressCtrlM());
    EXPECT_TRUE(second.MarkButtonChecked());
    // The first window closes first; the second, closed last, knows nothing of its marking.
    EXPECT_EQ(1, CloseProgram(first.process));
    EXPECT_TRUE(StoredMarked(John3(16)));
    EXPECT_EQ(1, CloseProgram(second.process));
    EXPECT_TRUE(StoredMarked(John3(16)));
    EXPECT_TRUE(StoredMarked(John3(17)));

    Program third;
    ASSERT_NO_FATAL_FAILURE(third.Start(ProgramFolder(), "KJV Joh 3:16"));
    ASSERT_NO_FATAL_FAILURE(third.ExpectShownMarked({0, 1}));
    EXPECT_EQ(1, CloseProgram(third.process));
}

// A user commentary outside "Lexicons", known to the program through the registry, whose
// entries "Joh 3:16" and "Joh 3:3" the test writes in.
std::string MakeNotesFile() {
    const std::string folder = WinePath(VERSILO_TEST_DIR) + "\\program-session-notes\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    EmptyFolder(folder);  // with any copy an earlier test's failed saves kept beside the file
    const std::string path = folder + "Notater.vrsn";
    ComPtr<IBibleStat> stat;
    ComPtr<IBibleLangStat> lang;
    ComPtr<IVoLexicon> lex;
    if (FAILED(BuildProtestantStat(stat.Put())) || FAILED(BuildNorwegianLangStat(stat.Get(), lang.Put())) ||
        FAILED(CreateOldVoLexFile(path.c_str(), lang.Get(), "Mine notater", lex.Put())))
        return "";
    for (const char* title : {"Mine notater", "Joh 3:16", "Joh 3:3"}) {
        int id = 0;
        if (FAILED(lex->AddEntry(title, &id))) return "";
    }
    if (FAILED(SaveLexicon(lex.Get()))) return "";
    SetAppString("lexicons", "UserList", "Notater.vrsn");
    SetAppString("lexicons\\Notater.vrsn", "Path", path);
    SetAppString(nullptr, "ActiveLexicon", "Mine notater");
    return path;
}

// The notes file made, the program started on it at John 3:16 and its commentary pane
// editing the note of "Joh 3:16".
class ProgramNotesTest : public ProgramSavingTest {
protected:
    void StartWithNotes(Program& program) {
        notes = MakeNotesFile();
        ASSERT_FALSE(notes.empty());
        ASSERT_NO_FATAL_FAILURE(program.Start(ProgramFolder(), "KJV Joh 3:16"));
        ASSERT_NO_FATAL_FAILURE(program.StartEditing());
        program.Choose("Joh 3:16");
    }
    std::string notes;
};

// The text of a commentary entry as its file holds it.
std::string EntryText(IVoLexicon* lex, const char* title) {
    int position = -1, id = 0;
    VARIANT_BOOL exact = VARIANT_FALSE;
    if (lex->FindEntry(title, &position, &exact) != S_OK || !exact || FAILED(lex->GetEntryId(position, &id)))
        return "(no entry)";
    char text[256] = "";
    lex->GetEntryText(id, text, sizeof text);
    return text;
}

TEST_F(ProgramNotesTest, TheEndOfTheSessionKeepsNotesMarkingsAndThePlace) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(StartWithNotes(program));
    // One note left for another entry (kept in the commentary in memory), one still in the box.
    program.Type("Guds kj\xE6rlighet gjelder hele verden.");
    program.Choose("Joh 3:3");
    program.Type("F\xF8""dt p\xE5 ny.");
    ASSERT_NO_FATAL_FAILURE(program.Select(0));
    ASSERT_NO_FATAL_FAILURE(program.PressCtrlM());
    EXPECT_TRUE(program.MarkButtonChecked());

    // The session ends as Windows ends it: the question, the end, and the process is gone.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(program.process.main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK,
                                    kReplyTimeout, &answer));
    EXPECT_EQ(TRUE, static_cast<BOOL>(answer));
    ASSERT_TRUE(SendMessageTimeoutA(program.process.main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK,
                                    kReplyTimeout, &answer));
    program.process.Kill();
    EXPECT_FALSE(program.process.Running());

    ComPtr<IVoLexicon> lex;
    ASSERT_EQ(S_OK, OpenVoLexFile(notes.c_str(), lex.Put()));
    EXPECT_EQ("Guds kj\xE6rlighet gjelder hele verden.", EntryText(lex.Get(), "Joh 3:16"));
    EXPECT_EQ("F\xF8""dt p\xE5 ny.", EntryText(lex.Get(), "Joh 3:3"));
    EXPECT_TRUE(StoredMarked(John3(16)));
    std::vector<BYTE> value;
    ASSERT_TRUE(AppValue(nullptr, "LastBible", &value));
    EXPECT_STREQ("KJV", reinterpret_cast<const char*>(value.data()));
    for (const auto& [name, expected] : {std::pair<const char*, LONG>{"LastBook", kJohn}, {"LastChapter", 2},
                                         {"LexiconOpen", 1}, {"MultitransOpen", 0}}) {
        ASSERT_TRUE(AppValue(nullptr, name, &value)) << name;
        EXPECT_EQ(expected, *reinterpret_cast<const LONG*>(value.data())) << name;
    }
    for (const char* name : {"Left", "Top", "Rigth", "Bottom", "ShowCmd"})
        EXPECT_TRUE(AppValue("Position", name, &value)) << name;
}

// Closing with a note that cannot be saved (another program, a backup or sync program,
// holds the notes file): the reader is told before anything closes, and the box stays until
// it is answered; the program stays open with the note as typed. Once the other program lets
// go, the reader's next step saves the note, and closing ends the program without a word.
TEST_F(ProgramNotesTest, ClosingWithANoteThatCannotBeSavedAsksAndStaysOpen) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(StartWithNotes(program));
    const char* const note = "Skrevet mens en annen holdt filen.";
    program.Type(note);
    auto holder = std::make_unique<FileHeldOpen>(notes);
    ASSERT_TRUE(holder->IsHeld());

    program.PressAltF4();
    const HWND box = program.WaitMessageBox(kReplyTimeout);
    ASSERT_TRUE(box) << "no message at closing";
    char message[256] = "";
    GetDlgItemTextA(box, 0xFFFF, message, sizeof message);
    EXPECT_STREQ("Klarte ikke lagre kommentarfilen Mine notater.", message);
    // The box waits for its answer: nothing closes it and the program goes on running.
    Sleep(3000);
    EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box));
    EXPECT_TRUE(program.Running());
    Capture::Of(box).SaveArtifact("versilo-close-save-failed.bmp");
    SetForegroundWindow(box);
    SendKey(VK_RETURN, 0);
    SendKey(VK_RETURN, KEYEVENTF_KEYUP);
    for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(box));
    ASSERT_TRUE(ProgramResponds(program.process));
    EXPECT_TRUE(IsWindowVisible(program.process.main));
    EXPECT_EQ(note, program.EditText());

    // The other program lets go; choosing the next entry saves the note.
    holder.reset();
    program.Choose("Joh 3:3");
    EXPECT_FALSE(FindProcessWindow(program.process.info.dwProcessId, "#32770"));
    program.PressAltF4();
    EXPECT_EQ(1, program.process.WaitExit(kReplyTimeout));
    ComPtr<IVoLexicon> lex;
    ASSERT_EQ(S_OK, OpenVoLexFile(notes.c_str(), lex.Put()));
    EXPECT_EQ(note, EntryText(lex.Get(), "Joh 3:16"));
}

// After a refused close the reader goes on: the file can be written again, and a note with
// a Greek word (which the notes file cannot keep) is pasted. Closing asks about that text
// and, once the reader agrees, saves it as the file keeps it with every other note.
TEST_F(ProgramNotesTest, AfterARefusedCloseANoteTheFileCannotKeepLosesNoOtherNote) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(StartWithNotes(program));
    const char* const plain = "Guds kj\xE6rlighet gjelder hele verden.";
    program.Type(plain);
    program.Choose("Joh 3:3");
    program.Type("F\xF8""dt p\xE5 ny.");
    auto holder = std::make_unique<FileHeldOpen>(notes);
    ASSERT_TRUE(holder->IsHeld());
    program.PressAltF4();
    HWND box = program.WaitMessageBox(kReplyTimeout);
    ASSERT_TRUE(box) << "no message at closing";
    EXPECT_EQ("Klarte ikke lagre kommentarfilen Mine notater.", Program::BoxText(box));
    ASSERT_TRUE(program.PressEnterOn(box));
    ASSERT_TRUE(ProgramResponds(program.process));

    holder.reset();
    ASSERT_NO_FATAL_FAILURE(program.PasteGreek());
    program.PressAltF4();
    box = program.WaitMessageBox(kReplyTimeout);
    ASSERT_TRUE(box) << "the program ended without a word";
    EXPECT_EQ("Teksten inneholder tegn som ikke kan lagres i kommentarfilen, og de blir lagret som '?'. "
              "Vil du lagre likevel?",
              Program::BoxText(box));
    Capture::Of(box).SaveArtifact("versilo-close-text-not-in-code-page.bmp");
    ASSERT_TRUE(program.PressEnterOn(box));
    EXPECT_EQ(1, program.process.WaitExit(kReplyTimeout));
    ComPtr<IVoLexicon> lex;
    ASSERT_EQ(S_OK, OpenVoLexFile(notes.c_str(), lex.Put()));
    EXPECT_EQ(plain, EntryText(lex.Get(), "Joh 3:16"));
    EXPECT_EQ("F\xF8""dt p\xE5 ny. ?????", EntryText(lex.Get(), "Joh 3:3"));
}

// Closing again after that message ends the program without asking twice: the note is
// given up knowingly, and the notes file is as it was last saved, whole.
TEST_F(ProgramNotesTest, ClosingAgainAfterTheMessageGivesTheNoteUp) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(StartWithNotes(program));
    const std::string saved = ReadWholeFile(notes);
    program.Type("Gitt opp.");
    FileHeldOpen holder(notes);
    ASSERT_TRUE(holder.IsHeld());
    program.PressAltF4();
    const HWND box = program.WaitMessageBox(kReplyTimeout);
    ASSERT_TRUE(box) << "no message at closing";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
    ASSERT_TRUE(ProgramResponds(program.process));

    program.PressAltF4();
    bool asked = false;
    for (int i = 0; i < 200 && program.Running(); ++i) {
        if (FindProcessWindow(program.process.info.dwProcessId, "#32770")) asked = true;
        Sleep(50);
    }
    EXPECT_FALSE(asked);
    EXPECT_EQ(1, program.process.WaitExit(kReplyTimeout));
    holder.Let();
    EXPECT_TRUE(saved == ReadWholeFile(notes));
    EXPECT_FALSE(FileExists(notes + ".new"));
    EXPECT_FALSE(FileExists(notes + ".bak"));
}

}  // namespace
