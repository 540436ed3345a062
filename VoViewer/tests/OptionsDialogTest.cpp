// The options dialog in this process: the interval boxes (a value the table lacks, and a
// stored 0 or 1 between verses that the box can't take), the first interval while the
// automatic start is off, browsing for a list (scripted, and once the real file dialog),
// the checks of OK and what OK saves.
#include "ViewerFixture.h"
#include "OptionsDlg.h"
#include "TestWindows.h"
#include "ViewerIds.h"
#include "ViewerUiFixture.h"
#include "WindowCapture.h"
#include <dlgs.h>

namespace {

// Ends active dialogs one at a time with 2 (IDCANCEL) until none is left; the watchdog in Run
// calls it so that a stuck DoModal returns.
void EndEveryDialog() {
    while (HWND dialog = DialogScript::ActiveDialog()) EndDialog(dialog, 2);
}

// A snapshot of one combo box: the text and item data of each item, the selected index (-1 when
// none), and whether the box is enabled.
struct Box {
    std::vector<std::string> texts;
    std::vector<int> minutes;
    int selection;
    bool enabled;
};

Box Read(HWND dialog, int id) {
    const HWND box = GetDlgItem(dialog, id);
    // The selection and enabled state are read first, then one text and one item-data value per
    // item.
    Box b{{}, {}, static_cast<int>(SendMessageA(box, CB_GETCURSEL, 0, 0)), IsWindowEnabled(box) != FALSE};
    const int count = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[300] = {};
        SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        b.texts.push_back(text);
        // In the interval boxes the item data holds the minutes; for the bible and list boxes it
        // is whatever the dialog stored.
        b.minutes.push_back(static_cast<int>(SendMessageA(box, CB_GETITEMDATA, i, 0)));
    }
    return b;
}

// CB_SETCURSEL alone sends no notification, so the CBN_SELENDOK a reader's pick would send is
// delivered by hand to make the dialog act on the change.
void Select(HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Every test starts with one bible, Egen, and two lists, Min with four entries and Annen with two,
// with Egen and Min chosen.
class OptionsDialogTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        WriteBible("Egen.vrsb", "EGN");
        WriteList("Min.vrsm", Entries({0, 4, 8, 12}));
        WriteList("Annen.vrsm", Entries({7, 9}));
        Choose("Egen", "Min");
    }
    INT_PTR Run(VoViewerApp& app, std::vector<DialogScript::Step> steps) { return Run(app, prompts, std::move(steps)); }
    INT_PTR Run(VoViewerApp& app, AViewerPrompts& with, std::vector<DialogScript::Step> steps) {
        // If the script stalls for 15 seconds, every dialog is ended; the test then fails on Fired
        // instead of hanging.
        Watchdog watchdog(15000, &EndEveryDialog);
        DialogScript script(std::move(steps));
        VoViewerOptionsDlg dialog(app, with);
        // The script's steps run against each dialog as it becomes active, in order; DoModal
        // returns what the dialog ended with, 1 or 2 in these tests.
        const INT_PTR result = dialog.DoModal(nullptr);
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(Watchdog::Fired());
        return result;
    }
    ScriptedPrompts prompts;
};

