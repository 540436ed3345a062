// UnfinishedWrite: what the open of a notes file does with the journals found beside it
// (SideFiles), each the new content of a write in place that may not have finished: a
// process ended while it wrote, or a write that failed. A journal names the file state its
// write replaced (ContentDigest), and is written into the file only over that state, or
// over what a write of it leaves part way; the file is never taken as the notes while it
// may be partly written:
//   - a file that holds the journal's bytes was written whole; the journal goes;
//   - a file that is the state the journal replaced (its write had not begun), or at every
//     offset holds the byte of either the journal or the copy of that state as last saved
//     (FileBackup; a write stopped part way), is finished from the journal, which goes;
//   - with that copy beside it, any other file is another program's, or a later save's (the
//     copy is of another state): it is left as it is, and the journal is kept for the reader
//     as a copy (SideFiles), as it is when a write that had not begun cannot be finished now;
//   - without that copy, or for an earlier version's journal, which names no state, the open
//     cannot tell whether the file was written whole: the caller decides (Undecided);
//   - a partly written file whose write cannot be finished now (it cannot be written, or
//     read) is not opened: the journal stays for a later open, and is named to the reader.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "SideFiles.h"

class UnfinishedWrite {
public:
    // target: the notes file (a link resolved); backupOf: the path FileBackup keeps its copy
    // for.
    UnfinishedWrite(std::wstring target, std::wstring backupOf)
        : target_(std::move(target)), backupOf_(std::move(backupOf)) {}

    // S_OK when there was no journal, or the file may now be opened (a journal's notes kept
    // for the reader where they are not in it, or left undecided); otherwise the error of
    // finishing the write, and the file must not be opened as the notes.
    HRESULT Resolve();
    // The journal of a write that waits to be finished, after a Resolve that failed.
    const std::wstring& Waiting() const { return waiting_; }
    // Journals whose writes the open cannot tell finished or not. They stay where they are:
    // the caller opens the file, and keeps one aside (KeepAside) only where the file holds
    // every note of it; otherwise the file is not taken as the notes.
    const std::vector<std::wstring>& Undecided() const { return undecided_; }
    // Whether the file may be other than a whole save of this program's: no copy of it may be
    // taken as the file as last saved.
    bool InDoubt() const { return inDoubt_; }
    // Keeps a journal's notes for the reader under a kept copy's name: moved there, or where
    // it cannot be moved, copied (unless a kept copy holds the same already). A journal that
    // can be neither stays where it is.
    void KeepAside(const std::wstring& journal) const;

private:
    struct Reading;
    HRESULT Read(const std::wstring& journal, const std::wstring& backup, Reading* reading) const;
    HRESULT Finish(const std::wstring& journal, bool* touched) const;
    // Resolves one journal; S_FALSE when it waits.
    HRESULT ResolveOne(const SideFiles::FoundJournal& journal, const std::wstring& backup);
    void Retire(const std::wstring& journal) const;

    std::wstring target_, backupOf_;
    std::wstring waiting_;
    std::vector<std::wstring> undecided_;
    bool inDoubt_ = false;
};
