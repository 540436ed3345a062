#include "FileReplacement.h"
#include "IVoLexicon.h"
#include "StorageImage.h"
#include "VarInt.h"
#include "Win32Errors.h"

namespace {

// The attributes a notes file keeps through a save; read-only is never among them on a file
// that is saved, and the rest describe the storage, not the reader's choice.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HRESULT ErrorOf(DWORD err) { return WriteError(err); }

HRESULT LastError() { return ErrorOf(GetLastError()); }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Delete(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

// A scratch file of this process's: one left by an earlier attempt (read-only, even) is
// ours to replace.
FileHandle CreateScratch(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return FileHandle(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

HRESULT WriteFlushed(HANDLE file, const StorageImage& image) {
    HRESULT hr = image.WriteTo(file);
    if (SUCCEEDED(hr) && !FlushFileBuffers(file)) hr = LastError();
    return hr;
}

}  // namespace

FileReplacement::FileReplacement(FileFacts target, bool exists, bool fileTorn)
    : target_(std::move(target)), exists_(exists), fileTorn_(fileTorn), sides_(target_.target) {}

FileReplacement::~FileReplacement() {
    if (copy_.empty() || placed_ || keep_) return;
    // Beside a partly written file the journal is the whole of the notes: the next open
    // finishes the write from it.
    if (journal_ && touched_) return;
    Delete(copy_);
}

// The scratch copy beside the file; in the temporary folder when the folder refuses a new
// file whose name is free there (or the name would be too long).
HRESULT FileReplacement::CreateCopy(FileHandle* file) {
    return NoThrow([&] {
        const std::wstring beside = sides_.Scratch(SideFiles::kBeside);
        if (!beside.empty()) {
            *file = CreateScratch(beside);
            if (file->IsValid()) {
                copy_ = beside;
                return S_OK;
            }
            const DWORD err = GetLastError();
            if (err != ERROR_ACCESS_DENIED || Exists(beside)) return ErrorOf(err);
        }
        // The folder takes no new file: the file will be written in place.
        const std::wstring temporary = sides_.Scratch(SideFiles::kInTemp);
        if (temporary.empty()) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        *file = CreateScratch(temporary);
        if (!file->IsValid()) return LastError();
        copy_ = temporary;
        where_ = SideFiles::kInTemp;
        inPlace_ = true;
        return S_OK;
    });
}

HRESULT FileReplacement::Write(const StorageImage& image) {
    if (target_.names > 1) inPlace_ = true;  // a rename would part the file's names
    FileHandle file;
    HRESULT hr = CreateCopy(&file);
    return SUCCEEDED(hr) ? WriteFlushed(file.Get(), image) : hr;
}

// The last look at the file before it is replaced: a file that was there must be as last
// saved (one that has gone meanwhile is written anew), and one that was not must not have
// appeared.
HRESULT FileReplacement::CheckTarget(const LastSaved& lastSaved) const {
    if (!exists_) return Exists(target_.target) ? VO_E_FILECHANGED : S_OK;
    const HRESULT hr = lastSaved.Check(target_.target);
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return S_OK;
    return hr == S_FALSE ? VO_E_FILECHANGED : hr;
}

// The copy takes the file's attributes and creation time, then, once the file is found as
// last saved, its name. The copy's stamp is the file's after the rename.
HRESULT FileReplacement::Rename(const LastSaved& lastSaved) {
    const DWORD attributes = target_.attributes & kKeptAttributes;
    {
        FileHandle copy(CreateFileW(copy_.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (copy.IsValid() && (target_.created.dwLowDateTime || target_.created.dwHighDateTime))
            SetFileTime(copy.Get(), &target_.created, nullptr, nullptr);
    }
    if (attributes) SetFileAttributesW(copy_.c_str(), attributes);
    HRESULT hr = CheckTarget(lastSaved);
    if (SUCCEEDED(hr)) {
        stamp_ = ReadFileStamp(copy_);
        if (MoveFileExW(copy_.c_str(), target_.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            placed_ = true;
            if (fileTorn_) DeleteEarlierJournal(lastSaved);
            return S_OK;
        }
        hr = LastError();
    }
    // A copy left for the reader is not hidden from them.
    if (attributes) SetFileAttributesW(copy_.c_str(), FILE_ATTRIBUTE_NORMAL);
    return hr;
}

// A journal of an earlier write of this commentary that left the file in part is done with
// once the file is replaced whole. It replaced the same state as the file as last saved.
void FileReplacement::DeleteEarlierJournal(const LastSaved& lastSaved) const {
    ULONGLONG replaced = 0;
    if (FAILED(lastSaved.Image().Digest(&replaced))) return;
    Delete(sides_.Journal(SideFiles::kBeside, replaced));
    Delete(sides_.Journal(SideFiles::kInTemp, replaced));
}

// The checked copy becomes the journal of the state it replaces (replacing one an earlier
// failed write over that state left, which it holds all of). Where the folder refuses the
// rename, the journal is written afresh in the temporary folder.
HRESULT FileReplacement::MakeJournal(const StorageImage& image, ULONGLONG replaces) {
    const std::wstring journal = sides_.Journal(where_, replaces);
    if (!journal.empty()) {
        SetFileAttributesW(journal.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (MoveFileExW(copy_.c_str(), journal.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            copy_ = journal;
            journal_ = true;
            return S_OK;
        }
        if (where_ == SideFiles::kInTemp) return LastError();
    }
    const std::wstring scratch = sides_.Scratch(SideFiles::kInTemp),
                       temporary = sides_.Journal(SideFiles::kInTemp, replaces);
    if (scratch.empty() || temporary.empty()) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    HRESULT hr = S_OK;
    {
        FileHandle file(CreateScratch(scratch));
        hr = file.IsValid() ? WriteFlushed(file.Get(), image) : LastError();
    }
    if (SUCCEEDED(hr) && !MoveFileExW(scratch.c_str(), temporary.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        hr = LastError();
    if (FAILED(hr)) {
        Delete(scratch);
        return hr;
    }
    Delete(copy_);
    copy_ = temporary;
    where_ = SideFiles::kInTemp;
    journal_ = true;
    return S_OK;
}

// Only this process may have the file open while it is written: a program that holds it
// keeps it as it was. The file is checked through the same handle, so no one can replace
// it between the check and the write.
HRESULT FileReplacement::WriteInPlace(const StorageImage& image, const LastSaved& lastSaved,
                                      const std::function<HRESULT()>& ensureSavedCopy) {
    // An open tells a write stopped part way from any other file by the copy as last saved.
    HRESULT hr = ensureSavedCopy();
    if (FAILED(hr)) {
        savedCopyMissing_ = true;
        return hr;
    }
    ULONGLONG replaces = 0;
    hr = lastSaved.Image().Digest(&replaces);
    if (SUCCEEDED(hr)) hr = MakeJournal(image, replaces);
    if (FAILED(hr)) return hr;
    touched_ = fileTorn_;
    FileHandle file(CreateFileW(target_.target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return LastError();
    hr = exists_ ? lastSaved.Check(file.Get()) : S_FALSE;
    if (hr == S_FALSE) return VO_E_FILECHANGED;
    if (FAILED(hr)) return hr;
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN)) return LastError();
    touched_ = true;
    hr = image.WriteTo(file.Get());
    if (SUCCEEDED(hr) && !SetEndOfFile(file.Get())) hr = LastError();
    if (SUCCEEDED(hr) && !FlushFileBuffers(file.Get())) hr = LastError();
    if (SUCCEEDED(hr)) {
        bool same = false;
        hr = image.SameAs(file.Get(), &same);
        if (SUCCEEDED(hr) && !same) hr = STG_E_WRITEFAULT;
    }
    stamp_ = ReadFileStamp(file.Get());
    file.Reset();
    if (FAILED(hr)) return hr;
    // The file holds the new content whole: the journal has done its work.
    RetireJournal();
    copy_.clear();
    journal_ = false;
    touched_ = false;
    placed_ = true;
    return S_OK;
}

// Deletes the journal of a write that finished. One that cannot be deleted (a program holds
// it, or it is made immutable) holds nothing the file lacks; it is kept aside as a copy where
// it can be, and otherwise stays named for a state the file has left, which no open finishes
// it over.
void FileReplacement::RetireJournal() {
    Delete(copy_);
    std::wstring kept;
    if (GetFileAttributesW(copy_.c_str()) != INVALID_FILE_ATTRIBUTES) sides_.MoveToKept(copy_, &kept);
}

HRESULT FileReplacement::PutInPlace(const StorageImage& image, const LastSaved& lastSaved,
                                    const std::function<HRESULT()>& ensureSavedCopy) {
    if (copy_.empty()) return E_UNEXPECTED;
    if (inPlace_) return WriteInPlace(image, lastSaved, ensureSavedCopy);
    const HRESULT renamed = Rename(lastSaved);
    if (renamed != HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)) return renamed;
    // The folder may refuse the rename while the file itself takes writing.
    const HRESULT written = WriteInPlace(image, lastSaved, ensureSavedCopy);
    return touched_ || SUCCEEDED(written) || written == VO_E_FILECHANGED || savedCopyMissing_ ? written : renamed;
}

HRESULT FileReplacement::Keep() {
    keep_ = true;
    if (copy_.empty()) return kept_.empty() ? E_UNEXPECTED : S_OK;
    if (!kept_.empty()) return S_OK;
    return NoThrow([&] {
        if (journal_ && touched_) return sides_.CopyToKept(copy_, &kept_);
        const HRESULT hr = sides_.MoveToKept(copy_, &kept_);
        if (SUCCEEDED(hr)) {
            copy_.clear();
            journal_ = false;
        }
        return hr;
    });
}
