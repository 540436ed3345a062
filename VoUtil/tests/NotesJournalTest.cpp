// A notes file is never read as the notes while a write in place may have left it in part:
// the open finishes the write from the journal beside it over the one file state the
// journal was made to replace, or, where the file is not what such a write leaves, keeps the
// journal's notes for the reader and names them where the file lacks them. A file another
// program put in place after a save is never taken for the one saved, and a save that would
// reach the size limit writes nothing.
#include <gtest/gtest.h>
#include <functional>
#include "ContentDigest.h"
#include "Handles.h"
#include "IVoLexicon.h"
#include "UserLexTestSupport.h"

using namespace lextest;

namespace {

ULONGLONG DigestOf(const std::string& bytes) {
    ContentDigest digest;
    digest.Add(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    return digest.Value();
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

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
            newBytes_ = ReadWholeFile(path_);
            // Two later saves: one that holds every note of the new save, one that changed a
            // note of it since.
            AddEntry(lex.Get(), "Jakob", "Israel");
            ASSERT_EQ(S_OK, SaveLex(lex.Get()));
            later_ = Entries(lex.Get());
            laterBytes_ = ReadWholeFile(path_);
            ASSERT_EQ(S_OK, lex->SetEntryText(2, "S\xF8nn av Abraham"));
            ASSERT_EQ(S_OK, SaveLex(lex.Get()));
            changed_ = Entries(lex.Get());
            changedBytes_ = ReadWholeFile(path_);
        }
        ASSERT_GT(newBytes_.size(), oldBytes_.size());
        const std::string other = dir_.File("other.vrsn");
        {
            ComPtr<IVoLexicon> lex = CreateCommentary(other, "Andres");
            AddEntry(lex.Get(), "Jakob", "Israel");
            ASSERT_EQ(S_OK, SaveLex(lex.Get()));
            other_ = Entries(lex.Get());
        }
        otherBytes_ = ReadWholeFile(other);
        ASSERT_TRUE(WriteWholeFile(path_, oldBytes_));
    }

    // The journal of a write that replaces the old save, as the save names it.
    std::string Journal() const { return path_ + "." + Narrow(ContentDigest::Text(DigestOf(oldBytes_))) + ".journal"; }
    // As an earlier version named it, tied to no file state.
    std::string UntiedJournal() const { return path_ + ".journal"; }

    // What a write in place of the new bytes that may not have finished leaves: the file
    // holding `file`, the journal (tied to the old save, or untied) and, unless empty, the
    // copy of the file as last saved holding `backup`. Nothing else lies beside the file.
    bool LeaveUnfinishedWrite(const std::string& file, const std::string& backup, bool tied = true) const {
        for (const std::string& copy : KeptCopies()) DeleteFileA(copy.c_str());
        for (const std::string& side : {path_ + ".bak", Journal(), UntiedJournal()}) DeleteFileA(side.c_str());
        return WriteWholeFile(path_, file) && WriteWholeFile(tied ? Journal() : UntiedJournal(), newBytes_) &&
               (backup.empty() || WriteWholeFile(path_ + ".bak", backup));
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

    std::vector<EntryView> old_, new_, later_, changed_, other_;
    std::string oldBytes_, newBytes_, laterBytes_, changedBytes_, otherBytes_;
};

// What a write in place of newBytes_ over oldBytes_ leaves when it stops after `written`
// bytes: the new bytes so far, the old after them.
std::string StoppedAt(const std::string& news, const std::string& old, size_t written) {
    return news.substr(0, written) + (written < old.size() ? old.substr(written) : std::string());
}

// What becomes of the journal at the open.
enum class JournalFate {
    kGone,      // written into the file, or found in it whole, and deleted
    kKept,      // kept for the reader as a copy, named where the file lacks its notes
    kUntold,    // kept as a copy that is not named: the file holds its notes
    kStays,     // left where it is and named: the file is not opened
};

struct JournalCase {
    const char* what;
    std::string file, backup;  // the file's content and the copy as last saved ("" none)
    bool tied;                 // the journal names the state it replaces
    HRESULT opened;
    const std::vector<EntryView>* reads;
    JournalFate fate;
};

}  // namespace

