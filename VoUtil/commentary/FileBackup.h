// FileBackup: a byte copy of a notes file as last saved, made while the file is closed
// (before it is opened for writing and after every save). The copy lies beside the file as
// "<file>.bak" (in the temporary folder when the file's own folder takes no new file) and
// is deleted when the object goes, unless its owner abandons it to the reader; one left by
// a process that died is taken over by the next copy. A copy appears only whole: it is
// written as "<file>.bak.new" and renamed.
#pragma once
#include <windows.h>
#include <string>

class FileBackup {
public:
    FileBackup() = default;
    FileBackup(const FileBackup&) = delete;
    FileBackup& operator=(const FileBackup&) = delete;
    ~FileBackup() { Discard(); }

    // Copies the file; an earlier copy is replaced by the new one once that is whole, and
    // stays when no new one can be made (the error of copying is answered then).
    HRESULT Make(const std::wstring& file);
    void Discard();
    // Forgets the copy without deleting it.
    void Abandon() { copy_.clear(); file_.clear(); }
    bool IsMade() const { return !copy_.empty(); }

private:
    std::wstring file_, copy_;
};
