/*
 * Holds a compound file whole in chunked memory, reads it from disk, compares it with files,
 * digests it, writes it out and opens storages over it. Read and Reread take the bytes and the
 * stamp through one handle shared only with readers, so both describe the same content. EditCopyOf
 * opens a writable storage over a copy, and Close commits it. Until then ForEachSlice, and so
 * WriteTo, Digest and SameAs, refuse to walk the bytes. LastSaved checks a file's stamp first and
 * compares content only when the stamp differs.
 */
#include "StorageImage.h"
#include "FileFacts.h"
#include "ContentDigest.h"
#include <cstring>
#include <vector>
#include "Handles.h"
#include "VarInt.h"
#include "Win32Errors.h"

namespace {

HRESULT LastError() { return LastWin32Error(ERROR_READ_FAULT); }

HRESULT ReadExactly(HANDLE file, BYTE* data, size_t size) {
    DWORD read = 0;
    if (!ReadFile(file, data, static_cast<DWORD>(size), &read, nullptr)) return LastError();
    // A short read, such as a file that ended early, is a failure and never a partial success.
    return read == size ? S_OK : STG_E_READFAULT;
}

// The file opened for reading, shared with readers only, so that no one writes it meanwhile.
HRESULT OpenToRead(const std::wstring& file, FileHandle* handle) {
    handle->Reset(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return handle->IsValid() ? S_OK : LastError();
}

HRESULT SizeOf(HANDLE file, ULONGLONG* size) {
    LARGE_INTEGER n;
    if (!GetFileSizeEx(file, &n)) return LastError();
    *size = static_cast<ULONGLONG>(n.QuadPart);
    return S_OK;
}

}  // namespace

void StorageImage::Clear() {
    storage_.Reset();
    bytes_.Reset();
}

HRESULT StorageImage::Read(const std::wstring& file, FileStamp* stamp) {
    Clear();
    FileHandle handle;
    ULONGLONG size = 0;
    HRESULT hr = OpenToRead(file, &handle);
    if (SUCCEEDED(hr)) hr = SizeOf(handle.Get(), &size);
    // A notes file this large is not held in memory (nor saved).
    if (SUCCEEDED(hr) && (size == 0 || size >= kMaxNotesFileSize)) hr = STG_E_DOCFILETOOLARGE;
    ComPtr<ChunkedLockBytes> bytes;
    if (SUCCEEDED(hr)) hr = ChunkedLockBytes::Create(&bytes);
    if (FAILED(hr)) return hr;
    return NoThrow([&] {
        std::vector<BYTE> slice(ChunkedLockBytes::kChunkSize);
        ULARGE_INTEGER at;
        for (at.QuadPart = 0; at.QuadPart < size;) {
            // Each pass reads a whole chunk, except the last, which reads only the remainder.
            const ULONG n = static_cast<ULONG>(size - at.QuadPart < slice.size() ? size - at.QuadPart : slice.size());
            HRESULT hr = ReadExactly(handle.Get(), slice.data(), n);
            if (SUCCEEDED(hr)) hr = bytes->WriteAt(at, slice.data(), n, nullptr);
            if (FAILED(hr)) return hr;
            at.QuadPart += n;
        }
        // The stamp is taken on the same handle after the read, while the sharing mode still keeps
        // writers out.
        if (stamp) *stamp = ReadFileStamp(handle.Get());
        // The bytes are kept only once all are read; a failure leaves the image as Clear left it.
        bytes_ = std::move(bytes);
        return S_OK;
    });
}

// Compares the file with the bytes slice by slice, holding no second copy of them.
HRESULT StorageImage::SameAs(HANDLE file, bool* same) const {
    *same = false;
    ULONGLONG size = 0;
    HRESULT hr = SizeOf(file, &size);
    // A size mismatch, or an image with no bytes, answers S_OK with same false: a difference is
    // not an error.
    if (FAILED(hr) || size != Size() || !HasBytes()) return hr;
    LARGE_INTEGER start = {};
    // The handle may already have been read, so comparison starts from offset zero.
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return LastError();
    FileComparer comparer(file);
    hr = ForEachSlice([&](const BYTE* data, size_t n) { return comparer.Next(data, n); });
    if (FAILED(hr)) return hr;
    hr = comparer.Finish();
    if (FAILED(hr)) return hr;
    *same = hr == S_OK;
    return S_OK;
}

bool StorageImage::SameBytes(const StorageImage& other) const {
    // Two empty images are the same; one empty and one filled are not.
    if (!bytes_ || !other.bytes_) return !bytes_ && !other.bytes_;
    return bytes_->SameBytes(*other.bytes_.Get());
}

HRESULT StorageImage::SameAs(const std::wstring& file, bool* same) const {
    *same = false;
    FileHandle handle;
    const HRESULT hr = OpenToRead(file, &handle);
    return FAILED(hr) ? hr : SameAs(handle.Get(), same);
}

HRESULT StorageImage::Reread(const std::wstring& file, FileStamp* stamp) {
    // When no writable storage is open and the file's content matches, the current chunks stay and
    // only the stamp is refreshed.
    if (HasBytes() && !storage_) {
        FileHandle handle;
        bool same = false;
        if (SUCCEEDED(OpenToRead(file, &handle)) && SUCCEEDED(SameAs(handle.Get(), &same)) && same) {
            if (stamp) *stamp = ReadFileStamp(handle.Get());
            return S_OK;
        }
    }
    // Reading into a separate image leaves this one untouched when the read fails.
    StorageImage read;
    HRESULT hr = read.Read(file, stamp);
    if (SUCCEEDED(hr)) *this = std::move(read);
    return hr;
}

HRESULT StorageImage::Digest(ULONGLONG* digest) const {
    ContentDigest sum;
    const HRESULT hr = ForEachSlice([&](const BYTE* data, size_t size) {
        sum.Add(data, size);
        return S_OK;
    });
    if (SUCCEEDED(hr)) *digest = sum.Value();
    return hr;
}

HRESULT StorageImage::WriteTo(HANDLE file) const {
    // Each WriteFile call takes a DWORD count, so no single call writes more than 1 MiB, whatever
    // the slice size.
    constexpr DWORD kWriteSlice = 1u << 20;
    return ForEachSlice([&](const BYTE* data, size_t size) {
        while (size > 0) {
            const DWORD slice = size < kWriteSlice ? static_cast<DWORD>(size) : kWriteSlice;
            DWORD written = 0;
            if (!WriteFile(file, data, slice, &written, nullptr)) return WriteError(GetLastError());
            // A short write is reported as a full disk.
            if (written != slice) return STG_E_MEDIUMFULL;
            data += written;
            size -= written;
        }
        return S_OK;
    });
}

HRESULT LastSaved::Check(HANDLE file) const {
    // An equal stamp answers without reading the content.
    if (ReadFileStamp(file) == stamp_) return S_OK;
    bool same = false;
    const HRESULT hr = image_.SameAs(file, &same);
    return FAILED(hr) ? hr : same ? S_OK : S_FALSE;
}

HRESULT LastSaved::Check(const std::wstring& file, FileStamp* found) const {
    FileStamp stamp;
    HRESULT hr = ReadFileStamp(file, &stamp);
    if (found) *found = stamp;
    // A stamp that cannot be read answers its error, but the stamp is still reported to the
    // caller.
    if (FAILED(hr) || stamp == stamp_) return hr;
    bool same = false;
    hr = image_.SameAs(file, &same);
    return FAILED(hr) ? hr : same ? S_OK : S_FALSE;
}

HRESULT StorageImage::EditCopyOf(const StorageImage& from) {
    // The source must have bytes and no open writable storage, because its bytes are copied as
    // they stand.
    if (!from.bytes_ || from.storage_) return E_UNEXPECTED;
    Clear();
    HRESULT hr = ChunkedLockBytes::CopyOf(*from.bytes_.Get(), &bytes_);
    if (SUCCEEDED(hr))
        hr = StgOpenStorageOnILockBytes(bytes_.Get(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                        storage_.Put());
    // On failure neither the bytes nor a half-opened storage remain.
    if (FAILED(hr)) Clear();
    return hr;
}

HRESULT StorageImage::Close() {
    if (!storage_) return E_UNEXPECTED;
    // The storage is released even when the commit fails, so the bytes can be walked again; the
    // commit's result is returned.
    HRESULT hr = storage_->Commit(STGC_DEFAULT);
    storage_.Reset();
    return hr;
}

HRESULT StorageImage::Open(DWORD mode, IStorage** out) const {
    if (!bytes_ || storage_) return E_UNEXPECTED;
    // A writable storage must be transacted so that its writes never reach the shared bytes.
    if ((mode & (STGM_WRITE | STGM_READWRITE)) && !(mode & STGM_TRANSACTED)) return STG_E_INVALIDFLAG;
    return StgOpenStorageOnILockBytes(bytes_.Get(), nullptr, mode, nullptr, 0, out);
}
