#include "StorageImage.h"
#include <cstring>

namespace {

// A notes file larger than this is not held in memory (nor saved).
constexpr LONGLONG kMaxImageSize = 0x20000000;

HRESULT LastError() {
    const DWORD err = GetLastError();
    return HRESULT_FROM_WIN32(err ? err : ERROR_READ_FAULT);
}

}  // namespace

void StorageImage::Clear() {
    storage_.Reset();
    bytes_.Reset();
}

// The memory becomes the image's; its size is set exactly, since a global block may be
// larger than what was asked for.
HRESULT StorageImage::Take(GlobalMemory memory, ULONG size) {
    Clear();
    ComPtr<ILockBytes> bytes;
    HRESULT hr = CreateILockBytesOnHGlobal(memory.Get(), TRUE, bytes.Put());
    if (FAILED(hr)) return hr;
    memory.Release();
    ULARGE_INTEGER exact;
    exact.QuadPart = size;
    hr = bytes->SetSize(exact);
    if (SUCCEEDED(hr)) bytes_ = std::move(bytes);
    return hr;
}

HRESULT StorageImage::Read(const std::wstring& file) {
    Clear();
    FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle.IsValid()) return LastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle.Get(), &size)) return LastError();
    if (size.QuadPart <= 0 || size.QuadPart > kMaxImageSize) return STG_E_DOCFILETOOLARGE;
    const DWORD n = static_cast<DWORD>(size.QuadPart);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, n));
    if (!memory) return E_OUTOFMEMORY;
    {
        GlobalLocked<BYTE> data(memory.Get());
        if (!data.Get()) return E_OUTOFMEMORY;
        DWORD read = 0;
        if (!ReadFile(handle.Get(), data.Get(), n, &read, nullptr)) return LastError();
        if (read != n) return STG_E_READFAULT;
    }
    return Take(std::move(memory), n);
}

HRESULT StorageImage::EditCopyOf(const StorageImage& from) {
    GlobalMemory memory;
    ULONG size = 0;
    HRESULT hr = from.WithBytes([&](const BYTE* data, size_t n) {
        memory.Reset(GlobalAlloc(GMEM_MOVEABLE, n));
        GlobalLocked<BYTE> copy(memory.Get());
        if (!copy.Get()) return E_OUTOFMEMORY;
        memcpy(copy.Get(), data, n);
        size = static_cast<ULONG>(n);
        return S_OK;
    });
    if (SUCCEEDED(hr)) hr = Take(std::move(memory), size);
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

HRESULT StorageImage::Locked(HGLOBAL* memory, ULONG* size) const {
    if (!bytes_ || storage_) return E_UNEXPECTED;
    STATSTG st = {};
    HRESULT hr = bytes_->Stat(&st, STATFLAG_NONAME);
    if (SUCCEEDED(hr)) hr = GetHGlobalFromILockBytes(bytes_.Get(), memory);
    if (FAILED(hr)) return hr;
    if (st.cbSize.QuadPart > GlobalSize(*memory)) return E_UNEXPECTED;
    *size = st.cbSize.LowPart;
    return S_OK;
}

HRESULT StorageImage::Open(DWORD mode, IStorage** out) const {
    if (!bytes_ || storage_) return E_UNEXPECTED;
    if ((mode & (STGM_WRITE | STGM_READWRITE)) && !(mode & STGM_TRANSACTED)) return STG_E_INVALIDFLAG;
    return StgOpenStorageOnILockBytes(bytes_.Get(), nullptr, mode, nullptr, 0, out);
}

ULONGLONG StorageImage::Size() const {
    HGLOBAL memory = nullptr;
    ULONG size = 0;
    return SUCCEEDED(Locked(&memory, &size)) ? size : 0;
}
