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
    HRESULT ReadStream(const std::wstring& name, ULONG maxSize, std::string* bytes) const;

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
    void IndexRootStreams();
    const BYTE* Entry(DWORD i) const { return &dir_[i * 128]; }
    BYTE Type(DWORD i) const { return Entry(i)[66]; }

    HANDLE file_ = INVALID_HANDLE_VALUE;
    ILockBytes* bytes_ = nullptr;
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
    std::unordered_map<std::wstring, DWORD> rootStreams_;  // upper-cased name to entry
    bool readable_ = false;
};
