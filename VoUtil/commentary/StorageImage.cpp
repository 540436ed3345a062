#include "StorageImage.h"
#include "FileFacts.h"
#include <cstring>
#include <vector>
#include "Handles.h"
#include "VarInt.h"

namespace {

// A notes file this large or larger is not held in memory (nor saved).
constexpr LONGLONG kMaxImageSize = 0x20000000;

HRESULT LastError() {
    const DWORD err = GetLastError();
    return HRESULT_FROM_WIN32(err ? err : ERROR_READ_FAULT);
}

HRESULT ReadExactly(HANDLE file, BYTE* data, size_t size) {
    DWORD read = 0;
    if (!ReadFile(file, data, static_cast<DWORD>(size), &read, nullptr)) return LastError();
    return read == size ? S_OK : STG_E_READFAULT;
}

// The file opened for reading, and its size when a notes file of that size may be held.
HRESULT OpenToRead(const std::wstring& file, FileHandle* handle, ULONGLONG* size) {
    handle->Reset(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle->IsValid()) return LastError();
    LARGE_INTEGER n;
    if (!GetFileSizeEx(handle->Get(), &n)) return LastError();
    if (n.QuadPart <= 0 || n.QuadPart >= kMaxImageSize) return STG_E_DOCFILETOOLARGE;
    *size = static_cast<ULONGLONG>(n.QuadPart);
    return S_OK;
}

}  // namespace

void StorageImage::Clear() {
    storage_.Reset();
    bytes_.Reset();
}

HRESULT StorageImage::Read(const std::wstring& file) {
    Clear();
    FileHandle handle;
    ULONGLONG size = 0;
    HRESULT hr = OpenToRead(file, &handle, &size);
    ComPtr<ChunkedLockBytes> bytes;
    if (SUCCEEDED(hr)) hr = ChunkedLockBytes::Create(&bytes);
    if (FAILED(hr)) return hr;
    return NoThrow([&] {
        std::vector<BYTE> slice(ChunkedLockBytes::kChunkSize);
        ULARGE_INTEGER at;
        for (at.QuadPart = 0; at.QuadPart < size;) {
            const ULONG n = static_cast<ULONG>(size - at.QuadPart < slice.size() ? size - at.QuadPart : slice.size());
            HRESULT hr = ReadExactly(handle.Get(), slice.data(), n);
            if (SUCCEEDED(hr)) hr = bytes->WriteAt(at, slice.data(), n, nullptr);
            if (FAILED(hr)) return hr;
            at.QuadPart += n;
        }
        bytes_ = std::move(bytes);
        return S_OK;
    });
}

// Compares the file with the bytes slice by slice, holding no second copy of them.
HRESULT StorageImage::SameAs(const std::wstring& file, bool* same) const {
    *same = false;
    FileHandle handle;
    ULONGLONG size = 0;
    HRESULT hr = OpenToRead(file, &handle, &size);
    if (FAILED(hr) || size != Size()) return hr;
    FileComparer comparer(handle.Get());
    hr = ForEachSlice([&](const BYTE* data, size_t n) { return comparer.Next(data, n); });
    if (FAILED(hr)) return hr;
    *same = comparer.Finish() == S_OK;
    return S_OK;
}

HRESULT StorageImage::Reread(const std::wstring& file) {
    bool same = false;
    if (HasBytes() && !storage_ && SUCCEEDED(SameAs(file, &same)) && same) return S_OK;
    StorageImage read;
    HRESULT hr = read.Read(file);
    if (SUCCEEDED(hr)) *this = std::move(read);
    return hr;
}

HRESULT StorageImage::EditCopyOf(const StorageImage& from) {
    if (!from.bytes_ || from.storage_) return E_UNEXPECTED;
    Clear();
    HRESULT hr = ChunkedLockBytes::CopyOf(*from.bytes_.Get(), &bytes_);
    if (SUCCEEDED(hr))
        hr = StgOpenStorageOnILockBytes(bytes_.Get(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                        storage_.Put());
    if (FAILED(hr)) Clear();
    return hr;
}

HRESULT StorageImage::Close() {
    if (!storage_) return E_UNEXPECTED;
    HRESULT hr = storage_->Commit(STGC_DEFAULT);
    storage_.Reset();
    return hr;
}

HRESULT StorageImage::Open(DWORD mode, IStorage** out) const {
    if (!bytes_ || storage_) return E_UNEXPECTED;
    if ((mode & (STGM_WRITE | STGM_READWRITE)) && !(mode & STGM_TRANSACTED)) return STG_E_INVALIDFLAG;
    return StgOpenStorageOnILockBytes(bytes_.Get(), nullptr, mode, nullptr, 0, out);
}
