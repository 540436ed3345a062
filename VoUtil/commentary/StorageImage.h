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
#include "FileFacts.h"

class StorageImage {
public:
    StorageImage() = default;
    StorageImage(StorageImage&&) = default;
    StorageImage& operator=(StorageImage&&) = default;

    // The bytes of a file, read whole (the storage code does not open the file), and when
    // asked the file's stamp as the same handle saw it: no one writes the file meanwhile.
    HRESULT Read(const std::wstring& file, FileStamp* stamp = nullptr);
    // The same, but bytes that are the file's already are kept as they are. Unchanged when
    // it fails.
    HRESULT Reread(const std::wstring& file, FileStamp* stamp = nullptr);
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
    // Writes the bytes to a file open for writing, at its current position; a full disk
    // answers STG_E_MEDIUMFULL, as the storage code does.
    HRESULT WriteTo(HANDLE file) const;
    // A storage over the bytes (mode as StgOpenStorage takes it). Only a transacted one may
    // be opened for writing: the image itself is never changed through it.
    HRESULT Open(DWORD mode, IStorage** out) const;

    // The digest of the bytes (ContentDigest).
    HRESULT Digest(ULONGLONG* digest) const;
    // The bytes as an ILockBytes to read (never to write), or null when there are none or the
    // storage is open for writing.
    ILockBytes* Bytes() const { return storage_ ? nullptr : bytes_.Get(); }

    // Whether the file holds exactly the image's bytes; the error when it cannot be read. A
    // file of any size is compared (one larger than any image is simply not the same).
    HRESULT SameAs(const std::wstring& file, bool* same) const;
    // The same for a file open for reading, read from its start.
    HRESULT SameAs(HANDLE file, bool* same) const;
    // Whether another image holds the same bytes (none for neither).
    bool SameBytes(const StorageImage& other) const;

private:

    ComPtr<ChunkedLockBytes> bytes_;
    ComPtr<IStorage> storage_;
};

// Whether a file is as a commentary last read or wrote it: it has the stamp it had then, or
// else (a stamp may change without the content) the same bytes as the image of it.
class LastSaved {
public:
    LastSaved(const StorageImage& image, const FileStamp& stamp) : image_(image), stamp_(stamp) {}
    const StorageImage& Image() const { return image_; }
    // S_OK when it is, S_FALSE when another program has changed it, or the error of reading
    // it. The handle needs read access.
    HRESULT Check(HANDLE file) const;
    // The same by path: only the stamp is read unless it differs. A file that is not there
    // answers its error. The file's stamp as found, when asked.
    HRESULT Check(const std::wstring& file, FileStamp* found = nullptr) const;

private:
    const StorageImage& image_;
    FileStamp stamp_;
};

// The largest notes file held in memory and saved, plus one: 512 MiB.
constexpr ULONGLONG kMaxNotesFileSize = 0x20000000;

template <class F>
HRESULT StorageImage::ForEachSlice(F&& f) const {
    if (!bytes_ || storage_ || bytes_->Size() == 0) return E_UNEXPECTED;
    return bytes_->ForEachSlice(std::forward<F>(f));
}
