// VoLexiconItem: one commentary or lexicon file the commentary pane knows, with its opened
// commentary object and the settings the program keeps for it in the registry under
// "lexicons\" + the file name (HKEY_CURRENT_USER, application key).
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "ComPtr.h"
#include "VoUtil.h"

// Room of a record's display name, with its NUL.
constexpr int kLexNameSize = 64;
// Room of a listed file name, with its NUL: longer names are refused, because the list is
// remembered by file name and a longer one would not be found again at the next start.
constexpr int kLexFileNameSize = 32;
// "lexicons": the sub-key of the application key that holds the list.
extern const char kLexiconsKey[];

// The message of a failed save and the lines added to it.
constexpr UINT kIdsCannotSave = 136;         // "Klarte ikke lagre kommentarfilen %1."
constexpr UINT kIdsFileChanged = 241;        // the file was changed by another program
constexpr UINT kIdsUnsavedNotesKept = 242;   // the unsaved notes are kept in '%1'
constexpr UINT kIdsFileTooLarge = 244;       // a notes file cannot be larger than 512 MB
// The notice at an open of copies on disk that hold notes the file does not: %1 the
// commentary, %2 the copies one a line.
constexpr UINT kIdsKeptCopiesFound = 243;
// The notices of a journal (the last save, whole) that a failed open names:
// %1 the commentary, %2 the journal. Its write in place could not be finished now, and the
// next open that can finishes it:
constexpr UINT kIdsJournalWaits = 245;
// or the open could not tell whether the write finished (VO_E_UNFINISHEDWRITE), and the file
// does not open while the journal lies there.
constexpr UINT kIdsUnfinishedWrite = 246;

// How the records open their files: VoUtil's OpenVoLexFile, unless a test puts in one of
// its own (which hands out the file's commentary behind an object that steers its saves).
// Null puts OpenVoLexFile back.
using VoLexiconOpener = HRESULT(STDAPICALLTYPE*)(const char* path, IVoLexicon** out);
void SetLexiconOpener(VoLexiconOpener opener);

class VoLexiconItem {
public:
    VoLexiconItem() = default;
    // Copies share the commentary object (one more reference).
    VoLexiconItem(const VoLexiconItem&) = default;
    VoLexiconItem& operator=(const VoLexiconItem&) = default;

    // Back to the defaults: no path, no commentary, Locked, Active and ReadOnly set.
    void Reset() { *this = VoLexiconItem(); }

    const char* GetPath() const { return path_; }
    const char* GetFileName() const { return path_ + fileNameOffset_; }
    const char* GetName() const { return name_; }
    // The commentary with one added reference, or null.
    IVoLexicon* GetLexicon() const;
    IVoLexicon* PeekLexicon() const { return lexicon_.Get(); }
    bool IsOpen() const { return static_cast<bool>(lexicon_); }
    bool Locked() const { return locked_ != 0; }
    bool ReadOnly() const { return readOnly_ != 0; }
    bool Active() const { return active_ != 0; }
    bool OpenFailed() const { return openFailed_ != 0; }
    LONG ActiveItem() const { return activeItem_; }
    void SetActiveItem(LONG position) { activeItem_ = position; }
    DWORD Order() const { return order_; }
    void SetOrder(DWORD order) { order_ = order; }

    // The commentary's access bits (kLexNoChanges, kLexTextsScrambled); 0 without one.
    int GetAccess() const;

    // Fills the record from the registry and opens its file when it is switched on or has
    // no stored name. A null path or one of MAX_PATH characters or more leaves the defaults.
    void Load(const char* path);
    // Opens the file (on) or releases the commentary (off) and sets Active accordingly.
    // Switching off keeps the commentary when its unsaved changes cannot be saved.
    // Answers whether Active now equals on.
    bool SetActive(bool on);
    // Locked follows on unless the commentary needs its password for changes.
    void SetLocked(bool on);
    // Active and with unsaved changes.
    bool HasUnsavedChanges() const;
    // Saves unsaved changes: S_OK when there were none or they were saved, else the failed
    // step's code as the commentary answered it. The outcome is kept for the message.
    HRESULT Save();
    // The last save's code (S_OK before the first) and, when it failed and left the unsaved
    // notes in a copy on disk, that copy's path (the error info's description), else empty.
    HRESULT LastSaveResult() const { return lastSave_; }
    const std::string& UnsavedNotesCopy() const { return unsavedCopy_; }
    // String 136 with the name, then a line for a file changed by another program or one
    // that would grow too large, and one naming the copy that holds the unsaved notes,
    // where the last save gave them.
    std::string SaveFailureText() const;
    // The copies on disk that hold notes the file does not (their full paths one a line,
    // newest first), as the last open of the file named them; empty when it named none.
    // A journal the open named is not one of them: the program never changes or deletes
    // these copies, while the library finishes a journal's write and deletes it.
    const std::string& KeptCopies() const { return keptCopies_; }
    // Appends the notices of the last open, each with the name (the file name while there is
    // none): string 245 or 246 for each journal a failed open named, then string 243 with the
    // copies, if any. They are forgotten, so an open tells of them once.
    void TakeKeptCopiesNotices(std::vector<std::string>* notices);
    // Appends suffix to the name, cutting the name (at a character boundary) so that both fit.
    void AppendToName(const char* suffix);
    // Writes ActiveItem, Locked, Active, Name and, when withPath, Path into the record's key.
    bool WriteSettings(bool withPath) const;

private:
    bool OpenFile();
    void TakeNamedCopies(const std::string& paths);
    void TakeOpenedState(bool chooseToday);
    void ChooseTodaysEntry();
    bool KeyPath(char* buffer, int capacity) const;

    char path_[MAX_PATH] = {};
    DWORD fileNameOffset_ = 0;
    char name_[kLexNameSize] = {};
    ComPtr<IVoLexicon> lexicon_;
    LONG activeItem_ = -1;
    BYTE locked_ = 1;
    BYTE active_ = 1;
    BYTE readOnly_ = 1;
    BYTE openFailed_ = 0;
    BYTE reserved_ = 0;
    DWORD order_ = 0xFFFFFFFFu;
    HRESULT lastSave_ = S_OK;
    std::string unsavedCopy_;
    std::string keptCopies_;
    std::vector<std::string> journals_;
    HRESULT openResult_ = S_OK;  // the last open's code: it chooses a journal's notice
};
