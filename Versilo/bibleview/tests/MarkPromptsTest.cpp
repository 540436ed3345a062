// The program's marking prompts on the real common dialogs and message boxes, each driven
// from a thread timer inside its own modal loop; the export dialog leaves a screenshot.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "DialogDriver.h"
#include "FileDialogView.h"
#include "MarkCommands.h"
#include "TestFiles.h"
#include "WindowCapture.h"

namespace {

TEST(MarkingPrompts, TheExportDialogGivesThePathWithItsExtension) {
    TempDir dir;
    const std::string typed = dir.File("mine");
    VoMarkingPrompts prompts(nullptr);
    // "old" is in path beforehand, so the test shows that the whole path is replaced by the chosen
    // file.
    char path[MAX_PATH] = "old";
    std::string title;
    // The handler runs when the dialog shows and receives the dialog window and its title. It
    // records the title, saves a screenshot, types the name and presses OK.
    DialogDriver driver({[&](HWND dialog, const std::string& shown) {
        title = shown;
        EXPECT_TRUE(Capture::Screenshot(dialog).SaveArtifact("marking-export-dialog.bmp"));
        // The typed name has no extension. The ".vrsv" expected below can only come from the
        // default extension that ChoosePath sets.
        SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(typed.c_str()));
        SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(typed.c_str()));
        DialogDriver::Press(dialog, IDOK);
        return true;
    }});
    ASSERT_TRUE(prompts.ChooseExportPath(path, sizeof(path)));
    EXPECT_EQ("Eksporter fargemarkeringer", title);
    EXPECT_EQ(typed + ".vrsv", path);
}

TEST(MarkingPrompts, ACancelledImportDialogGivesNoPath) {
    VoMarkingPrompts prompts(nullptr);
    // After a cancel only the return value and the title are checked, not what path holds.
    char path[MAX_PATH] = "old";
    std::string title;
    DialogDriver driver({[&](HWND dialog, const std::string& shown) {
        title = shown;
        DialogDriver::Press(dialog, IDCANCEL);
        return true;
    }});
    EXPECT_FALSE(prompts.ChooseImportPath(path, sizeof(path)));
    EXPECT_EQ("Importer fargemarkeringer", title);
}

// The import dialog offers each type of its filter, the first chosen, and lists only the
// files of the chosen type, in a folder of marking files among others.
TEST(MarkingPrompts, TheImportDialogOffersEachTypeAndListsOnlyItsFiles) {
    // Two .vrsv files sit among a notes file, a library and a .vrsv.bak file. The first file type
    // must hide those three.
    TempDir folder;
    for (const char* name : {"Mine.vrsv", "Andre.vrsv", "Notater.vrsn", "VoUtil.dll", "Mine.vrsv.bak"})
        ASSERT_TRUE(WriteWholeFile(folder.File(name), "x"));
    VoMarkingPrompts prompts(nullptr);
    char path[MAX_PATH] = "old";
    std::vector<FileDialogView> views;
    DialogDriver driver({[&](HWND dialog, const std::string& title) {
        // The handler returns false, leaving the dialog untouched, until the import dialog shows
        // the temporary folder.
        if (title != "Importer fargemarkeringer" || !FileDialogView::Shows(dialog, folder.Path())) return false;
        views.push_back(FileDialogView::Of(dialog));
        EXPECT_TRUE(Capture::Screenshot(dialog).SaveArtifact("marking-import-dialog.bmp"));
        // Type indexes start at zero, so 1 is "Alle filer (*.*)", as chosenType in the second view
        // confirms.
        FileDialogView::ChooseType(dialog, 1);
        views.push_back(FileDialogView::Of(dialog));
        DialogDriver::Press(dialog, IDCANCEL);
        return true;
    }});
    EXPECT_FALSE(prompts.ChooseImportPath(path, sizeof(path)));
    ASSERT_EQ(2u, views.size());
    const std::vector<std::string> types = {"Fargemarkeringsfiler (*.vrsv)", "Alle filer (*.*)"};
    EXPECT_EQ(types, views[0].types);
    EXPECT_EQ(0, views[0].chosenType);
    // Sorted() makes the check independent of listing order. Mine.vrsv.bak is left out because its
    // last extension is .bak.
    EXPECT_EQ((std::vector<std::string>{"Andre.vrsv", "Mine.vrsv"}), views[0].Sorted());
    EXPECT_EQ(types, views[1].types);
    EXPECT_EQ(1, views[1].chosenType);
    EXPECT_EQ((std::vector<std::string>{"Andre.vrsv", "Mine.vrsv", "Mine.vrsv.bak", "Notater.vrsn", "VoUtil.dll"}),
              views[1].Sorted());
}

// With a null owner the box still carries the program title, the same text as string 103.
TEST(MarkingPrompts, MessagesCarryTheProgramTitleAndAnswerTheButton) {
    VoMarkingPrompts prompts(nullptr);
    std::string title, text;
    DialogDriver driver({[&](HWND box, const std::string& shown) {
        title = shown;
        text = DialogDriver::MessageText(box);
        DialogDriver::Press(box, IDNO);
        return true;
    }});
    // ShowMessage passes the pressed button back unchanged, so IDNO comes back.
    EXPECT_EQ(IDNO, prompts.ShowMessage("Sikker?", MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ("Versilo", title);
    EXPECT_EQ("Sikker?", text);
}

}  // namespace
