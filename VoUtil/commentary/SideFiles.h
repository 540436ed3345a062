// SideFiles: the names of the files that a notes file's saves keep beside it, or in the
// temporary folder when its own folder takes no new file. Each kind has a name of its own,
// so that none is ever taken for another:
//   "<file>.<process id>.saving"   a save's copy while it is written (this process's alone)
//   "<file>.<digest>.journal"      the new content while the file itself is written in place;
//                                  the digest (ContentDigest) is that of the file state the
//                                  write replaces, the one state it may be finished over
//   "<file>.bak"                   the file as last saved, while it is open for writing
//   "<file>.<process id>.reading"  (temporary folder only) a copy of a file another program
//                                  holds, read in its place (this process's alone)
//   "<file>.<date>-<time>.new"     notes a save could not put in the file, kept for the reader
//                                  (never written over, changed or deleted here)
// In the temporary folder each name carries a tag of the file's full path after the file
// name ("Mine.vrsn.1A2B3C4D.journal"), so that files of the same name in different folders
// never share one.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class SideFiles {
public:
    enum Where { kBeside, kInTemp };

    explicit SideFiles(std::wstring file) : file_(std::move(file)) {}

    const std::wstring& File() const { return file_; }
    // Empty when the name does not fit in MAX_PATH (or, in the temporary folder, when there
    // is none).
    std::wstring Scratch(Where where) const;
    std::wstring Journal(Where where, ULONGLONG replaces) const;
    std::wstring Backup(Where where) const;
    std::wstring ReadingCopy() const;
    // Where a side file of that kind lies now: beside the file, else in the temporary folder;
    // empty when there is none.
    std::wstring FindBackup() const { return Existing(Backup(kBeside), Backup(kInTemp)); }

    struct FoundJournal {
        std::wstring path;
        bool tied;           // it names the state it replaces (an earlier version's does not)
        ULONGLONG replaces;  // that state's digest
    };
    // The journals beside the file and in the temporary folder, newest first; also
    // "<file>.journal", as an earlier version named its journal, tied to no state.
    std::vector<FoundJournal> Journals() const;
    // Moves (or copies) a file to a name for kept notes that is free at that moment, never
    // replacing a file: beside the file, or in the temporary folder when `from` lies there,
    // when no such name beside the file fits in MAX_PATH, or when its folder refuses it.
    HRESULT MoveToKept(const std::wstring& from, std::wstring* kept) const;
    HRESULT CopyToKept(const std::wstring& from, std::wstring* kept) const;
    // The files named as kept copies of this file, newest first; also "<file>.new" and
    // "<file>.<id>.new", as earlier versions kept them beside the file. Whether each holds
    // notes is for the caller to read.
    std::vector<std::wstring> KeptCopies() const;

    // The tag of a full path: 8 hexadecimal digits, the same for every spelling that differs
    // only in case.
    static std::wstring PathTag(const std::wstring& path);
    // The temporary folder with its final backslash; empty when there is none.
    static std::wstring TempFolder();

private:
    // The file name and the suffix, beside the file or in the temporary folder.
    std::wstring Named(Where where, const std::wstring& suffix) const;
    // Claims a name for a copy; answers ERROR_SUCCESS or the error (taken: ERROR_FILE_EXISTS or
    // ERROR_ALREADY_EXISTS).
    using Claim = DWORD (*)(const std::wstring& from, const std::wstring& name);
    HRESULT Keep(const std::wstring& from, std::wstring* kept, const Claim& claim) const;
    std::wstring KeptName(Where where, int attempt) const;
    static std::wstring Existing(const std::wstring& first, const std::wstring& second);

    std::wstring file_;
};
