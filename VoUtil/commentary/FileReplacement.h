// FileReplacement: new content for a notes file, written whole and flushed as a copy first
// (SideFiles' scratch name beside the file, or in the temporary folder when the file's
// folder takes no new file) and then put in the file's place: by one rename where the file
// has one name, else by writing it into the file itself. A symbolic link is followed to the
// file it names, which is the one replaced, and the file keeps its attributes and creation
// time. Just before the file is replaced it is checked once more against the file as last
// saved: one another program has changed is never replaced.
//
// A write in place begins only once the copy of the file as last saved is on disk (the
// caller's FileBackup), and first renames the copy to the file's journal, which names the
// file state it replaces: until the file holds the same and has been read back, the journal
// is the whole of the new content, and an open of the file finishes the write from it
// (UnfinishedWrite). At no moment is the file being overwritten the only whole copy of the
// notes. A copy that was not put in place is deleted with the object, unless it is kept for
// the reader; a journal beside a partly written file is never deleted. A journal whose write
// finished but that cannot be deleted is kept aside as a copy for the reader (it holds
// nothing the file lacks) where it can be, and otherwise stays tied to a state the file has
// left.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include "FileFacts.h"
#include "Handles.h"
#include "SideFiles.h"

class LastSaved;
class StorageImage;

class FileReplacement {
public:
    // exists: whether the file was there when the save began (a file that has gone is
    // written anew, and one that appears meanwhile is another program's). fileTorn: an
    // earlier save of this commentary left the file partly written, and its journal stays
    // until a save replaces the file whole.
    FileReplacement(FileFacts target, bool exists, bool fileTorn);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // Writes the copy and flushes it to disk. A full disk answers STG_E_MEDIUMFULL, as the
    // storage code does.
    HRESULT Write(const StorageImage& image);
    // Where the notes lie on disk: the copy, or once kept, the kept copy.
    const std::wstring& Copy() const { return kept_.empty() ? copy_ : kept_; }
    // Puts the image in the file's place when the file is as last saved (else
    // VO_E_FILECHANGED, and nothing is written). Where the rename is refused, the file is
    // written in place instead when it can be opened for that alone; otherwise the rename's
    // error is answered and the file is untouched. A write in place first calls
    // ensureSavedCopy, and does not begin when that fails (its error is answered).
    HRESULT PutInPlace(const StorageImage& image, const LastSaved& lastSaved,
                       const std::function<HRESULT()>& ensureSavedCopy);
    // The file's stamp as the save left it: after a successful PutInPlace, and after one that
    // failed once it had written into the file.
    const FileStamp& Stamp() const { return stamp_; }
    // Whether a failed PutInPlace got as far as writing into the file: then the journal
    // beside it is the whole new content and stays for the next open.
    bool FileTouched() const { return touched_; }
    // Whether a failed PutInPlace could not begin a write in place because the copy of the
    // file as last saved could not be put on disk: the notes are for the caller to keep.
    bool SavedCopyMissing() const { return savedCopyMissing_; }
    // Keeps the notes for the reader under a free name of their own (SideFiles' kept copy),
    // which Copy() answers from then on. A journal stays where it is, and a copy of it is kept.
    HRESULT Keep();

private:
    HRESULT CreateCopy(FileHandle* file);
    HRESULT CheckTarget(const LastSaved& lastSaved) const;
    HRESULT Rename(const LastSaved& lastSaved);
    HRESULT MakeJournal(const StorageImage& image, ULONGLONG replaces);
    HRESULT WriteInPlace(const StorageImage& image, const LastSaved& lastSaved,
                         const std::function<HRESULT()>& ensureSavedCopy);
    void DeleteEarlierJournal(const LastSaved& lastSaved) const;
    void RetireJournal();

    FileFacts target_;
    bool exists_;
    bool fileTorn_;
    SideFiles sides_;
    std::wstring copy_;     // the scratch copy, or the journal once it is one
    std::wstring kept_;     // the copy kept for the reader
    SideFiles::Where where_ = SideFiles::kBeside;
    bool inPlace_ = false;  // the file has several names, or its folder takes no new file
    bool journal_ = false;  // copy_ is the file's journal
    bool placed_ = false;
    bool touched_ = false;
    bool keep_ = false;     // the notes stay on disk, under a kept name or where they are
    bool savedCopyMissing_ = false;
    FileStamp stamp_;
};
