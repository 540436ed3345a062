// The commentary dialogs: the path of a new notes file as a table, and the dialogs on the
// desktop driven from a timer inside their own loops (the password prompt on a protected
// commentary, the create dialog, the titles list), each leaving a screenshot. The program
// folder's "Versilo.ini" names the build's "Bibles" (the KJV sample bible) and a scratch
// "Lexicons"; the documents folder is a scratch folder named in a scratch registry.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <string>
#include "BibleInfoList.h"
#include "CommentaryDialogIds.h"
#include "DataDirectories.h"
#include "DialogDriver.h"
#include "FileDialogView.h"
#include "LexCreateDlg.h"
#include "LexTitlesDlg.h"
#include "LexiconList.h"
#include "NorwegianNames.h"
#include "NotesPath.h"
#include "PasswordDlg.h"
#include "ProtestantCanon.h"
#include "ScratchRegistry.h"
#include "LexiconFiles.h"
#include "TestFiles.h"
#include "WindowCapture.h"

namespace {

// UpdateWindow paints the dialog before the capture, so the bitmap shows the text the step has
// just typed. EXPECT rather than ASSERT lets the calling step go on to press its button, so the
// dialog's loop still ends when a save fails.
void Screenshot(HWND dialog, const char* name) {
    UpdateWindow(dialog);
    EXPECT_TRUE(Capture::Screenshot(dialog).SaveArtifact(name));
}

// Each row gives the typed text, whether a documents folder is passed, the expected check, and the
// directory and name it splits into. Relative names resolve under documents, while full paths
// point into the separate folder other.
TEST(NotesPath, TheTypedPathToDirectoryAndName) {
    TempDir documents, other;
    const std::string docs = documents.Path();
    // Only "sub" is created. The relative row therefore finds its directory, while "finnes" under
    // other is never made and gives kNoDirectory.
    CreateDirectoryA(documents.File("sub").c_str(), nullptr);
    // The name alone is under 259 characters. The row expects it to become too long only once it
    // is joined to the documents folder and the extension.
    const std::string longName(240, 'n');
    // In the last row the name's length is counted back from 259: folder, one separator, name and
    // the five characters of ".vrsn". If other.Path() had 20 characters, the name would have
    // 259-20-1-5 = 233 'k's and the full path exactly 259. The kTooLong rows expect directory and
    // name to stay empty, while the kNoDirectory rows still get both filled.
    struct Row {
        const char* what;
        std::string typed;
        bool withDocuments;
        NotesPathCheck check;
        std::string directory, name;
    } rows[] = {
        {"a bare name lies in the documents folder", "Mine", true, NotesPathCheck::kOk, docs, "Mine"},
        {"the extension in capitals is the same file", "Mine.VRSN", true, NotesPathCheck::kOk, docs, "Mine"},
        {"another extension stays part of the name", "Mine.txt", true, NotesPathCheck::kOk, docs, "Mine.txt"},
        {"a relative directory under the documents folder", "sub\\Mine", true, NotesPathCheck::kOk, docs + "\\sub", "Mine"},
        {"a full path with a drive is used as typed", other.File("Mine"), true, NotesPathCheck::kOk, other.Path(), "Mine"},
        {"a missing directory", other.File("finnes\\ikke"), true, NotesPathCheck::kNoDirectory, other.File("finnes"), "ikke"},
        {"a bare name without a documents folder", "Mine", false, NotesPathCheck::kNoDirectory, "", "Mine"},
        {"260 characters and the extension", std::string(260, 'x'), true, NotesPathCheck::kTooLong, "", ""},
        {"the documents folder and a long relative path", longName, true, NotesPathCheck::kTooLong, "", ""},
        {"a full path of 259 characters fits", other.File(std::string(259 - other.Path().size() - 1 - 5, 'k')), true,
         NotesPathCheck::kOk, other.Path(), std::string(259 - other.Path().size() - 1 - 5, 'k')},
    };
    // SCOPED_TRACE tags every failed expectation with the row's description, so a failing row can
    // be told apart without an index.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NotesPath path;
        // A null documents folder stands for having none: a bare name then has no directory to lie
        // in, and only its name is filled.
        EXPECT_EQ(row.check, CheckNotesPath(row.typed.c_str(), row.withDocuments ? docs.c_str() : nullptr, &path));
        EXPECT_EQ(row.directory, path.directory);
        EXPECT_EQ(row.name, path.name);
    }
    // The table holds names without their extension. FullPath joins directory and name and adds
    // ".vrsn" in lowercase, which is why "Mine.VRSN" above came out as the same file.
    NotesPath path;
    ASSERT_EQ(NotesPathCheck::kOk, CheckNotesPath("Mine", docs.c_str(), &path));
    char full[MAX_PATH];
    path.FullPath(full);
    EXPECT_EQ(documents.File("Mine.vrsn"), full);
}

