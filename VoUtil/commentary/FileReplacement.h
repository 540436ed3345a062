// FileReplacement: new content for a file, written beside it as "<file>.new" and put in its
// place by one rename once it is whole and flushed. Until the rename the file is as it was,
// whatever fails and whenever the process ends. A new file that was not put in place is
// deleted with the object, unless it is kept.
#pragma once
#include <windows.h>
#include <string>

class FileReplacement {
public:
    explicit FileReplacement(std::wstring target) : target_(std::move(target)) {}
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // Writes the new file (replacing one left by an earlier attempt) and flushes it to disk.
    // A full disk answers STG_E_MEDIUMFULL, as the storage code does.
    HRESULT Write(const BYTE* data, size_t size);
    const std::wstring& NewFile() const { return newFile_; }
    // Replaces the target by the new file in one rename.
    HRESULT PutInPlace();
    // Leaves the new file on disk when it is not put in place.
    void Keep() { keep_ = true; }

private:
    HRESULT NameNewFile();

    std::wstring target_, newFile_;
    bool placed_ = false;
    bool keep_ = false;
};
