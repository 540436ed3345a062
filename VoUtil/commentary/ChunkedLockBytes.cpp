/*
 * Implements a block of memory kept in chunks that are shared until written. Reads and writes
 * split each range at chunk boundaries. Every write goes through Writable, which gives this block
 * its own chunk before changing it. Resize keeps chunks_ at exactly the number of chunks needed to
 * hold size_ rounded up, and clears a cut-off tail. A null chunk stands for zeros everywhere: in
 * reads, in comparisons and in ForEachSlice.
 */
#include "ChunkedLockBytes.h"
#include <cstring>
#include <new>
#include "VarInt.h"

HRESULT ChunkedLockBytes::Create(ComPtr<ChunkedLockBytes>* out) {
    auto* bytes = new (std::nothrow) ChunkedLockBytes(nullptr, nullptr);
    if (!bytes) return E_OUTOFMEMORY;
    *out = ComPtr<ChunkedLockBytes>(bytes);
    return S_OK;
}

HRESULT ChunkedLockBytes::CopyOf(const ChunkedLockBytes& from, ComPtr<ChunkedLockBytes>* out) {
    ComPtr<ChunkedLockBytes> copy;
    HRESULT hr = Create(&copy);
    // Copying the vector copies only shared_ptrs, so both blocks hold the same chunks. The copy is
    // handed out only if this step succeeds.
    if (SUCCEEDED(hr)) hr = NoThrow([&] {
        copy->chunks_ = from.chunks_;
        copy->size_ = from.size_;
        return S_OK;
    });
    if (SUCCEEDED(hr)) *out = std::move(copy);
    return hr;
}

HRESULT STDMETHODCALLTYPE ChunkedLockBytes::NonDelegatingQueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_ILockBytes)) return GetInterface(static_cast<ILockBytes*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

const BYTE* ChunkedLockBytes::Zeros() {
    // This single static zero chunk stands in for every chunk that was never written.
    static const BYTE zeros[kChunkSize] = {};
    return zeros;
}

BYTE* ChunkedLockBytes::Writable(size_t index) {
    std::shared_ptr<Chunk>& chunk = chunks_[index];
    // A use count above one means another block shares this chunk, so it is copied first and the
    // write stays invisible to the other block.
    if (!chunk) chunk = std::make_shared<Chunk>();
    else if (chunk.use_count() > 1) chunk = std::make_shared<Chunk>(*chunk);
    return chunk->bytes;
}

bool ChunkedLockBytes::SameBytes(const ChunkedLockBytes& other) const {
    // Blocks of different sizes differ at once. Otherwise the loop walks only the chunks that the
    // size covers, and the last chunk is compared only up to its used length.
    if (size_ != other.size_) return false;
    ULONGLONG left = size_;
    for (size_t i = 0; left > 0; ++i) {
        const size_t n = left < kChunkSize ? static_cast<size_t>(left) : kChunkSize;
        const BYTE* mine = chunks_[i] ? chunks_[i]->bytes : Zeros();
        const BYTE* theirs = other.chunks_[i] ? other.chunks_[i]->bytes : Zeros();
        // An equal pointer means a shared chunk, or two unwritten chunks that both point to
        // Zeros(), so memcmp is skipped.
        if (mine != theirs && memcmp(mine, theirs, n) != 0) return false;
        left -= n;
    }
    return true;
}

// May throw std::bad_alloc, before anything is changed.
HRESULT ChunkedLockBytes::Resize(ULONGLONG size) {
    if (size > kMaxSize) return STG_E_MEDIUMFULL;
    // Example: size 70000 gives count 2 and within 4464, which is the number of bytes used in the
    // last chunk.
    const size_t count = static_cast<size_t>((size + kChunkSize - 1) / kChunkSize);
    const size_t within = static_cast<size_t>(size % kChunkSize);
    // What is cut off must read as zeros when the block grows again.
    if (size < size_ && within && chunks_[count - 1]) memset(Writable(count - 1) + within, 0, kChunkSize - within);
    chunks_.resize(count);
    size_ = size;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ChunkedLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG size, ULONG* read) {
    if (read) *read = 0;
    if (!buffer && size) return STG_E_INVALIDPOINTER;
    const ULONGLONG at = offset.QuadPart;
    // An offset at or past the end reads nothing: the call answers S_OK with *read set to 0.
    if (at >= size_) return S_OK;
    // The count is clipped to the bytes that remain. Example: with size_ 100, at 90 and size 50, n
    // is 10.
    const ULONG n = size_ - at < size ? static_cast<ULONG>(size_ - at) : size;
    BYTE* to = static_cast<BYTE*>(buffer);
    for (ULONG done = 0; done < n;) {
        const ULONGLONG pos = at + done;
        const size_t index = static_cast<size_t>(pos / kChunkSize), within = static_cast<size_t>(pos % kChunkSize);
        // Each piece ends at the next chunk boundary or at n, whichever comes first.
        const size_t piece = kChunkSize - within < n - done ? kChunkSize - within : n - done;
        if (chunks_[index]) memcpy(to + done, chunks_[index]->bytes + within, piece);
        else memset(to + done, 0, piece);
        done += static_cast<ULONG>(piece);
    }
    if (read) *read = n;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ChunkedLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG size,
                                                    ULONG* written) {
    if (written) *written = 0;
    if (!buffer && size) return STG_E_INVALIDPOINTER;
    const ULONGLONG at = offset.QuadPart;
    // The check is written as kMaxSize - at so that at + size cannot overflow.
    if (at > kMaxSize || size > kMaxSize - at) return STG_E_MEDIUMFULL;
    return NoThrow([&] {
        // The block grows before copying, so every chunk index the loop touches exists.
        if (at + size > size_) {
            HRESULT hr = Resize(at + size);
            if (FAILED(hr)) return hr;
        }
        const BYTE* from = static_cast<const BYTE*>(buffer);
        for (ULONG done = 0; done < size;) {
            const ULONGLONG pos = at + done;
            const size_t index = static_cast<size_t>(pos / kChunkSize), within = static_cast<size_t>(pos % kChunkSize);
            const size_t piece = kChunkSize - within < size - done ? kChunkSize - within : size - done;
            memcpy(Writable(index) + within, from + done, piece);
            done += static_cast<ULONG>(piece);
            // If Writable fails partway, *written still holds the bytes that were copied before
            // the failure.
            if (written) *written = done;
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE ChunkedLockBytes::SetSize(ULARGE_INTEGER size) {
    // Growing only adds null chunks and takes no chunk memory. Shrinking clears the cut-off tail.
    return NoThrow([&] { return Resize(size.QuadPart); });
}

HRESULT STDMETHODCALLTYPE ChunkedLockBytes::Stat(STATSTG* stat, DWORD flags) {
    if (!stat) return STG_E_INVALIDPOINTER;
    // Only these two flags are accepted.
    if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
    // A block in memory has no name to give.
    ZeroMemory(stat, sizeof *stat);
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = size_;
    return S_OK;
}