// Setup is split in two. The ini file is written once for the suite, while each test gets its own
// registry, temporary folders and stat objects.
class CommentaryDialogsTest : public ::testing::Test {
protected:
    // Runs once before the fixture's first test. The ini gets CRLF line ends, a Bibles entry for
    // the build's bin/Bibles directory taken through WinePath, and a Lexicons entry relative to
    // the program directory.
    static void SetUpTestSuite() {
        char program[kDirectoryCapacity];
        GetProgramDirectory(program);
        WriteWholeFile(std::string(program) + "Versilo.ini", "[Directories]\r\nBibles=" +
                                                                 WinePath(VERSILO_BINARY_DIR "/bin/Bibles") +
                                                                 "\r\nLexicons=.\\scratch\\Lexicons\r\n");
        // The parent is made before its child because CreateDirectoryA makes one level only. The
        // results are not checked, so folders left by an earlier run do not stop the setup.
        CreateDirectoryA((std::string(program) + "scratch").c_str(), nullptr);
        CreateDirectoryA((std::string(program) + "scratch\\Lexicons").c_str(), nullptr);
    }
    // The Personal value under Shell Folders is set to the test's own documents folder with a
    // trailing backslash. The create dialog's hint and bare names are expected to resolve to that
    // folder.
    void SetUp() override {
        ASSERT_TRUE(registry.Ready());
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER,
                                                 "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                                 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        const std::string personal = documents.Path() + "\\";
        // The size counts the terminating NUL, as a REG_SZ value needs.
        RegSetValueExA(key, "Personal", 0, REG_SZ, reinterpret_cast<const BYTE*>(personal.c_str()),
                       static_cast<DWORD>(personal.size() + 1));
        RegCloseKey(key);
        // The bible stat comes first because the Norwegian language stat is built from it.
        ASSERT_EQ(S_OK, BuildProtestantStat(stat.Put()));
        ASSERT_EQ(S_OK, BuildNorwegianLangStat(stat.Get(), langStat.Put()));
    }

    // Writes a notes file of the old format under the given name with the fixture's language stat.
    // EXPECT is used because the helper returns a value; callers that need only the file on disk
    // drop the returned object.
    ComPtr<IVoLexicon> Make(const std::string& path, const char* name) {
        ComPtr<IVoLexicon> lexicon;
        EXPECT_EQ(S_OK, CreateOldVoLexFile(path.c_str(), langStat.Get(), name, lexicon.Put()));
        return lexicon;
    }
    // Sets the control's text with one message, without keystrokes.
    static void Type(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }
    // The step that presses button id of the dialog titled expected.
    static DialogDriver::Step Press(const char* expected, int id) {
        // The step accepts only a dialog with the expected title and reports false, pressing
        // nothing, for any other. The lambda copies the pointer and id because it outlives this
        // call.
        return [expected, id](HWND dialog, const std::string& title) {
            if (title != expected) return false;
            DialogDriver::Press(dialog, id);
            return true;
        };
    }

