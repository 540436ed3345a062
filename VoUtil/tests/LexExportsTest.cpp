// Commentaries through VoUtil.dll's exports, with the real language statistics of the
// 66-book numbering and the collation of RyTxtUtl.dll beside it.
#include <gtest/gtest.h>
#include <memory>
#include "NorwegianNames.h"
#include "ProtestantCanon.h"
#include "RyTextUtilsApi.h"
#include "UserLexTestSupport.h"
#include "VoUtil.h"

using namespace lextest;

namespace {

// Each test gets fresh statistics and a path in its own temporary folder; the commentary files are
// made in the tests themselves, so SetUp creates nothing on disk.
class LexExports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(S_OK, BuildProtestantStat(stat_.Put()));
        ASSERT_EQ(S_OK, BuildNorwegianLangStat(stat_.Get(), langStat_.Put()));
        ASSERT_EQ(S_OK, stat_.As(IID_IBibleHandles, &handles_));
        path_ = dir_.File("Notater.vrsn");
    }
    // Book, chapter and verse count from zero here: Ref(42, 2, 15) is Joh 3:16 and Ref(0, 0, 30)
    // is 1 Mos 1:31. A failed MakeRef is recorded and gives 0, so the test goes on.
    int Ref(int book, int chapter, int verse) {
        int r = 0;
        EXPECT_EQ(S_OK, handles_->MakeRef(&r, book, chapter, verse));
        return r;
    }

    TempDir dir_;
    std::string path_;
    ComPtr<IBibleStat> stat_;
    ComPtr<IBibleLangStat> langStat_;
    ComPtr<IBibleHandles> handles_;
};

TEST_F(LexExports, CreateEditSaveAndReopenWithRealReferencesAndCollation) {
    std::vector<EntryView> saved;
    {
        ComPtr<IVoLexicon> lex;
        ASSERT_EQ(S_OK, CreateOldVoLexFile(path_.c_str(), langStat_.Get(), "Mine notater", lex.Put()));
        AddEntry(lex.Get(), "\xC5ndens frukt", "Gal 5:22");  // Å
        AddEntry(lex.Get(), "\xC6rlighet");                   // Æ
        AddEntry(lex.Get(), "\xD8yenstikker");                // Ø
        AddEntry(lex.Get(), "Abraham", "Troens far");
        AddEntry(lex.Get(), "zebra");
        AddEntry(lex.Get(), "Joh 3:16", "Gud elsket verden");
        AddEntry(lex.Get(), "1 Mos 1");
        AddEntry(lex.Get(), "Jud 5");
        AddEntry(lex.Get(), "Joh 3:16-18");
        // Entered as "24.12", this entry is expected under the title "24. desember", last in the
        // list, after the bible references.
        AddEntry(lex.Get(), "24.12", "Julaften");
        // Texts by the Norwegian collation (z, æ, ø, å), references in bible order.
        const std::vector<std::string> titles = {
            "Abraham", "zebra", "\xC6rlighet", "\xD8yenstikker", "\xC5ndens frukt",
            "1 Mos 1", "Joh 3:16", "Joh 3:16-18", "Jud 5", "24. desember"};
        EXPECT_EQ(titles, Titles(lex.Get()));
        int id = 0;
        // Asked for Joh 3:18 with FALSE, the call still answers S_OK but with id 0, though "Joh
        // 3:16-18" covers that verse.
        EXPECT_EQ(S_OK, lex->FindEntryForReference(Ref(42, 2, 17), FALSE, &id));  // Joh 3:18: none
        EXPECT_EQ(0, id);
        EXPECT_EQ(S_OK, lex->FindEntryForReference(Ref(42, 2, 15), TRUE, &id));
        // The ids 7 here and 6 below match the one-based places of "Joh 3:16" and "1 Mos 1" in
        // titles.
        EXPECT_EQ(7, id);
        EXPECT_EQ(S_OK, lex->FindEntryForReference(Ref(0, 0, 30), FALSE, &id));  // 1 Mos 1:31
        EXPECT_EQ(6, id);

        ComPtr<IRyLanguage> language;
        ASSERT_EQ(S_OK, lex->GetLanguage(language.Put()));
        BSTR name = nullptr;
        ASSERT_EQ(S_OK, language->get_LanguageName(&name));
        EXPECT_EQ(std::wstring(L"StdLang"), std::wstring(name));
        SysFreeString(name);
        ComPtr<IBibleLangStat> refs;
        ASSERT_EQ(S_OK, lex->GetLangStat(refs.Put()));
        char book[64];
        // Book 42 is named "Joh", so the statistics the commentary keeps number books as Ref does.
        ASSERT_EQ(S_OK, refs->GetBookName(book, 42));
        EXPECT_STREQ("Joh", book);

        ASSERT_EQ(S_OK, SaveLex(lex.Get()));
        // The entries are taken after the save, so the comparison after reopening checks what was
        // written, not what is held in memory.
        saved = Entries(lex.Get());
    }
    ComPtr<IVoLexicon> lex;
    ASSERT_EQ(S_OK, OpenVoLexFile(path_.c_str(), lex.Put()));
    EXPECT_EQ(saved, Entries(lex.Get()));
    char name[64];
    EXPECT_EQ(S_OK, lex->GetName(name));
    EXPECT_STREQ("Mine notater", name);
    // The counts show that lex holds the only reference to the reopened commentary; releasing the
    // detached pointer must reach zero.
    EXPECT_EQ(2u, lex->AddRef());
    EXPECT_EQ(1u, lex->Release());
    EXPECT_EQ(0u, lex.Detach()->Release());
}

