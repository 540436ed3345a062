// FileReplacement: new content for a notes file, written whole and flushed as a copy first
// ("<file>.new" beside the file, or in the temporary folder when the file's folder takes no
// new file) and then put in the file's place: by one rename where the file has one name,
// else by writing it into the file itself and reading it back. A symbolic link is followed
// to the file it names, which is the one replaced, and the file keeps its attributes and
// creation time. At no moment is the file being overwritten the only whole copy of the
// notes: the copy stays until the file holds the same. A copy that was not put in place is
// deleted with the object, unless it is kept.
#pragma once
#include <windows.h>
#include <string>
#include "FileFacts.h"
#include "Handles.h"

class StorageImage;

class FileReplacement {
public:
    explicit FileReplacement(FileFacts target) : target_(std::move(target)) {}
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // Writes the copy (replacing one left by an earlier attempt) and flushes it to disk. A
    // full disk answers STG_E_MEDIUMFULL, as the storage code does.
    HRESULT Write(const StorageImage& image);
    const std::wstring& Copy() const { return copy_; }
    // Puts the image in the file's place. Where the rename is refused, the file is written in
    // place instead when it can be opened for that alone; otherwise the rename's error is
    // answered and the file is untouched.
    HRESULT PutInPlace(const StorageImage& image);
    // Whether a failed PutInPlace got as far as writing into the file: then the copy is the
    // whole new content and is kept.
    bool FileTouched() const { return touched_; }
    // Leaves the copy on disk: it holds notes the file does not.
    void Keep() { kept_ = true; }
    // Keeps the copy under a name of this process ("<file>.<process id>.new") where no save
    // of the file, by this or another program, writes over it.
    HRESULT KeepApart();

private:
    HRESULT CreateCopy(FileHandle* file);
    HRESULT Rename();
    HRESULT WriteInPlace(const StorageImage& image);

    FileFacts target_;
    std::wstring copy_;
    bool inPlace_ = false;  // the file has several names, or its folder takes no new file
    bool placed_ = false;
    bool kept_ = false;
    bool touched_ = false;
};
