#include "UnfinishedWrite.h"
#include <cstring>
#include <vector>
#include "CompoundFileCheck.h"
#include "ContentDigest.h"
#include "Handles.h"
#include "VarInt.h"
#include "Win32Errors.h"

namespace {

constexpr DWORD kSlice = 1u << 20;

FileHandle OpenToRead(const std::wstring& path) {
    return FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

HRESULT SizeOf(HANDLE file, ULONGLONG* size) {
    LARGE_INTEGER n;
    if (!GetFileSizeEx(file, &n)) return LastWin32Error();
    *size = static_cast<ULONGLONG>(n.QuadPart);
    return S_OK;
}

// Reads up to a slice; what is past the end of the file reads as nothing.
HRESULT ReadSlice(HANDLE file, std::vector<BYTE>* slice, DWORD* read) {
    *read = 0;
    if (file == INVALID_HANDLE_VALUE) return S_OK;
    return ReadFile(file, slice->data(), kSlice, read, nullptr) ? S_OK : LastWin32Error();
}

bool Sound(const std::wstring& path) {
    const HRESULT hr = CheckCompoundFile(path.c_str());
    return hr == S_OK || hr == STG_E_INVALIDNAME;
}

// Whether two files hold the same bytes.
bool SameFiles(const std::wstring& a, const std::wstring& b) {
    FileHandle first = OpenToRead(a), second = OpenToRead(b);
    ULONGLONG firstSize = 0, secondSize = 0;
    if (!first.IsValid() || !second.IsValid() || FAILED(SizeOf(first.Get(), &firstSize)) ||
        FAILED(SizeOf(second.Get(), &secondSize)) || firstSize != secondSize)
        return false;
    std::vector<BYTE> x(kSlice), y(kSlice);
    for (;;) {
        DWORD xr = 0, yr = 0;
        if (FAILED(ReadSlice(first.Get(), &x, &xr)) || FAILED(ReadSlice(second.Get(), &y, &yr)) || xr != yr ||
            memcmp(x.data(), y.data(), xr) != 0)
            return false;
        if (xr == 0) return true;
    }
}

}  // namespace

struct UnfinishedWrite::Reading {
    bool fileIsJournal = false;
    ULONGLONG file = 0;          // the file's digest
    bool backup = false;         // a copy as last saved lies beside it
    ULONGLONG backupDigest = 0;  // and its digest
    bool mixed = false;          // every byte of the file is the journal's or the copy's
};

// Reads the three files side by side: whether the file equals the journal, or at every
// offset holds the byte of the journal or of the copy as last saved (a write in place
// stopped part way: the journal's bytes up to some point, the old file's after it, at the
// old size or the size reached), and the digests of the file and the copy.
HRESULT UnfinishedWrite::Read(const std::wstring& journal, const std::wstring& backup, Reading* reading) const {
    return NoThrow([&] {
        FileHandle file = OpenToRead(target_), news = OpenToRead(journal);
        if (!file.IsValid() || !news.IsValid()) return LastWin32Error();
        FileHandle old = backup.empty() ? FileHandle() : OpenToRead(backup);
        ULONGLONG fileSize = 0, newSize = 0, oldSize = 0;
        HRESULT hr = SizeOf(file.Get(), &fileSize);
        if (SUCCEEDED(hr)) hr = SizeOf(news.Get(), &newSize);
        if (SUCCEEDED(hr) && old.IsValid()) hr = SizeOf(old.Get(), &oldSize);
        if (FAILED(hr)) return hr;
        bool isNew = fileSize == newSize;
        bool mixed = old.IsValid() && fileSize >= (newSize < oldSize ? newSize : oldSize) &&
                     fileSize <= (newSize > oldSize ? newSize : oldSize);
        ContentDigest fileSum, oldSum;
        std::vector<BYTE> f(kSlice), n(kSlice), o(kSlice);
        for (;;) {
            DWORD fr = 0, nr = 0, orr = 0;
            hr = ReadSlice(file.Get(), &f, &fr);
            if (SUCCEEDED(hr)) hr = ReadSlice(news.Get(), &n, &nr);
            if (SUCCEEDED(hr)) hr = ReadSlice(old.Get(), &o, &orr);
            if (FAILED(hr)) return hr;
            if (fr == 0 && orr == 0) break;
            fileSum.Add(f.data(), fr);
            oldSum.Add(o.data(), orr);
            isNew = isNew && nr == fr && memcmp(f.data(), n.data(), fr) == 0;
            for (DWORD i = 0; mixed && i < fr; ++i) mixed = (i < nr && f[i] == n[i]) || (i < orr && f[i] == o[i]);
        }
        reading->fileIsJournal = isNew;
        reading->file = fileSum.Value();
        reading->backup = old.IsValid();
        reading->backupDigest = oldSum.Value();
        reading->mixed = mixed;
        return S_OK;
    });
}

// Writes the journal into the file, as the save meant to, and reads it back.
HRESULT UnfinishedWrite::Finish(const std::wstring& journal, bool* touched) const {
    *touched = false;
    return NoThrow([&] {
        FileHandle news = OpenToRead(journal);
        if (!news.IsValid()) return LastWin32Error();
        FileHandle file(CreateFileW(target_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid()) return LastWin32Error();
        *touched = true;
        std::vector<BYTE> slice(kSlice), back(kSlice);
        for (;;) {
            DWORD read = 0, written = 0;
            if (!ReadFile(news.Get(), slice.data(), kSlice, &read, nullptr)) return LastWin32Error();
            if (read == 0) break;
            if (!WriteFile(file.Get(), slice.data(), read, &written, nullptr)) return LastWin32Error();
            if (written != read) return STG_E_MEDIUMFULL;
        }
        if (!SetEndOfFile(file.Get()) || !FlushFileBuffers(file.Get())) return LastWin32Error();
        LARGE_INTEGER start = {};
        if (!SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) ||
            !SetFilePointerEx(news.Get(), start, nullptr, FILE_BEGIN))
            return LastWin32Error();
        for (;;) {
            DWORD read = 0, again = 0;
            if (!ReadFile(news.Get(), slice.data(), kSlice, &read, nullptr) ||
                !ReadFile(file.Get(), back.data(), kSlice, &again, nullptr))
                return LastWin32Error();
            if (read != again || memcmp(slice.data(), back.data(), read) != 0) return STG_E_WRITEFAULT;
            if (read == 0) return S_OK;
        }
    });
}

// A journal whose write is whole in the file goes. One that cannot be deleted holds nothing
// the file lacks; it is kept aside where it can be, and else stays, tied to a state the file
// has left.
void UnfinishedWrite::Retire(const std::wstring& journal) const {
    SetFileAttributesW(journal.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (DeleteFileW(journal.c_str()) || !Exists(journal)) return;
    std::wstring kept;
    SideFiles(target_).MoveToKept(journal, &kept);
}

void UnfinishedWrite::KeepAside(const std::wstring& journal) const {
    const SideFiles sides(target_);
    std::wstring kept;
    if (SUCCEEDED(sides.MoveToKept(journal, &kept))) return;
    for (const std::wstring& copy : sides.KeptCopies())
        if (SameFiles(copy, journal)) return;
    sides.CopyToKept(journal, &kept);
}

HRESULT UnfinishedWrite::ResolveOne(const SideFiles::FoundJournal& journal, const std::wstring& backup) {
    // A journal is made only once it is whole and sound; one that is not is no copy of a
    // save, and the file is left as it is (as it is when the file has gone).
    if (!Exists(target_) || !Sound(journal.path)) {
        inDoubt_ = true;
        KeepAside(journal.path);
        return S_OK;
    }
    Reading reading;
    HRESULT hr = Read(journal.path, backup, &reading);
    if (FAILED(hr)) {
        // Neither finished nor left: the file is not read until this can be told.
        waiting_ = journal.path;
        return hr;
    }
    if (reading.fileIsJournal) {
        Retire(journal.path);
        return S_OK;
    }
    const bool notBegun = journal.tied && reading.file == journal.replaces;
    const bool copyOfState = journal.tied && reading.backup && reading.backupDigest == journal.replaces;
    if (notBegun || (copyOfState && reading.mixed)) {
        bool touched = false;
        hr = Finish(journal.path, &touched);
        if (SUCCEEDED(hr)) {
            Retire(journal.path);
            return S_OK;
        }
        if (touched || !notBegun) {
            // The file may be partly written and is not read now; the journal waits for an
            // open that can finish the write.
            waiting_ = journal.path;
            return hr;
        }
        // The write had not begun and the file is whole as it is: the journal's notes become
        // the reader's to take up.
        KeepAside(journal.path);
        return S_OK;
    }
    if (copyOfState) {
        // Another program's file in the place of the one the write was made for.
        inDoubt_ = true;
        KeepAside(journal.path);
    } else if (journal.tied && reading.backup) {
        // The copy is of a later state: the file was opened and saved since.
        KeepAside(journal.path);
    } else {
        inDoubt_ = true;
        undecided_.push_back(journal.path);
    }
    return S_OK;
}

HRESULT UnfinishedWrite::Resolve() {
    return NoThrow([&] {
        const std::wstring backup = SideFiles(backupOf_).FindBackup();
        for (const SideFiles::FoundJournal& journal : SideFiles(target_).Journals()) {
            const HRESULT hr = ResolveOne(journal, backup);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    });
}