TEST_F(NotesJournal, AnOpenFinishesOnlyTheWriteAJournalWasMadeForAndNamesNotesTheFileLacks) {
    const std::string& o = oldBytes_;
    const std::string& n = newBytes_;
    using F = JournalFate;
    const JournalCase cases[] = {
        {"the write was whole, the journal left", n, o, true, S_OK, &new_, F::kGone},
        {"the write had not begun", o, o, true, S_OK, &new_, F::kGone},
        {"the write stopped within the old length", StoppedAt(n, o, o.size() / 2), o, true, S_OK, &new_, F::kGone},
        {"the write stopped past the old length", StoppedAt(n, o, o.size() + 4096), o, true, S_OK, &new_, F::kGone},
        {"another program's file in its place", otherBytes_, o, true, VO_S_UNSAVEDNOTESKEPT, &other_, F::kKept},
        {"the write had not begun, no copy as last saved", o, "", true, S_OK, &new_, F::kGone},
        {"a later save that holds the journal's notes, its copy beside it", laterBytes_, laterBytes_, true, S_OK,
         &later_, F::kUntold},
        {"a later save that changed a note of the journal, its copy beside it", changedBytes_, changedBytes_,
         true, VO_S_UNSAVEDNOTESKEPT, &changed_, F::kKept},
        {"a later save that holds the journal's notes, no copy", laterBytes_, "", true, S_OK, &later_, F::kUntold},
        // Without the copy as last saved nothing tells a stopped write from another file.
        {"the write stopped part way, no copy as last saved", StoppedAt(n, o, o.size() / 2), "", true,
         VO_E_UNFINISHEDWRITE, nullptr, F::kStays},
        {"a later save that changed a note of the journal, no copy", changedBytes_, "", true, VO_E_UNFINISHEDWRITE,
         nullptr, F::kStays},
        {"another program's file, no copy as last saved", otherBytes_, "", true, VO_E_UNFINISHEDWRITE, nullptr,
         F::kStays},
        {"an untied journal, the write whole", n, o, false, S_OK, &new_, F::kGone},
        {"an untied journal over the old save", o, o, false, VO_E_UNFINISHEDWRITE, nullptr, F::kStays},
    };
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LeaveUnfinishedWrite(c.file, c.backup, c.tied));
        const std::string journal = c.tied ? Journal() : UntiedJournal();
        SetErrorInfo(0, nullptr);
        ComPtr<IVoLexicon> lex;
        ASSERT_EQ(c.opened, OpenCommentary(path_, &lex));
        const std::string told = TakeErrorDescription();
        if (c.reads) EXPECT_EQ(*c.reads, Entries(lex.Get()));
        lex.Reset();
        const std::vector<std::string> kept = KeptCopies();
        EXPECT_EQ(c.fate == F::kStays, FileExists(journal));
        if (c.fate == F::kGone) {
            EXPECT_TRUE(newBytes_ == ReadWholeFile(path_));
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ("", told);
            continue;
        }
        // The file is left as it was, and a journal's notes are never lost.
        EXPECT_TRUE(c.file == ReadWholeFile(path_));
        if (c.fate == F::kStays) {
            EXPECT_EQ(journal, told);
            EXPECT_TRUE(kept.empty());
            EXPECT_TRUE(newBytes_ == ReadWholeFile(journal));
            continue;
        }
        ASSERT_EQ(1u, kept.size());
        EXPECT_TRUE(newBytes_ == ReadWholeFile(kept[0]));
        EXPECT_EQ(c.fate == F::kKept ? kept[0] : "", told);
        // No copy of another program's file is taken for the file as last saved.
        if (c.file == otherBytes_) EXPECT_TRUE(c.backup == ReadWholeFile(path_ + ".bak"));
    }
}

// A copy that a failed save kept is named at an open only while it holds a note the file
// lacks: an entry the file does not have, or a text the file does not hold for it. Entries
// are compared, not bytes: a copy that differs only in what the file holds more of, or in
// an entry's text where the copy has none, is not named, and stays on disk.
TEST_F(NotesJournal, AnOpenNamesOnlyKeptCopiesThatHoldNotesTheFileLacks) {
    struct CopyCase {
        const char* what;
        std::function<void(IVoLexicon*)> edit;  // what the copy holds beyond the file
        bool named;
    };
    const CopyCase cases[] = {
        {"the same notes", [](IVoLexicon*) {}, false},
        {"the same notes, saved again", [](IVoLexicon* lex) { ASSERT_EQ(S_OK, lex->SetEntryText(1, "Far til mange")); },
         false},
        {"fewer notes than the file", [](IVoLexicon* lex) { ASSERT_TRUE(SUCCEEDED(lex->DeleteEntry(3))); }, false},
        {"no text where the file has one", [](IVoLexicon* lex) { ASSERT_EQ(S_OK, lex->SetEntryText(1, "")); },
         false},
        {"another text", [](IVoLexicon* lex) { ASSERT_EQ(S_OK, lex->SetEntryText(1, "Far til en mengde")); }, true},
        {"an entry the file lacks, without text", [](IVoLexicon* lex) { AddEntry(lex, "Sara"); }, true},
        {"a text for an entry that has none in the file",
         [](IVoLexicon* lex) { ASSERT_EQ(S_OK, lex->SetEntryText(3, "Julaften")); }, true},
    };
    const std::string copy = path_ + ".20261213-101500.new", scratch = dir_.File("scratch.vrsn");
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(scratch, oldBytes_));
        {
            ComPtr<IVoLexicon> lex = Open(scratch);
            c.edit(lex.Get());
            ASSERT_EQ(S_OK, SaveLex(lex.Get()));
        }
        ASSERT_TRUE(MoveFileExA(scratch.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING));
        const std::string kept = ReadWholeFile(copy);
        SetErrorInfo(0, nullptr);
        ComPtr<IVoLexicon> lex;
        ASSERT_EQ(c.named ? VO_S_UNSAVEDNOTESKEPT : S_OK, OpenCommentary(path_, &lex));
        EXPECT_EQ(c.named ? copy : "", TakeErrorDescription());
        EXPECT_EQ(old_, Entries(lex.Get()));
        lex.Reset();
        EXPECT_TRUE(kept == ReadWholeFile(copy)) << "the copy stays as it is";
    }
    // A file that is no compound file holds no notes that can be read.
    ASSERT_TRUE(WriteWholeFile(copy, std::string(4096, 'x')));
    SetErrorInfo(0, nullptr);
    ComPtr<IVoLexicon> lex;
    EXPECT_EQ(S_OK, OpenCommentary(path_, &lex));
    EXPECT_EQ("", TakeErrorDescription());
}

// A write that stopped part way cannot be finished while another program holds the file: the
// open fails and names the journal, which waits; once the file is free the next open finishes
// the write. A write that had not begun leaves a whole file, which opens with the journal's
// notes kept for the reader.
TEST_F(NotesJournal, AWriteThatCannotBeFinishedNowWaitsAndTheFileIsNotReadMeanwhile) {
    const std::string journal = Journal();
    const std::string torn = StoppedAt(newBytes_, oldBytes_, oldBytes_.size() / 3);
    ASSERT_TRUE(LeaveUnfinishedWrite(torn, oldBytes_));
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

    ASSERT_TRUE(LeaveUnfinishedWrite(oldBytes_, oldBytes_));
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
