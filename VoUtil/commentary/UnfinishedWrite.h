// UnfinishedWrite: what the open of a notes file does with a journal found beside it
// (SideFiles), the sign of a write in place that may not have finished: a process ended
// while it wrote, or a write that failed. The file is never taken as the notes while it may
// be partly written:
//   - a file that holds the journal's bytes was written whole; the journal goes;
//   - a file that holds, byte for byte, either the journal's bytes or those of the copy of
//     the file as last saved (FileBackup) is what a write in place leaves before, while or
//     after it writes: the write is finished from the journal, and the journal goes;
//   - any other file (another program's, or one without that copy to tell by) is left as it
//     is, and the journal becomes a copy kept for the reader (SideFiles), as it does when a
//     write that had not begun cannot be finished now;
//   - a partly written file whose write cannot be finished now (it cannot be written, or
//     read) is not opened: the journal stays for a later open, and is named to the reader.
#pragma once
#include <windows.h>
#include <string>

class UnfinishedWrite {
public:
    // target: the notes file (a link resolved); backupOf: the path FileBackup keeps its copy
    // for.
    UnfinishedWrite(std::wstring target, std::wstring backupOf)
        : target_(std::move(target)), backupOf_(std::move(backupOf)) {}

    // S_OK when there was no journal, or the file may now be opened (the journal's notes
    // kept for the reader where they are not in it); otherwise the error of finishing the
    // write, and the file must not be opened as the notes.
    HRESULT Resolve();
    // The journal when it stays after Resolve (it could not be finished or kept aside);
    // empty otherwise.
    const std::wstring& Remaining() const { return remaining_; }
    // Whether the file may be other than a whole save of this program's: no copy of it may be
    // taken as the file as last saved.
    bool InDoubt() const { return inDoubt_; }

private:
    enum class Content { kJournal, kBackup, kMixed, kOther };
    HRESULT Classify(const std::wstring& journal, Content* content) const;
    HRESULT Finish(const std::wstring& journal, bool* touched) const;

    std::wstring target_, backupOf_;
    std::wstring remaining_;
    bool inDoubt_ = false;
};