    // The registry comes first among the members, so it is set up before SetUp writes the Personal
    // value. documents is the folder registered as the documents folder; elsewhere holds files
    // outside it.
    ScratchRegistry registry;
    TempDir documents, elsewhere;
    ComPtr<IBibleStat> stat;
    ComPtr<IBibleLangStat> langStat;
};

// The file is written protected and saved inside a block, so the lexicon object is released before
// item.Load reads the file back.
TEST_F(CommentaryDialogsTest, ThePasswordPromptUnlocksOnlyWithTheRightPassword) {
    const std::string path = elsewhere.File("Beskyttet.vrsn");
    const std::string password = "abcdefghijklmnopqrstuvwxyz01234";  // 31 characters, the most
    {
        ComPtr<IVoLexicon> lexicon = Make(path, "beskyttet");
        ASSERT_EQ(S_OK, lexicon->SetPassword("", password.c_str()));
        ASSERT_EQ(S_OK, lexicon->SetProtection(1));
        ASSERT_EQ(S_OK, SaveLexicon(lexicon.Get()));
    }
    VoLexiconItem item;
    item.Load(path.c_str());
    ASSERT_TRUE(item.IsOpen());
    // Before the prompt the loaded item refuses changes.
    ASSERT_EQ(kLexNoChanges, item.GetAccess());

    std::string prompt, refusal;
    // The steps run in order: a wrong password, the message box that refuses it, and the prompt
    // shown again and answered with the right password.
    DialogDriver driver({
        [&](HWND dialog, const std::string& title) {
            EXPECT_EQ("Oppgi Passord", title);
            char text[256] = {};
            GetDlgItemTextA(dialog, kIdcPasswordPrompt, text, sizeof text);
            prompt = text;
            Type(dialog, kIdcPassword, "feil");
            Screenshot(dialog, "commentary-password-dialog.bmp");
            DialogDriver::Press(dialog, IDOK);
            return true;
        },
        [&](HWND box, const std::string& title) {
            EXPECT_EQ("Versilo", title);
            refusal = DialogDriver::MessageText(box);
            DialogDriver::Press(box, IDOK);
            return true;
        },
        [&](HWND dialog, const std::string& title) {
            // The title check keeps this step for the prompt's second showing, not for a message
            // box.
            if (title != "Oppgi Passord") return false;
            // Typed longer than the field holds: the first 31 characters are the password.
            Type(dialog, kIdcPassword, password + "567");
            DialogDriver::Press(dialog, IDOK);
            return true;
        },
    });
    VoProvidePasswordDlg dialog(item);
    // IDOK comes back only from the third step. The wrong password kept the dialog open, which is
    // why the prompt appeared twice.
    EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
    EXPECT_EQ("Beskyttet er passordbeskyttet. Du m\xE5 oppgi passordet for \xE5 kunne gj\xF8re endringer.", prompt);
    EXPECT_EQ("Det oppgitte passordet er ikke korrekt.", refusal);
    // An access of 0 means the item no longer carries kLexNoChanges.
    EXPECT_EQ(0, item.GetAccess()) << "unlocked";
}

// The right password is typed but Cancel is pressed, so the item stays locked: the typed text is
// not what unlocks it.
TEST_F(CommentaryDialogsTest, APasswordPromptThatIsCancelledLeavesTheCommentaryLocked) {
    const std::string path = elsewhere.File("Laast.vrsn");
    {
        ComPtr<IVoLexicon> lexicon = Make(path, "L\xE5st");
        ASSERT_EQ(S_OK, lexicon->SetPassword("", "hemmelig"));
        ASSERT_EQ(S_OK, lexicon->SetProtection(1));
        ASSERT_EQ(S_OK, SaveLexicon(lexicon.Get()));
    }
    VoLexiconItem item;
    item.Load(path.c_str());
    // The one step checks no title, since the prompt is the only dialog expected.
    DialogDriver driver({[](HWND dialog, const std::string&) {
        Type(dialog, kIdcPassword, "hemmelig");
        DialogDriver::Press(dialog, IDCANCEL);
        return true;
    }});
    VoProvidePasswordDlg dialog(item);
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    EXPECT_EQ(kLexNoChanges, item.GetAccess());
}