TEST_F(OptionsDialogTest, TheBoxesShowTheSettingsAndConfirmingWithoutChangeSavesNothing) {
    // 7 is not in the interval table; FirstInterval 0 is the "Ved oppstart" choice.
    SetViewerDword("Interval", 7);
    SetViewerDword("FirstInterval", 0);
    VoViewerApp app;
    ASSERT_EQ(kViewerReady, app.Init());
    Box interval, first, bibles, lists;
    // With nothing changed, OK ends the dialog with 2, the same result as cancel, and writes
    // nothing.
    EXPECT_EQ(2, Run(app, {[&](HWND dialog) {
                  // Forces a full repaint so the screenshot shows the painted controls.
                  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                  EXPECT_TRUE(Capture::Screenshot(dialog).SaveArtifact("viewer-options-dialog.bmp"));
                  interval = Read(dialog, IDC_INTERVAL);
                  first = Read(dialog, IDC_FIRST_INTERVAL);
                  bibles = Read(dialog, IDC_BIBLE);
                  lists = Read(dialog, IDC_REF_LIST);
                  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), IsDlgButtonChecked(dialog, IDC_HIDDEN_BUTTONS));
                  Command(dialog, IDOK);
              }}));
    // A value the table lacks is listed first; 0 and 1 minutes can't be had between verses.
    ASSERT_EQ(18u, interval.texts.size());
    // 18 items: the stored 7 first, then the table from 5 minutes up to a day, whose item data is
    // 1440 minutes.
    EXPECT_EQ("7 minutter", interval.texts[0]);
    EXPECT_EQ(0, interval.selection);
    EXPECT_EQ("5 minutter", interval.texts[1]);
    EXPECT_EQ("1 dag", interval.texts.back());
    EXPECT_EQ(1440, interval.minutes.back());
    // Index 10 of the first-interval box is 90 minutes, shown in hours and minutes.
    ASSERT_EQ(19u, first.texts.size());
    EXPECT_EQ("Ved oppstart", first.texts[first.selection]);
    EXPECT_EQ("1 time 30 min", first.texts[10]);
    EXPECT_EQ(90, first.minutes[10]);
    EXPECT_EQ((std::vector<std::string>{"Egen"}), bibles.texts);
    EXPECT_EQ(0, bibles.selection);
    ASSERT_EQ(3u, lists.texts.size());
    // Index 0 is the browse entry; Min and Annen follow.
    EXPECT_EQ("<Sl\xe5 opp...>", lists.texts[0]);
    EXPECT_EQ("Min", lists.texts[lists.selection]);
    // -1 here means the value was never stored, so OK saved no setting at all.
    EXPECT_EQ(-1, ViewerDword("AutoStart"));  // nothing written
}

TEST_F(OptionsDialogTest, AStoredIntervalTheBoxCantTakeShowsAndKeepsAValidOne) {
    // 0, 1 and -3 (stored as a DWORD) can't be used between verses; the box falls back to 5
    // minutes. A FirstInterval of -3 falls back to "Ved oppstart", and OK returns 1 and stores 5
    // and 0.
    for (int stored : {0, 1, -3}) {
        SetViewerDword("Interval", static_cast<DWORD>(stored));
        SetViewerDword("FirstInterval", static_cast<DWORD>(-3));
        VoViewerApp app;
        ASSERT_EQ(kViewerReady, app.Init());
        Box interval, first;
        EXPECT_EQ(1, Run(app, {[&](HWND dialog) {
                      interval = Read(dialog, IDC_INTERVAL);
                      first = Read(dialog, IDC_FIRST_INTERVAL);
                      Command(dialog, IDOK);
                  }}));
        EXPECT_EQ("5 minutter", interval.texts[interval.selection]) << stored;
        EXPECT_EQ("Ved oppstart", first.texts[first.selection]) << stored;
        EXPECT_EQ(5, ViewerDword("Interval")) << stored;
        EXPECT_EQ(0, ViewerDword("FirstInterval")) << stored;
    }
}

// Any stored value between verses that the table lacks, 2 to 4 minutes as well, is listed
// first as "%i minutter" and selected, and confirming keeps it.
TEST_F(OptionsDialogTest, AStoredIntervalTheTableLacksIsListedFirstAndKept) {
    // 2 to 4 lie below the table's lowest 5 minutes, 7 falls between its values, and 1000 is not
    // in it.
    for (int stored : {2, 3, 4, 7, 1000}) {
        SetViewerDword("Interval", static_cast<DWORD>(stored));
        SetViewerDword("HiddenButtons", 1);
        VoViewerApp app;
        ASSERT_EQ(kViewerReady, app.Init());
        Box interval;
        EXPECT_EQ(1, Run(app, {[&](HWND dialog) {
                      interval = Read(dialog, IDC_INTERVAL);
                      // CheckDlgButton sends no BN_CLICKED; the unchecked box is read only when OK
                      // saves.
                      CheckDlgButton(dialog, IDC_HIDDEN_BUTTONS, BST_UNCHECKED);  // a change, so OK saves
                      Command(dialog, IDOK);
                  }}));
        ASSERT_EQ(18u, interval.texts.size()) << stored;
        // The extra item carries the stored value both in its text and as its item data, and the
        // table itself starts at index 1.
        EXPECT_EQ(std::to_string(stored) + " minutter", interval.texts[0]);
        EXPECT_EQ(stored, interval.minutes[0]);
        EXPECT_EQ(0, interval.selection) << stored;
        EXPECT_EQ("5 minutter", interval.texts[1]) << stored;
        EXPECT_EQ(stored, ViewerDword("Interval"));
        EXPECT_EQ(0, ViewerDword("HiddenButtons"));
    }
}

