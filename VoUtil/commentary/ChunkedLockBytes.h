// ChunkedLockBytes: an ILockBytes over memory held in chunks of a fixed size, for compound
// files kept in memory. The storage code grows a file a sector at a time; here growing never
// moves or copies the bytes already there, and no block larger than one chunk is ever needed
// (a 32-bit process may have the memory but no contiguous range for it). A copy shares the
// chunks of its original until either side writes one, so copying a large file costs only
// what is later written into the copy. Chunks never written read as zeros.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <memory>
#include <utility>
#include <vector>
#include "ComPtr.h"
#include "Unknown.h"

class ChunkedLockBytes : public CUnknown, public ILockBytes {
public:
    static constexpr size_t kChunkSize = 64 * 1024;
    // Sizes beyond this are refused (STG_E_MEDIUMFULL): the limit of a compound file.
    static constexpr ULONGLONG kMaxSize = 0xFFFFFFFFull;

    ChunkedLockBytes(IUnknown* outer, HRESULT* result) : CUnknown(outer, result) {}

    // A new, empty block.
    static HRESULT Create(ComPtr<ChunkedLockBytes>* out);
    // A new block with the bytes of another, sharing its chunks.
    static HRESULT CopyOf(const ChunkedLockBytes& from, ComPtr<ChunkedLockBytes>* out);

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
    VO_DELEGATING_UNKNOWN

    ULONGLONG Size() const { return size_; }
    // Whether another block holds the same bytes; chunks they share are not compared.
    bool SameBytes(const ChunkedLockBytes& other) const;
    // Calls HRESULT f(const BYTE* data, size_t size) for consecutive slices of the bytes, in
    // order, and answers the first failure.
    template <class F>
    HRESULT ForEachSlice(F&& f) const;

    // ILockBytes. Reading past the end reads what there is (S_OK); writing past it grows
    // the block. There is no one to share the block with, so regions are not locked.
    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG size, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG size,
                                      ULONG* written) override;
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;

private:
    struct Chunk {
        BYTE bytes[kChunkSize];
    };

    static const BYTE* Zeros();
    // The chunk at index, this block's own to write (copied when shared, made when missing).
    BYTE* Writable(size_t index);
    HRESULT Resize(ULONGLONG size);

    std::vector<std::shared_ptr<Chunk>> chunks_;  // null: never written, reads as zeros
    ULONGLONG size_ = 0;
};

template <class F>
HRESULT ChunkedLockBytes::ForEachSlice(F&& f) const {
    ULONGLONG left = size_;
    for (size_t i = 0; left > 0; ++i) {
        const size_t n = left < kChunkSize ? static_cast<size_t>(left) : kChunkSize;
        const HRESULT hr = f(chunks_[i] ? chunks_[i]->bytes : Zeros(), n);
        if (FAILED(hr)) return hr;
        left -= n;
    }
    return S_OK;
}