// Four attempts run in order: a path that is too long, a missing directory, an existing file
// answered No, and a new name. Each refusal's message box text is gathered into messages,
// separated by '|'.
TEST_F(CommentaryDialogsTest, TheCreateDialogChecksThePathAndMakesTheFile) {
    VoLexiconList list;
    VoBibleInfoList bibles;
    // The bible combo box needs at least one entry; index 0 is expected to be selected because
    // bibles.GetOrderAt(0) is passed as the active bible.
    ASSERT_GT(bibles.GetCount(), 0) << "the KJV sample bible";
    const std::string existing = documents.File("Finnes.vrsn");
    Make(existing, "Finnes");
    // The message quotes only the first 64 characters of this path followed by "...".
    const std::string tooLong(300, 'x');
    std::string hint, messages;
    DialogDriver driver({
        [&](HWND dialog, const std::string& title) {
            EXPECT_EQ("Opprett ny fil for kommentarer", title);
            char text[512] = {};
            GetDlgItemTextA(dialog, kIdcCreateHint, text, sizeof text);
            hint = text;
            EXPECT_EQ(0, SendDlgItemMessageA(dialog, kIdcCreateBible, CB_GETCURSEL, 0, 0)) << "the active bible";
            Type(dialog, kIdcCreatePath, tooLong);
            DialogDriver::Press(dialog, IDOK);
            return true;
        },
        [&](HWND box, const std::string&) {
            messages += DialogDriver::MessageText(box) + "|";
            DialogDriver::Press(box, IDOK);
            return true;
        },
        [&](HWND dialog, const std::string& title) {
            if (title != "Opprett ny fil for kommentarer") return false;
            Type(dialog, kIdcCreatePath, elsewhere.File("finnes\\ikke"));
            DialogDriver::Press(dialog, IDOK);
            return true;
        },
        [&](HWND box, const std::string&) {
            messages += DialogDriver::MessageText(box) + "|";
            DialogDriver::Press(box, IDOK);
            return true;
        },
        [&](HWND dialog, const std::string& title) {
            if (title != "Opprett ny fil for kommentarer") return false;
            Type(dialog, kIdcCreatePath, "FINNES.VRSN");  // the existing file: asked, and No keeps it
            DialogDriver::Press(dialog, IDOK);
            return true;
        },
        [&](HWND box, const std::string&) {
            messages += DialogDriver::MessageText(box) + "|";
            DialogDriver::Press(box, IDNO);
            return true;
        },
        [&](HWND dialog, const std::string& title) {
            if (title != "Opprett ny fil for kommentarer") return false;
            Type(dialog, kIdcCreatePath, "Mine notater");
            Screenshot(dialog, "commentary-create-dialog.bmp");
            DialogDriver::Press(dialog, IDOK);
            return true;
        },
    });
    // The dialog returns IDOK only after the fourth attempt; each refusal left it open for the
    // next step.
    VoLexCreateDlg dialog(list, bibles, bibles.GetOrderAt(0));
    ASSERT_EQ(IDOK, dialog.DoModal(nullptr));
    // The hint names the documents folder registered in SetUp.
    EXPECT_EQ("Dersom du ikke oppgir en fullstendig sti, blir filen liggende under katalogen '" + documents.Path() + "'.",
              hint);
    // The third message shows the name as typed in capitals but the extension in lowercase. The
    // existing file was found all the same, because Windows file names match without regard to
    // case.
    EXPECT_EQ("Stien '" + tooLong.substr(0, 64) + "...' er for lang. En fullstendig sti kan ha h\xF8yst 259 tegn.|" +
                  "'" + elsewhere.File("finnes") + "' er ikke en gyldig eksisterende katalog.|" + "Filen '" + documents.File("FINNES.vrsn") +
                  "' eksisterer allerede og vil bli overskrevet.\nEr du sikker p\xE5 at du vil opprette en ny fil med "
                  "dette navnet?|",
              messages);
    // The bare name lands in the documents folder with ".vrsn" added, and the name stored in the
    // file is the typed name without an extension.
    const std::string created = documents.File("Mine notater.vrsn");
    EXPECT_EQ(created, dialog.GetPath());
    ComPtr<IVoLexicon> lexicon;
    ASSERT_EQ(S_OK, OpenVoLexFile(created.c_str(), lexicon.Put()));
    char name[64] = {};
    lexicon->GetName(name);
    EXPECT_STREQ("Mine notater", name);
    // Answering No left the existing file in place.
    EXPECT_TRUE(IsExistingFile(existing.c_str())) << "No kept the existing file";
}

