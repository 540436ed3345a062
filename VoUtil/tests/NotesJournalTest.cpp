// A notes file is never read as the notes while a write in place may have left it in part:
// the open finishes the write from the journal beside it, or, where the file is not what
// such a write leaves, keeps the journal's notes for the reader and names them. A file
// another program put in place after a save is never taken for the one saved, and a save
// that would reach the size limit writes nothing.
#include <gtest/gtest.h>
#include <functional>
#include "Handles.h"
#include "IVoLexicon.h"
#include "UserLexTestSupport.h"

using namespace lextest;

namespace {

class NotesJournal : public LexFileTest {
protected:
    void SetUp() override {
        LexFileTest::SetUp();
        old_ = MakeSmallCommentary();
        oldBytes_ = ReadWholeFile(path_);
        {
            ComPtr<IVoLexicon> lex = Open(path_);
            AddEntry(lex.Get(), "Isak", std::string(200000, 'i').c_str());
            ASSERT_EQ(S_OK, SaveLex(lex.Get()));
            new_ = Entries(lex.Get());
        }
        newBytes_ = ReadWholeFile(path_);
        ASSERT_GT(newBytes_.size(), oldBytes_.size());
        const std::string other = dir_.File("other.vrsn");
        {
            ComPtr<IVoLexicon> lex = CreateCommentary(other, "Andres");
            AddEntry(lex.Get(), "Jakob", "Israel");
            ASSERT_EQ(S_OK, SaveLex(lex.Get()));
            other_ = Entries(lex.Get());
        }
        otherBytes_ = ReadWholeFile(other);
    }

    // What a write in place that may not have finished leaves: the file holding `file`, the
    // journal with the new bytes and, with backup, the copy as last saved (else none).
    bool LeaveUnfinishedWrite(const std::string& file, bool backup = true) const {
        if (!backup) DeleteFileA((path_ + ".bak").c_str());
        return WriteWholeFile(path_, file) && WriteWholeFile(path_ + ".journal", newBytes_) &&
               (!backup || WriteWholeFile(path_ + ".bak", oldBytes_));
    }

    // The paths of the copies kept for the reader beside the file.
    std::vector<std::string> KeptCopies() const {
        std::vector<std::string> found;
        WIN32_FIND_DATAA data;
        FindHandle find(FindFirstFileA((path_ + ".*.new").c_str(), &data));
        if (find.IsValid()) {
            do {
                found.push_back(dir_.File(data.cFileName));
            } while (FindNextFileA(find.Get(), &data));
        }
        return found;
    }

    std::vector<EntryView> old_, new_, other_;
    std::string oldBytes_, newBytes_, otherBytes_;
};

// What a write in place of newBytes_ over oldBytes_ leaves when it stops after `written`
// bytes: the new bytes so far, the old after them.
std::string StoppedAt(const std::string& news, const std::string& old, size_t written) {
    return news.substr(0, written) + (written < old.size() ? old.substr(written) : std::string());
}

struct JournalCase {
    const char* what;
    // The file's content, from the old, new and another program's bytes.
    std::function<std::string(const std::string&, const std::string&, const std::string&)> file;
    bool backup;        // the copy of the file as last saved lies beside it
    HRESULT opened;
    const char* reads;  // "new", "old" or "other"
    bool kept;          // the journal's notes are kept for the reader
};

}  // namespace

TEST_F(NotesJournal, AnOpenFinishesAWriteInPlaceOrKeepsItsNotesAndNamesThem) {
    const JournalCase cases[] = {
        {"the write was whole, the journal left", [](auto&, auto& news, auto&) { return news; }, true, S_OK,
         "new", false},
        {"the write had not begun", [](auto& old, auto&, auto&) { return old; }, true, S_OK, "new", false},
        {"the write stopped within the old length",
         [](auto& old, auto& news, auto&) { return StoppedAt(news, old, old.size() / 2); }, true,
         S_OK, "new", false},
        {"the write stopped past the old length",
         [](auto& old, auto& news, auto&) { return StoppedAt(news, old, old.size() + 4096); },
         true, S_OK, "new", false},
        {"another program's file in its place", [](auto&, auto&, auto& other) { return other; }, true,
         VO_S_UNSAVEDNOTESKEPT, "other", true},
        {"no copy as last saved to tell a stopped write by", [](auto& old, auto&, auto&) { return old; },
         false, VO_S_UNSAVEDNOTESKEPT, "old", true},
    };
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& copy : KeptCopies()) DeleteFileA(copy.c_str());
        ASSERT_TRUE(LeaveUnfinishedWrite(c.file(oldBytes_, newBytes_, otherBytes_), c.backup));
        const std::string before = ReadWholeFile(path_);
        SetErrorInfo(0, nullptr);
        ComPtr<IVoLexicon> lex;
        ASSERT_EQ(c.opened, OpenCommentary(path_, &lex));
        const std::string told = TakeErrorDescription();
        const std::string reads = c.reads;
        EXPECT_EQ(reads == "new" ? new_ : reads == "old" ? old_ : other_, Entries(lex.Get()));
        EXPECT_FALSE(FileExists(path_ + ".journal"));
        const std::vector<std::string> kept = KeptCopies();
        if (c.kept) {
            // The file is left as it was, and no copy of it is taken for the file as last saved.
            EXPECT_TRUE(before == ReadWholeFile(path_));
            ASSERT_EQ(1u, kept.size());
            EXPECT_EQ(kept[0], told);
            EXPECT_TRUE(newBytes_ == ReadWholeFile(kept[0]));
            if (c.backup) {
                EXPECT_TRUE(oldBytes_ == ReadWholeFile(path_ + ".bak"));
            }
        } else {
            EXPECT_TRUE(newBytes_ == ReadWholeFile(path_));
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ("", told);
            EXPECT_TRUE(newBytes_ == ReadWholeFile(path_ + ".bak"));
        }
        lex.Reset();
    }
}

