// CompoundFileReader: a compound file's own structures, read and checked without the
// platform's structured storage (CheckCompoundFile), and once checked, the streams of its
// root storage read by name. It reads through a file handle or from a file held in memory
// (ILockBytes), never writes, and never maps the file whole: a 32-bit process may have no
// room for a view of a large file.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <string>
#include <unordered_map>
#include <vector>

class CompoundFileReader {
public:
    CompoundFileReader(HANDLE file, ULONGLONG size) : file_(file), size_(size) {}
    CompoundFileReader(ILockBytes* bytes, ULONGLONG size) : bytes_(bytes), size_(size) {}
    CompoundFileReader(const CompoundFileReader&) = delete;
    CompoundFileReader& operator=(const CompoundFileReader&) = delete;

    // S_OK for a file whose header, sector chains and directory are sound,
    // STG_E_INVALIDNAME for one that is sound but for a name-length field (safe to read, not
    // to write), STG_E_DOCFILECORRUPT for one that is not, STG_E_FILEALREADYEXISTS for a file
    // that is no compound file, or the error of reading it.
    HRESULT Check();
    // A stream of the root storage, its name compared as the storage code compares names
    // (without regard to case), after a Check that found the file readable: its bytes, E_FAIL
    // when it holds more than maxSize, STG_E_FILENOTFOUND when there is none.
    HRESULT ReadStream(const std::wstring& name, ULONG maxSize, std::string* bytes) const {
        return ReadStreamByKey(NameKey(name), maxSize, bytes);
    }
    // The same by the key a name is found by (NameKey).
    HRESULT ReadStreamByKey(const std::wstring& key, ULONG maxSize, std::string* bytes) const;
    // Calls f(index) for each stream of the root storage while f answers true, after a Check
    // that found the file readable; in the order their bytes lie in the file, so that reading
    // them one after the other (ReadStreamAt) walks the file.
    template <class F>
    void ForEachRootStream(F&& f) const {
        if (!readable_) return;
        IndexRootStreams();
        for (size_t i = 0; i < rootStreams_.size(); ++i)
            if (!f(i)) return;
    }
    HRESULT ReadStreamAt(size_t index, ULONG maxSize, std::string* bytes) const;
    // The key (NameKey) of the stream at index.
    std::wstring KeyAt(size_t index) const;
    // Whether the stream's name begins with prefix (ASCII, compared without regard to case).
    bool NameStartsWith(size_t index, const char* prefix) const;
    // Where another file holds a stream of the same name in the same directory entry, at the
    // same place and of the same size (what the storage code did not move is likely the
    // same): its index there; kNoStreamIndex otherwise.
    size_t SamePlaceIn(size_t index, const CompoundFileReader& other) const;
    static constexpr size_t kNoStreamIndex = ~static_cast<size_t>(0);
    // A stream name in capitals, as the storage code compares names.
    static std::wstring NameKey(std::wstring name);

private:
    HRESULT ReadBytes(ULONGLONG offset, BYTE* buf, DWORD size) const;
    HRESULT ReadChain(const std::vector<DWORD>& chain, BYTE* buf) const;
    HRESULT ReadSector(DWORD sector, BYTE* buf) const;
    HRESULT Chain(const std::vector<DWORD>& table, DWORD start, std::vector<bool>& used, std::vector<DWORD>* out);
    HRESULT ReadFat(const BYTE* header);
    HRESULT ReadDirectory(DWORD start);
    HRESULT CheckTree();
    HRESULT CheckNames() const;
    HRESULT CheckStreams(DWORD miniFatStart);
    // The streams of the root storage, listed when first asked for: a check alone needs
    // none of it.
    void IndexRootStreams() const;
    size_t FindStream(const std::wstring& key) const;
    bool KeyIs(size_t index, const std::wstring& key) const;
    const BYTE* Entry(DWORD i) const { return &dir_[i * 128]; }
    BYTE Type(DWORD i) const { return Entry(i)[66]; }

    HANDLE file_ = INVALID_HANDLE_VALUE;
    ILockBytes* bytes_ = nullptr;
    // The part of a file last read ahead: streams read in file order are read a slice at a
    // time, not each on its own.
    mutable std::vector<BYTE> window_;
    mutable ULONGLONG windowAt_ = 0;
    ULONGLONG size_;
    DWORD sectorSize_ = 512;
    DWORD sectorCount_ = 0;
    DWORD cutoff_ = 4096;            // streams below it lie in the mini stream
    std::vector<DWORD> fat_;
    std::vector<bool> usedSectors_;  // sectors some chain has taken
    std::vector<BYTE> dir_;
    DWORD entryCount_ = 0;
    std::vector<DWORD> streams_;
    std::vector<DWORD> reached_;     // every entry of the tree, the root first
    std::vector<DWORD> miniFat_;
    std::vector<DWORD> miniStream_;  // the sectors of the mini stream, in order
    struct Stream {
        DWORD entry;  // in the directory
        DWORD start;
        DWORD size;
    };
    mutable std::vector<Stream> rootStreams_;  // in the order their bytes lie in the file
    mutable std::vector<size_t> byEntry_;      // the index of a directory entry's stream there
    mutable bool indexed_ = false;
    // Index by key, made at the first of many look-ups: a few look for the list.
    mutable std::unordered_map<std::wstring, size_t> byKey_;
    mutable bool byKeyMade_ = false;
    mutable int lookUps_ = 0;
    bool readable_ = false;
};
