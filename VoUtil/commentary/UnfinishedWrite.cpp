#include "UnfinishedWrite.h"
#include <cstring>
#include <vector>
#include "CompoundFileCheck.h"
#include "Handles.h"
#include "SideFiles.h"
#include "VarInt.h"
#include "Win32Errors.h"

namespace {

constexpr DWORD kSlice = 1u << 20;

FileHandle OpenToRead(const std::wstring& path) {
    return FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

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

}  // namespace

// Reads the three files side by side: whether the file equals the journal or the backup, or
// at every offset holds the byte of one of them (a write in place stopped part way: the
// journal's bytes up to some point, the old file's after it, at the old size or the size
// reached).
HRESULT UnfinishedWrite::Classify(const std::wstring& journal, Content* content) const {
    return NoThrow([&] {
        FileHandle file = OpenToRead(target_), news = OpenToRead(journal);
        if (!file.IsValid() || !news.IsValid()) return LastWin32Error();
        const std::wstring backup = SideFiles(backupOf_).FindBackup();
        FileHandle old = backup.empty() ? FileHandle() : OpenToRead(backup);
        ULONGLONG fileSize = 0, newSize = 0, oldSize = 0;
        HRESULT hr = SizeOf(file.Get(), &fileSize);
        if (SUCCEEDED(hr)) hr = SizeOf(news.Get(), &newSize);
        if (SUCCEEDED(hr) && old.IsValid()) hr = SizeOf(old.Get(), &oldSize);
        if (FAILED(hr)) return hr;
        bool isNew = fileSize == newSize, isOld = old.IsValid() && fileSize == oldSize;
        bool mixed = old.IsValid() && fileSize >= (newSize < oldSize ? newSize : oldSize) &&
                     fileSize <= (newSize > oldSize ? newSize : oldSize);
        std::vector<BYTE> f(kSlice), n(kSlice), o(kSlice);
        for (ULONGLONG at = 0; at < fileSize && (isNew || isOld || mixed); at += kSlice) {
            DWORD fr = 0, nr = 0, orr = 0;
            hr = ReadSlice(file.Get(), &f, &fr);
            if (SUCCEEDED(hr)) hr = ReadSlice(news.Get(), &n, &nr);
            if (SUCCEEDED(hr)) hr = ReadSlice(old.Get(), &o, &orr);
            if (FAILED(hr)) return hr;
            if (fr == 0) break;
            isNew = isNew && nr == fr && memcmp(f.data(), n.data(), fr) == 0;
            isOld = isOld && orr == fr && memcmp(f.data(), o.data(), fr) == 0;
            for (DWORD i = 0; mixed && i < fr; ++i) mixed = (i < nr && f[i] == n[i]) || (i < orr && f[i] == o[i]);
        }
        *content = isNew ? Content::kJournal : isOld ? Content::kBackup : mixed ? Content::kMixed : Content::kOther;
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

HRESULT UnfinishedWrite::Resolve() {
    return NoThrow([&] {
        const SideFiles sides(target_);
        const std::wstring journal = sides.FindJournal();
        if (journal.empty()) return S_OK;
        Content content = Content::kOther;
        const bool fileThere = GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
        // A journal is made only once it is whole and sound; one that is not is no copy of
        // a save, and the file is left as it is.
        HRESULT hr = fileThere && Sound(journal) ? Classify(journal, &content) : S_OK;
        if (SUCCEEDED(hr) && content == Content::kJournal) {
            DeleteFileW(journal.c_str());
            return S_OK;
        }
        bool touched = false;
        if (SUCCEEDED(hr) && (content == Content::kBackup || content == Content::kMixed)) {
            hr = Finish(journal, &touched);
            if (SUCCEEDED(hr)) {
                DeleteFileW(journal.c_str());
                return S_OK;
            }
        }
        if (FAILED(hr) && (touched || content != Content::kBackup)) {
            // The file may be partly written and is not read now; the journal waits for an
            // open that can finish the write.
            remaining_ = journal;
            return hr;
        }
        // The file is whole as it is: the journal's notes become the reader's to take up. A
        // journal that cannot be moved stays (named to the reader), and is met again at the
        // next open.
        inDoubt_ = content != Content::kBackup;
        std::wstring kept;
        if (FAILED(sides.MoveToKept(journal, &kept))) remaining_ = journal;
        return S_OK;
    });
}
