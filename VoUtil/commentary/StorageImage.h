// StorageImage: a whole compound file held in memory. A writable commentary keeps the file
// as last saved in one; a save edits a copy of it and writes the result out as a plain
// file, so that the storage code never writes to a disk and never has a failed write to
// recover from. The bytes lie in chunks (ChunkedLockBytes): a copy shares them with its
// original until it writes them, and growing never copies what is there.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <string>
#include <utility>
#include "ChunkedLockBytes.h"
#include "ComPtr.h"

class StorageImage {
public:
    StorageImage() = default;
    StorageImage(StorageImage&&) = default;
    StorageImage& operator=(StorageImage&&) = default;

    // The bytes of a file, read whole (the storage code does not open the file).
    HRESULT Read(const std::wstring& file);
    // The same, but bytes that are the file's already are kept as they are. Unchanged when
    // it fails.
    HRESULT Reread(const std::wstring& file);
    // A copy of another image's bytes, open for writing through Storage().
    HRESULT EditCopyOf(const StorageImage& from);
    IStorage* Storage() const { return storage_.Get(); }
    // Commits and closes the storage opened for writing; the bytes are whole from then on.
    HRESULT Close();
    bool HasBytes() const { return static_cast<bool>(bytes_); }
    void Clear();
    // The image's byte count (0 when empty).
    ULONGLONG Size() const { return bytes_ ? bytes_->Size() : 0; }
    // Calls HRESULT f(const BYTE* data, size_t size) for consecutive slices of the bytes in
    // order, stopping at and answering the first failure; E_UNEXPECTED when there are no
    // bytes or the storage is open for writing.
    template <class F>
    HRESULT ForEachSlice(F&& f) const;
    // A storage over the bytes (mode as StgOpenStorage takes it). Only a transacted one may
    // be opened for writing: the image itself is never changed through it.
    HRESULT Open(DWORD mode, IStorage** out) const;

    // Whether the file holds exactly the image's bytes; the error when it cannot be read.
    HRESULT SameAs(const std::wstring& file, bool* same) const;

private:

    ComPtr<ChunkedLockBytes> bytes_;
    ComPtr<IStorage> storage_;
};

template <class F>
HRESULT StorageImage::ForEachSlice(F&& f) const {
    if (!bytes_ || storage_ || bytes_->Size() == 0) return E_UNEXPECTED;
    return bytes_->ForEachSlice(std::forward<F>(f));
}
