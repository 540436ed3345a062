// FileBackup: a copy of a notes file as last saved, written from the image of it in memory
// (when the file is opened for writing and after every save), never from the file itself,
// which another program may have replaced meanwhile. The copy lies beside the file as
// "<file>.bak" (in the temporary folder, under a name tagged with the file's path, when the
// file's own folder takes no new file) and is deleted when the object goes, unless its
// owner abandons it to the reader. A copy appears only whole: it is written as
// "<copy>.new" and renamed over the earlier one.
#pragma once
#include <windows.h>
#include <string>
#include "FileFacts.h"

class StorageImage;

class FileBackup {
public:
    FileBackup() = default;
    FileBackup(const FileBackup&) = delete;
    FileBackup& operator=(const FileBackup&) = delete;
    ~FileBackup() { Discard(); }

    // Writes the image as the copy of file; an earlier copy is replaced by the new one once
    // that is whole, and stays when no new one can be made (the error is answered then).
    HRESULT Make(const std::wstring& file, const StorageImage& image);
    // Makes sure the copy is on disk as this object wrote it last (the reader or a cleaning
    // tool may have deleted or changed it meanwhile), writing it again from the image where
    // it is not; the error when it cannot be.
    HRESULT Ensure(const std::wstring& file, const StorageImage& image);
    void Discard();
    // Forgets the copy without deleting it.
    void Abandon() {
        copy_.clear();
        stamp_ = FileStamp();
    }
    bool IsMade() const { return !copy_.empty(); }

private:
    std::wstring copy_;
    FileStamp stamp_;  // the copy as written
};