// With AutoStart off, the first-interval box is disabled with no selection. Switching it on shows
// the stored 90 minutes, and switching it off clears the selection again. OK still keeps the
// stored 90 and AutoStart 0.
TEST_F(OptionsDialogTest, WithoutAutomaticStartTheFirstIntervalIsKept) {
    SetViewerDword("AutoStart", 0);
    SetViewerDword("FirstInterval", 90);
    VoViewerApp app;
    ASSERT_EQ(kViewerReady, app.Init());
    Box off, on, offAgain;
    EXPECT_EQ(1, Run(app, {[&](HWND dialog) {
                  off = Read(dialog, IDC_FIRST_INTERVAL);
                  CheckDlgButton(dialog, IDC_AUTO_START, BST_CHECKED);
                  // Each lambda is a separate script step, so the next one reads the dialog only
                  // after this command has been handled.
                  Command(dialog, IDC_AUTO_START);
              },
              [&](HWND dialog) {
                  on = Read(dialog, IDC_FIRST_INTERVAL);
                  CheckDlgButton(dialog, IDC_AUTO_START, BST_UNCHECKED);
                  Command(dialog, IDC_AUTO_START);
              },
              [&](HWND dialog) {
                  offAgain = Read(dialog, IDC_FIRST_INTERVAL);
                  CheckDlgButton(dialog, IDC_HIDDEN_BUTTONS, BST_UNCHECKED);  // the change that is saved
                  Command(dialog, IDOK);
              }}));
    EXPECT_EQ(-1, off.selection);
    EXPECT_FALSE(off.enabled);
    EXPECT_EQ("1 time 30 min", on.texts[on.selection]);
    EXPECT_TRUE(on.enabled);
    EXPECT_EQ(-1, offAgain.selection);
    EXPECT_EQ(90, ViewerDword("FirstInterval"));
    EXPECT_EQ(0, ViewerDword("HiddenButtons"));
    EXPECT_EQ(0, ViewerDword("AutoStart"));
    EXPECT_FALSE(app.GetSettings().hiddenButtons);
}

// The first browse is cancelled by the scripted prompts, which have no file yet, and the selection
// returns to Min. The second browse inserts the chosen list at index 1, as "...\\Reise", ahead of
// the dialog's own lists. OK then stores its full path and makes it the app's list.
TEST_F(OptionsDialogTest, ABrowsedListIsListedSecondAndTaken) {
    TempDir elsewhere;
    const std::string path = elsewhere.File("Reise.liste.vrsm");
    WriteList(path, Entries({12, 13}));
    VoViewerApp app;
    ASSERT_EQ(kViewerReady, app.Init());
    Box cancelled, browsed;
    EXPECT_EQ(1, Run(app, {[&](HWND dialog) {
                  Select(dialog, IDC_REF_LIST, 0);  // the reader cancels the file dialog
                  cancelled = Read(dialog, IDC_REF_LIST);
                  prompts.chosenFile = path;
                  Select(dialog, IDC_REF_LIST, 0);
                  browsed = Read(dialog, IDC_REF_LIST);
                  Command(dialog, IDOK);
              }}));
    // Each Select of index 0 opens the browse once.
    EXPECT_EQ(2, prompts.browsed);
    EXPECT_EQ("Min", cancelled.texts[cancelled.selection]);
    ASSERT_EQ(4u, browsed.texts.size());
    EXPECT_EQ(1, browsed.selection);
    EXPECT_EQ("...\\Reise", browsed.texts[1]);
    EXPECT_STREQ(path.c_str(), app.GetSettings().refList);
    EXPECT_STREQ("Reise", app.GetRefList().GetName());
    char text[64];
    // The current verse is the new list's first entry, 12.
    EXPECT_EQ(VerseRef(12), app.GetCurrentVerse(text, sizeof(text)));
    EXPECT_EQ(path, StoredString("VoViewer", "RefList"));
}

