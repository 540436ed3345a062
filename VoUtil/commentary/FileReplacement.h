// FileReplacement: new content for a file, written beside it as "<file>.new" and put in its
// place by one rename once it is whole and flushed. Until the rename the file is as it was,
// whatever fails and whenever the process ends. A new file that was not put in place is
// deleted with the object, unless it is kept.
#pragma once
#include <windows.h>
#include <string>
#include "Handles.h"

class FileReplacement {
public:
    explicit FileReplacement(std::wstring target) : target_(std::move(target)) {}
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // Writes the new file (replacing one left by an earlier attempt) and flushes it to disk.
    // forEachSlice(write) hands the content to HRESULT write(const BYTE* data, size_t size)
    // slice by slice, in order, and answers the first failure. A full disk answers
    // STG_E_MEDIUMFULL, as the storage code does.
    template <class Slices>
    HRESULT Write(Slices&& forEachSlice);
    const std::wstring& NewFile() const { return newFile_; }
    // Replaces the target by the new file in one rename.
    HRESULT PutInPlace();
    // Leaves the new file on disk when it is not put in place.
    void Keep() { keep_ = true; }

private:
    HRESULT CreateNewFile(FileHandle* file);
    HRESULT NameNewFile();
    static HRESULT WriteSlice(HANDLE file, const BYTE* data, size_t size);
    static HRESULT Flush(HANDLE file);

    std::wstring target_, newFile_;
    bool placed_ = false;
    bool keep_ = false;
};

template <class Slices>
HRESULT FileReplacement::Write(Slices&& forEachSlice) {
    FileHandle file;
    HRESULT hr = CreateNewFile(&file);
    if (SUCCEEDED(hr))
        hr = forEachSlice([&](const BYTE* data, size_t size) { return WriteSlice(file.Get(), data, size); });
    if (SUCCEEDED(hr)) hr = Flush(file.Get());
    return hr;
}