// The rows of the titles list: names and item data.
std::vector<std::pair<std::string, LPARAM>> Rows(HWND list) {
    // Each row is read with LVM_GETITEMA into a 64-byte buffer, enough for the names used here,
    // together with its item data.
    std::vector<std::pair<std::string, LPARAM>> rows;
    for (int r = 0, n = ListView_GetItemCount(list); r < n; ++r) {
        char text[64] = {};
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = r;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        rows.push_back({text, item.lParam});
    }
    return rows;
}

// Three commentaries are made and added, with Gamma current. The steps remove Alfa, read the rows,
// create Delta through the create dialog, uncheck Beta and press OK.
TEST_F(CommentaryDialogsTest, TheTitlesDialogRemovesAddsAndSwitches) {
    VoLexiconList list;
    for (const char* name : {"Alfa", "Beta", "Gamma"}) Make(elsewhere.File(std::string(name) + ".vrsn"), name);
    for (const char* name : {"Alfa", "Beta", "Gamma"})
        ASSERT_GE(list.AddFile(elsewhere.File(std::string(name) + ".vrsn").c_str()), 0);
    // current is passed by pointer, so the dialog can move it as rows shift.
    int current = 2;
    VoBibleInfoList bibles;
    using Rows_t = std::vector<std::pair<std::string, LPARAM>>;
    Rows_t atStart, afterRemove, afterNew;
    bool removableCurrent = true;
    DialogDriver driver({
        [&](HWND dialog, const std::string& title) {
            EXPECT_EQ("Titler i kommentarvindu", title);
            const HWND rows = GetDlgItem(dialog, kIdcTitlesList);
            atStart = Rows(rows);
            // The current commentary cannot be removed.
            ListView_SetItemState(rows, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            removableCurrent = IsWindowEnabled(GetDlgItem(dialog, kIdcRemoveTitle)) != FALSE;
            ListView_SetItemState(rows, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            Screenshot(dialog, "commentary-titles-dialog.bmp");
            DialogDriver::Press(dialog, kIdcRemoveTitle);
            return true;
        },
        [&](HWND dialog, const std::string&) {
            afterRemove = Rows(GetDlgItem(dialog, kIdcTitlesList));
            DialogDriver::Press(dialog, kIdcNewTitle);
            return true;
        },
        [&](HWND dialog, const std::string& title) {
            if (title != "Opprett ny fil for kommentarer") return false;
            // A bare name, so Delta is created in the documents folder.
            Type(dialog, kIdcCreatePath, "Delta");
            DialogDriver::Press(dialog, IDOK);
            return true;
        },
        [&](HWND dialog, const std::string& title) {
            if (title != "Titler i kommentarvindu") return false;
            const HWND rows = GetDlgItem(dialog, kIdcTitlesList);
            afterNew = Rows(rows);
            // After Alfa's removal row 0 is Beta, and unchecking it closes Beta once OK is
            // pressed.
            ListView_SetCheckState(rows, 0, FALSE);  // Beta off
            DialogDriver::Press(dialog, IDOK);
            return true;
        },
    });
    VoLexTitlesDlg dialog(list, &current, bibles, bibles.GetCount() ? bibles.GetOrderAt(0) : 0);
    ASSERT_EQ(IDOK, dialog.DoModal(nullptr));
    EXPECT_EQ((Rows_t{{"Alfa", 0}, {"Beta", 1}, {"Gamma", 2}}), atStart);
    EXPECT_FALSE(removableCurrent);
    // The item data follows the rows' new indices: Beta and Gamma move down to 0 and 1.
    EXPECT_EQ((Rows_t{{"Beta", 0}, {"Gamma", 1}}), afterRemove);
    // Gamma moved from index 2 to 1 when Alfa was removed ahead of it.
    EXPECT_EQ(1, current) << "still Gamma";
    EXPECT_EQ((Rows_t{{"Beta", 0}, {"Gamma", 1}, {"Delta", 2}}), afterNew);
    ASSERT_EQ(3, list.GetCount());
    EXPECT_STREQ("Delta", list.GetAt(2).GetName());
    EXPECT_EQ(documents.File("Delta.vrsn"), list.GetAt(2).GetPath());
    EXPECT_FALSE(list.GetAt(0).IsOpen()) << "Beta switched off";
    EXPECT_TRUE(list.GetAt(1).IsOpen());
}

// The structure a notes-file dialog was given, as its hook sees it: the lParam of the
// WM_INITDIALOG of the hook's child dialog inside a file dialog titled title.
class FileDialogWatch {
public:
    // A WH_CALLWNDPROC hook on this thread sees every sent message before the window procedure
    // does. Only one watch can be live at a time, because the hook procedure finds it through the
    // static current_.
    explicit FileDialogWatch(const char* title) : title_(title) {
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, &FileDialogWatch::OnCall, nullptr, GetCurrentThreadId());
    }
    // Unhooking before clearing current_ keeps the hook from running with no watch to fill.
    ~FileDialogWatch() {
        if (hook_) UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    bool Hooked() const { return hook_ != nullptr; }
    std::vector<DWORD> sizes;

private:
    // An Explorer-style file dialog with a hook creates a child dialog whose WM_INITDIALOG lParam
    // points to the OPENFILENAMEA it was given. That child is told apart by WS_CHILD and by its
    // parent's title. Each such call records lStructSize, and the message is always passed on down
    // the hook chain.
    static LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        FileDialogWatch* self = current_;
        if (self && code == HC_ACTION && call->message == WM_INITDIALOG &&
            (GetWindowLongPtrA(call->hwnd, GWL_STYLE) & WS_CHILD)) {
            char title[256] = {};
            GetWindowTextA(GetParent(call->hwnd), title, sizeof title);
            if (self->title_ == title && call->lParam)
                self->sizes.push_back(reinterpret_cast<const OPENFILENAMEA*>(call->lParam)->lStructSize);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // An inline static member lets the class define current_ inside its own body.
    static inline FileDialogWatch* current_ = nullptr;
    std::string title_;
    HHOOK hook_ = nullptr;
};

// The open dialog of " &Åpne tittel..." and the save dialog of the create dialog's
// "Bla gjennom..." get the whole structure, and so the places bar.
TEST_F(CommentaryDialogsTest, TheNotesFileDialogsGetTheWholeStructure) {
    // The file dialog is opened twice: from the titles dialog's open button, and from the create
    // dialog's Browse. Both are cancelled, and the dialogs are then closed in reverse order.
    VoLexiconList list;
    VoBibleInfoList bibles;
    int current = -1;
    const char* const fileTitle = "Velg sti for kommentarfilen";
    FileDialogWatch watch(fileTitle);
    ASSERT_TRUE(watch.Hooked());
    std::vector<bool> placesBar;
    const auto fileDialog = [&](HWND dialog, const std::string& title) {
        if (title != fileTitle) return false;
        // ctl1 from dlgs.h is the control the test takes for the places bar.
        const HWND places = GetDlgItem(dialog, ctl1);
        placesBar.push_back(places && IsWindowVisible(places));
        DialogDriver::Press(dialog, IDCANCEL);
        return true;
    };
    const char* const titles = "Titler i kommentarvindu";
    const char* const create = "Opprett ny fil for kommentarer";
    DialogDriver driver({Press(titles, kIdcOpenTitle), fileDialog, Press(titles, kIdcNewTitle),
                         Press(create, kIdcBrowse), fileDialog, Press(create, IDCANCEL), Press(titles, IDCANCEL)});
    VoLexTitlesDlg dialog(list, &current, bibles, bibles.GetCount() ? bibles.GetOrderAt(0) : 0);
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    // Each of the two file dialogs is expected to report the full sizeof(OPENFILENAMEA) as its
    // structure size.
    EXPECT_EQ((std::vector<DWORD>{sizeof(OPENFILENAMEA), sizeof(OPENFILENAMEA)}), watch.sizes);
    EXPECT_EQ((std::vector<bool>{true, true}), placesBar);
}

// The open dialog of " &Åpne tittel..." offers each type of the notes-file filter, the first
// chosen, and lists only the files of the chosen type, in a folder of notes files old and
// new among a library and a backup copy.
TEST_F(CommentaryDialogsTest, TheNotesFileDialogOffersEachTypeAndListsOnlyItsFiles) {
    // Five files: two new notes files, one old, a library and a backup whose last extension is
    // .bak.
    TempDir folder;
    for (const char* name : {"Mine.vrsn", "Andre.vrsn", "Gamle.vol", "VoUtil.dll", "Mine.vrsn.bak"})
        ASSERT_TRUE(WriteWholeFile(folder.File(name), "x"));
    VoLexiconList list;
    VoBibleInfoList bibles;
    int current = -1;
    const char* const titles = "Titler i kommentarvindu";
    std::vector<FileDialogView> views;
    DialogDriver driver({Press(titles, kIdcOpenTitle),
                         [&](HWND dialog, const std::string& title) {
                             // The step returns false until the dialog shows the test's folder, so
                             // views are taken only of that folder.
                             if (title != "Velg sti for kommentarfilen" || !FileDialogView::Shows(dialog, folder.Path()))
                                 return false;
                             views.push_back(FileDialogView::Of(dialog));
                             Screenshot(dialog, "commentary-notes-file-dialog.bmp");
                             // The first view keeps the type chosen on opening; the next two are
                             // taken after types 1 and 2 are chosen.
                             for (int type : {1, 2}) {
                                 FileDialogView::ChooseType(dialog, type);
                                 views.push_back(FileDialogView::Of(dialog));
                             }
                             DialogDriver::Press(dialog, IDCANCEL);
                             return true;
                         },
                         Press(titles, IDCANCEL)});
    VoLexTitlesDlg dialog(list, &current, bibles, bibles.GetCount() ? bibles.GetOrderAt(0) : 0);
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    ASSERT_EQ(3u, views.size());
    const std::vector<std::string> types = {"Notatfiler (*.vrsn)", "Gamle notatfiler (*.vol)", "Alle filer (*.*)"};
    const std::vector<std::vector<std::string>> listed = {
        {"Andre.vrsn", "Mine.vrsn"},
        {"Gamle.vol"},
        {"Andre.vrsn", "Gamle.vol", "Mine.vrsn", "Mine.vrsn.bak", "VoUtil.dll"},
    };
    // View i was taken with type i chosen, which is why chosenType must equal the index. Sorted()
    // compares the names without regard to the list's own order, and the backup appears only under
    // "Alle filer".
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(types, views[i].types) << i;
        EXPECT_EQ(static_cast<int>(i), views[i].chosenType);
        EXPECT_EQ(listed[i], views[i].Sorted()) << i;
    }
}

}  // namespace