TEST_F(OptionsDialogTest, OkRefusesWhatCantBeUsedAndStaysOpen) {
    // A list over a numbering of another versification, which no table converts.
    static const GUID kForeign = {0x1F2E3D4C, 0x5B6A, 0x4798, {0x86, 0x75, 0x64, 0x53, 0x42, 0x31, 0x20, 0x1F}};
    ComPtr<IBibleStat> foreign;
    ASSERT_EQ(S_OK, LangStatOver(kForeign, {{3, 4}, {5}, {2, 2, 2}})->GetBibleStat(foreign.Put()));
    int ref = 0;
    ASSERT_EQ(S_OK, Handles(foreign.Get())->MakeRef(&ref, 0, 0, 0));
    WriteList("Fremmed.vrsm", {ref}, foreign.Get());
    ASSERT_TRUE(WriteWholeFile(Bibles() + "Skadet.vrsm", "ikke en liste"));
    VoViewerApp app;
    ASSERT_EQ(kViewerReady, app.Init());
    // CB_FINDSTRINGEXACT returns -1 when no item has that exact text.
    auto selectList = [](HWND dialog, const char* name) {
        const int index = static_cast<int>(SendDlgItemMessageA(dialog, IDC_REF_LIST, CB_FINDSTRINGEXACT, 0,
                                                               reinterpret_cast<LPARAM>(name)));
        Select(dialog, IDC_REF_LIST, index);
    };
    EXPECT_EQ(2, Run(app, {[&](HWND dialog) {
                  SendDlgItemMessageA(dialog, IDC_BIBLE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                  // Sent rather than posted, so each refused OK has shown its message and returned
                  // here with the dialog still open.
                  SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                  SendDlgItemMessageA(dialog, IDC_BIBLE, CB_SETCURSEL, 0, 0);
                  // Selecting index 0 without a notification leaves the browse entry selected
                  // without opening the file dialog, so OK sees no list.
                  SendDlgItemMessageA(dialog, IDC_REF_LIST, CB_SETCURSEL, 0, 0);
                  SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                  selectList(dialog, "Skadet");
                  SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                  selectList(dialog, "Fremmed");
                  SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                  EXPECT_TRUE(IsWindow(dialog));
                  Command(dialog, IDCANCEL);
              }}));
    EXPECT_EQ((std::vector<std::string>{
                  "Ingen bibel er valgt.",
                  "Ingen mannakornliste er valgt.",
                  "Klarte ikke \xe5pne mannakornfilen 'Skadet'.",
                  "Bibelen 'Egen' kan ikke brukes sammen med mannakornlisten 'Fremmed'.",
              }),
              prompts.messages);
    // Every refusal is an information box with only an OK button.
    for (UINT type : prompts.types) EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), type);
    // The refused choices change nothing: the list stays Min and Interval is never written.
    EXPECT_STREQ("Min", app.GetSettings().refList);
    EXPECT_EQ(-1, ViewerDword("Interval"));
}

// The real list browse: the open-file dialog gets the whole structure, so it shows the
// places bar.
TEST_F(OptionsDialogTest, TheListBrowseGetsTheWholeFileDialog) {
    VoViewerApp app;
    ASSERT_EQ(kViewerReady, app.Init());
    // The real prompts, so ChooseListFile opens the system's open-file dialog.
    VoViewerPrompts real;
    std::string title;
    bool placesBar = false;
    Box afterwards;
    EXPECT_EQ(2, Run(app, real,
                     {[&](HWND dialog) {
                          // Posted, so that the file dialog runs in the options dialog's loop.
                          SendDlgItemMessageA(dialog, IDC_REF_LIST, CB_SETCURSEL, 0, 0);
                          // A sent notification would keep this step inside the file dialog, and
                          // the script could not reach the step that cancels it.
                          PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_REF_LIST, CBN_SELENDOK),
                                       reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_REF_LIST)));
                      },
                      [&](HWND files) {
                          title = WindowText(files);
                          // ctl1 is the dlgs.h id of the places bar in the explorer-style dialog.
                          const HWND places = GetDlgItem(files, ctl1);
                          placesBar = places && IsWindowVisible(places);
                          Command(files, IDCANCEL);
                      },
                      [&](HWND dialog) {
                          afterwards = Read(dialog, IDC_REF_LIST);
                          Command(dialog, IDCANCEL);
                      }}));
    // The title is the kIdsBrowseTitle string that ChooseListFile loads.
    EXPECT_EQ("Bla opp referanse liste fil", title);
    EXPECT_TRUE(placesBar);
    EXPECT_EQ("Min", afterwards.texts[afterwards.selection]) << "cancelled: the list stays";
}

}  // namespace