TEST_F(LexExports, TitlesParseThroughTheLanguageStatistics) {
    ComPtr<IVoLexicon> lex;
    ASSERT_EQ(S_OK, CreateOldVoLexFile(path_.c_str(), langStat_.Get(), "x", lex.Put()));
    // The "@" keeps this title a text entry, even though it reads like a reference.
    AddEntry(lex.Get(), "@Joh 3", "a text that reads like a reference");
    int id = AddEntry(lex.Get(), "joh 3:16", "typed in small letters");
    int kind = 0, ref = 0, pos = -1;
    VARIANT_BOOL exact = 0;
    ASSERT_EQ(S_OK, lex->GetEntryPosition(id, &pos));
    EXPECT_EQ(S_OK, lex->GetEntryKind(pos, &kind));
    // Kind 2 is a reference entry: the lower-case title parses all the same, to Joh 3:16.
    EXPECT_EQ(2, kind);
    EXPECT_EQ(S_OK, lex->GetEntryReference(pos, &ref));
    EXPECT_EQ(Ref(42, 2, 15), ref);
    EXPECT_EQ(S_OK, lex->FindEntry("Joh 3:16", &pos, &exact));
    EXPECT_EQ(1, exact);
    // "Joh 3" is a reference with no entry of its own: the text entry of that text answers.
    EXPECT_EQ(S_OK, lex->FindEntry("Joh 3", &pos, &exact));
    EXPECT_EQ(0, pos);
    EXPECT_EQ(1, exact);
    // Only a whole title that is one reference makes a reference key.
    for (const char* text : {"Joh 3:16 og mer", "Joh 3:16, 18", "3:16"}) {
        AddEntry(lex.Get(), text);
        ASSERT_EQ(S_OK, lex->FindEntry(text, &pos, &exact)) << text;
        EXPECT_EQ(S_OK, lex->GetEntryKind(pos, &kind));
        EXPECT_EQ(1, kind) << text;
    }
    ASSERT_EQ(S_OK, SaveLex(lex.Get()));
    lex.Reset();
    // The saved file has a stream whose name is built from the reference's canonical form, not
    // from the lower-case title.
    EXPECT_NE("<missing>", StreamOf(path_, L"I_Joh_3_16"));
}

TEST_F(LexExports, DamagedLanguageStatisticsFailAndChangeNothing) {
    // A null out pointer creates the file and keeps no commentary open, so the streams can be read
    // and rewritten directly.
    ASSERT_EQ(S_OK, CreateOldVoLexFile(path_.c_str(), langStat_.Get(), "x", nullptr));
    std::string langStat = StreamOf(path_, L"LangStat");
    // The stream must be large enough that cutting it in half leaves it damaged rather than empty.
    ASSERT_GT(langStat.size(), 100u);
    RewriteStream(path_, L"LangStat", langStat.substr(0, langStat.size() / 2));
    const std::string bytes = ReadWholeFile(path_);
    ComPtr<IVoLexicon> lex;
    EXPECT_EQ(E_INVALIDARG, OpenVoLexFile(path_.c_str(), lex.Put()));
    EXPECT_FALSE(lex);
    // The failed open must not write to the file, not even to repair it.
    EXPECT_TRUE(bytes == ReadWholeFile(path_));
}