// A write that stopped part way cannot be finished while another program holds the file: the
// open fails and names the journal, which waits; once the file is free the next open finishes
// the write. A write that had not begun leaves a whole file, which opens with the journal's
// notes kept for the reader.
TEST_F(NotesJournal, AWriteThatCannotBeFinishedNowWaitsAndTheFileIsNotReadMeanwhile) {
    const std::string journal = path_ + ".journal";
    const std::string torn = StoppedAt(newBytes_, oldBytes_, oldBytes_.size() / 3);
    ASSERT_TRUE(LeaveUnfinishedWrite(torn));
    {
        FileHeldOpen holder(path_);
        ASSERT_TRUE(holder.IsHeld());
        SetErrorInfo(0, nullptr);
        ComPtr<IVoLexicon> lex;
        EXPECT_TRUE(FAILED(OpenCommentary(path_, &lex)));
        EXPECT_FALSE(lex);
        EXPECT_EQ(journal, TakeErrorDescription());
        EXPECT_TRUE(torn == ReadWholeFile(path_));
        EXPECT_TRUE(newBytes_ == ReadWholeFile(journal));
    }
    ComPtr<IVoLexicon> lex;
    ASSERT_EQ(S_OK, OpenCommentary(path_, &lex));
    EXPECT_EQ(new_, Entries(lex.Get()));
    EXPECT_FALSE(FileExists(journal));
    lex.Reset();

    ASSERT_TRUE(LeaveUnfinishedWrite(oldBytes_));
    FileHeldOpen holder(path_);
    ASSERT_TRUE(holder.IsHeld());
    SetErrorInfo(0, nullptr);
    ASSERT_EQ(VO_S_UNSAVEDNOTESKEPT, OpenCommentary(path_, &lex));
    EXPECT_EQ(old_, Entries(lex.Get()));
    const std::vector<std::string> kept = KeptCopies();
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(kept[0], TakeErrorDescription());
    EXPECT_TRUE(newBytes_ == ReadWholeFile(kept[0]));
    EXPECT_FALSE(FileExists(journal));
}

// Another program renames its notes file over the file between the save and SaveCompleted:
// the save counts, the other's file is not taken for the one saved, and the next save is
// refused and keeps its notes in a copy of their own, leaving the other's file as it is.
TEST_F(NotesJournal, SaveCompletedNeverTakesAnotherProgramsFileForItsOwn) {
    ComPtr<IVoLexicon> lex = Open(path_);
    ComPtr<IPersistFile> file;
    ASSERT_EQ(S_OK, lex.As(IID_IPersistFile, &file));
    AddEntry(lex.Get(), "Jakob", "Mitt notat");
    const std::vector<EntryView> edited = Entries(lex.Get());
    ASSERT_EQ(S_OK, file->Save(nullptr, TRUE));
    const std::string other = dir_.File("other.vrsn");
    ASSERT_TRUE(MoveFileExA(other.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(S_OK, file->SaveCompleted(nullptr));
    EXPECT_EQ(S_FALSE, file->IsDirty());
    EXPECT_EQ(edited, Entries(lex.Get()));

    ASSERT_EQ(S_OK, lex->SetEntryText(1, "Endret"));
    const std::vector<EntryView> changed = Entries(lex.Get());
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(VO_E_FILECHANGED, file->Save(nullptr, TRUE));
    EXPECT_TRUE(otherBytes_ == ReadWholeFile(path_));
    const std::string kept = TakeErrorDescription();
    ASSERT_EQ(1u, KeptCopies().size());
    EXPECT_EQ(KeptCopies()[0], kept);
    EXPECT_EQ(changed, Entries(lex.Get()));
    file.Reset();
    lex.Reset();
    ASSERT_TRUE(CopyFileA(kept.c_str(), dir_.File("kept.vrsn").c_str(), FALSE));
    EXPECT_EQ(changed, Entries(Open(dir_.File("kept.vrsn")).Get()));
}

// Notes that would make the file 512 MiB or more are not saved: the save answers
// STG_E_DOCFILETOOLARGE, writes nothing, and the commentary goes on with every change, so
// that the reader can make the notes smaller and save.
TEST_F(NotesJournal, ASaveThatWouldReachTheSizeLimitWritesNothingAndLosesNothing) {
    constexpr size_t kText = 48u << 20;
    ComPtr<IVoLexicon> lex = Open(path_);
    ComPtr<IPersistFile> file;
    ASSERT_EQ(S_OK, lex.As(IID_IPersistFile, &file));
    std::string text(kText, 'n');
    std::vector<int> ids;
    for (int i = 0; i < 11; ++i) {
        text[0] = static_cast<char>('A' + i);
        ids.push_back(AddEntry(lex.Get(), ("Kapittel " + std::to_string(i + 1)).c_str(), text.c_str()));
    }
    text = std::string();
    const std::string before = ReadWholeFile(path_);
    EXPECT_EQ(STG_E_DOCFILETOOLARGE, file->Save(nullptr, TRUE));
    EXPECT_TRUE(before == ReadWholeFile(path_));
    EXPECT_EQ(S_OK, file->IsDirty());
    EXPECT_TRUE(KeptCopies().empty());
    int length = 0;
    EXPECT_EQ(S_OK, lex->GetEntryTextLength(ids.back(), &length));
    EXPECT_EQ(static_cast<int>(kText) + 1, length);
    // Made smaller, the notes save.
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(S_OK, lex->SetEntryText(ids[i], "kort"));
    EXPECT_EQ(S_OK, SaveLex(lex.Get()));
    EXPECT_EQ(S_FALSE, file->IsDirty());
}
