// StorageImage: a whole compound file held in memory. A writable commentary keeps the file
// as last saved in one; a save edits a copy of it and writes the result out as a plain
// file, so that the storage code never writes to a disk and never has a failed write to
// recover from.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <string>
#include "ComPtr.h"
#include "Handles.h"

class StorageImage {
public:
    StorageImage() = default;
    StorageImage(StorageImage&&) = default;
    StorageImage& operator=(StorageImage&&) = default;

    // The bytes of a file, read whole (the storage code does not open the file).
    HRESULT Read(const std::wstring& file);
    // A copy of another image's bytes, open for writing through Storage().
    HRESULT EditCopyOf(const StorageImage& from);
    IStorage* Storage() const { return storage_.Get(); }
    // Commits and closes the storage opened for writing; the bytes are whole from then on.
    HRESULT Close();
    bool HasBytes() const { return static_cast<bool>(bytes_); }
    void Clear();
    // Calls write(data, size) with the bytes, locked for the call.
    template <class F>
    HRESULT WithBytes(F&& write) const;
    // The image's byte count (0 when empty).
    ULONGLONG Size() const;
    // Calls f(data, size) for consecutive slices of the bytes in order; the first failure
    // ends it and is answered.
    template <class F>
    HRESULT ForEachSlice(F&& f) const { return WithBytes(f); }
    // A storage over the bytes (mode as StgOpenStorage takes it). Only a transacted one may
    // be opened for writing: the image itself is never changed through it.
    HRESULT Open(DWORD mode, IStorage** out) const;

private:
    HRESULT Take(GlobalMemory memory, ULONG size);
    HRESULT Locked(HGLOBAL* memory, ULONG* size) const;

    ComPtr<ILockBytes> bytes_;
    ComPtr<IStorage> storage_;
};

template <class F>
HRESULT StorageImage::WithBytes(F&& write) const {
    HGLOBAL memory = nullptr;
    ULONG size = 0;
    HRESULT hr = Locked(&memory, &size);
    if (FAILED(hr)) return hr;
    GlobalLocked<const BYTE> data(memory);
    if (!data.Get()) return E_OUTOFMEMORY;
    return write(data.Get(), static_cast<size_t>(size));
}