// A reader's notes through the library's exports: a save fails while another program
// holds the file, then succeeds once it lets go, and holds every change since the last
// successful save; the file on disk is whole throughout.
TEST_F(LexExports, ASaveThatFailsIsFollowedByOneThatHoldsEverything) {
    {
        ComPtr<IVoLexicon> lex;
        ASSERT_EQ(S_OK, CreateOldVoLexFile(path_.c_str(), langStat_.Get(), "Mine", lex.Put()));
        AddEntry(lex.Get(), "Abraham", "A1");
        ASSERT_EQ(S_OK, SaveLex(lex.Get()));
    }
    const std::string saved = ReadWholeFile(path_);
    // The long text makes the second successful save write much more than the first.
    const std::string longText(20000, 'c');
    {
        ComPtr<IVoLexicon> lex;
        ASSERT_EQ(S_OK, OpenVoLexFile(path_.c_str(), lex.Put()));
        ComPtr<IPersistFile> file;
        ASSERT_EQ(S_OK, lex.As(IID_IPersistFile, &file));
        ASSERT_EQ(S_OK, lex->SetEntryText(1, "B1"));
        auto holder = std::make_unique<FileHeldOpen>(path_);
        ASSERT_TRUE(holder->IsHeld());
        // While another program holds the file, the save answers E_ACCESSDENIED; the next line
        // checks the file is byte for byte the last save.
        EXPECT_EQ(E_ACCESSDENIED, file->Save(nullptr, TRUE));
        EXPECT_TRUE(saved == ReadWholeFile(path_));
        holder.reset();
        ASSERT_EQ(S_OK, lex->SetEntryText(1, ("C1 " + longText).c_str()));
        AddEntry(lex.Get(), "Isak", "I1");
        EXPECT_EQ(S_OK, file->Save(nullptr, TRUE));
        EXPECT_EQ(S_OK, file->SaveCompleted(nullptr));
        EXPECT_EQ(S_OK, CheckCompoundFile(Wide(path_).c_str()));
    }
    // A save that succeeds leaves no backup or new copy beside the file.
    EXPECT_FALSE(FileExists(path_ + ".bak"));
    EXPECT_FALSE(FileExists(path_ + ".new"));
    ComPtr<IVoLexicon> lex;
    ASSERT_EQ(S_OK, OpenVoLexFile(path_.c_str(), lex.Put()));
    // Only the last text of entry 1 is kept: "B1", from the failed save, is replaced by the later
    // edit.
    EXPECT_EQ("C1 " + longText, EntryText(lex.Get(), 1));
    EXPECT_EQ("I1", EntryText(lex.Get(), 2));
}

TEST_F(LexExports, ArgumentsAreChecked) {
    EXPECT_EQ(E_POINTER, OpenVoLexFile(path_.c_str(), nullptr));
    ComPtr<IVoLexicon> lex;
    // Missing language statistics are refused before any file is made, as the attribute check
    // after it shows.
    EXPECT_EQ(E_POINTER, CreateOldVoLexFile(path_.c_str(), nullptr, "x", lex.Put()));
    EXPECT_FALSE(lex);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path_.c_str()));
    // A null name is stored as the empty name read back below.
    EXPECT_EQ(S_OK, CreateOldVoLexFile(path_.c_str(), langStat_.Get(), nullptr, nullptr));
    EXPECT_EQ(S_OK, OpenVoLexFile(path_.c_str(), lex.Put()));
    char name[64];
    EXPECT_EQ(S_OK, lex->GetName(name));
    EXPECT_STREQ("", name);
    // A packaged lexicon that is not there.
    EXPECT_EQ(STG_E_FILENOTFOUND, OpenVoLexFile(dir_.File("lexicon.vrsl").c_str(), lex.Put()));
    EXPECT_FALSE(lex);
}

}  // namespace
