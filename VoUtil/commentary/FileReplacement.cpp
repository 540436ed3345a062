#include "FileReplacement.h"
#include "StorageImage.h"
#include "VarInt.h"

namespace {

constexpr DWORD kWriteSlice = 1u << 20;
// The attributes a notes file keeps through a save; read-only is never among them on a file
// that is saved, and the rest describe the storage, not the reader's choice.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HRESULT ErrorOf(DWORD err) {
    if (err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL) return STG_E_MEDIUMFULL;
    return HRESULT_FROM_WIN32(err ? err : ERROR_WRITE_FAULT);
}

HRESULT LastError() { return ErrorOf(GetLastError()); }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring FileName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A new file for the copy, or why it cannot be made there. One left read-only by an
// earlier attempt is ours to replace.
FileHandle CreateNew(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return FileHandle(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

HRESULT WriteSlices(HANDLE file, const StorageImage& image) {
    return image.ForEachSlice([&](const BYTE* data, size_t size) {
        while (size > 0) {
            const DWORD slice = size < kWriteSlice ? static_cast<DWORD>(size) : kWriteSlice;
            DWORD written = 0;
            if (!WriteFile(file, data, slice, &written, nullptr)) return LastError();
            if (written != slice) return STG_E_MEDIUMFULL;
            data += written;
            size -= written;
        }
        return S_OK;
    });
}

}  // namespace

FileReplacement::~FileReplacement() {
    if (copy_.empty() || placed_ || kept_) return;
    SetFileAttributesW(copy_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(copy_.c_str());
}

// "<file>.new" beside the file (a fresh name in its folder for a path too long for that);
// in the temporary folder when the folder refuses a new file whose name is free there.
HRESULT FileReplacement::CreateCopy(FileHandle* file) {
    return NoThrow([&] {
        const std::wstring& target = target_.target;
        std::wstring beside = target + L".new";
        if (beside.size() >= MAX_PATH) {
            const size_t slash = target.find_last_of(L"\\/");
            if (slash == std::wstring::npos) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
            wchar_t name[MAX_PATH];
            if (GetTempFileNameW(target.substr(0, slash).c_str(), L"vrs", 0, name)) beside = name;
        }
        if (beside.size() < MAX_PATH) {
            *file = CreateNew(beside);
            if (file->IsValid()) {
                copy_ = beside;
                return S_OK;
            }
            const DWORD err = GetLastError();
            if (err != ERROR_ACCESS_DENIED || Exists(beside)) return ErrorOf(err);
        }
        // The folder takes no new file: the file will be written in place, and until it holds
        // the new content the copy in the temporary folder holds the notes.
        wchar_t folder[MAX_PATH];
        const DWORD n = GetTempPathW(MAX_PATH, folder);
        if (!n || n >= MAX_PATH) return LastError();
        const std::wstring temporary = folder + FileName(target) + L".new";
        if (temporary.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        *file = CreateNew(temporary);
        if (!file->IsValid()) return LastError();
        copy_ = temporary;
        inPlace_ = true;
        return S_OK;
    });
}

HRESULT FileReplacement::Write(const StorageImage& image) {
    if (target_.names > 1) inPlace_ = true;  // a rename would part the file's names
    FileHandle file;
    HRESULT hr = CreateCopy(&file);
    if (SUCCEEDED(hr)) hr = WriteSlices(file.Get(), image);
    if (SUCCEEDED(hr) && !FlushFileBuffers(file.Get())) hr = LastError();
    return hr;
}

// The copy takes the file's attributes and creation time, then its name.
HRESULT FileReplacement::Rename() {
    const DWORD attributes = target_.attributes & kKeptAttributes;
    {
        FileHandle copy(CreateFileW(copy_.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (copy.IsValid() && (target_.created.dwLowDateTime || target_.created.dwHighDateTime))
            SetFileTime(copy.Get(), &target_.created, nullptr, nullptr);
    }
    if (attributes) SetFileAttributesW(copy_.c_str(), attributes);
    if (MoveFileExW(copy_.c_str(), target_.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        placed_ = true;
        return S_OK;
    }
    const HRESULT hr = LastError();
    // A copy left for the reader is not hidden from them.
    if (attributes) SetFileAttributesW(copy_.c_str(), FILE_ATTRIBUTE_NORMAL);
    return hr;
}

// Only this process may have the file open while it is written: a program that holds it
// keeps it as it was.
HRESULT FileReplacement::WriteInPlace(const StorageImage& image) {
    FileHandle file(CreateFileW(target_.target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return LastError();
    touched_ = true;
    HRESULT hr = WriteSlices(file.Get(), image);
    if (SUCCEEDED(hr) && !SetEndOfFile(file.Get())) hr = LastError();
    if (SUCCEEDED(hr) && !FlushFileBuffers(file.Get())) hr = LastError();
    if (SUCCEEDED(hr) && SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) hr = LastError();
    if (SUCCEEDED(hr)) {
        FileComparer comparer(file.Get());
        hr = image.ForEachSlice([&](const BYTE* data, size_t size) { return comparer.Next(data, size); });
        if (SUCCEEDED(hr)) hr = comparer.Finish() == S_OK ? S_OK : STG_E_WRITEFAULT;
    }
    if (FAILED(hr)) {
        Keep();
        return hr;
    }
    touched_ = false;
    return S_OK;
}

HRESULT FileReplacement::PutInPlace(const StorageImage& image) {
    if (copy_.empty()) return E_UNEXPECTED;
    if (inPlace_) return WriteInPlace(image);
    const HRESULT renamed = Rename();
    if (renamed != HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)) return renamed;
    // The folder may refuse the rename while the file itself takes writing.
    const HRESULT written = WriteInPlace(image);
    return touched_ || SUCCEEDED(written) ? written : renamed;
}

HRESULT FileReplacement::KeepApart() {
    if (copy_.empty()) return E_UNEXPECTED;
    Keep();
    return NoThrow([&] {
        std::wstring apart = copy_;
        apart.insert(apart.size() - (apart.size() >= 4 && apart.compare(apart.size() - 4, 4, L".new") == 0 ? 4 : 0),
                     L"." + std::to_wstring(GetCurrentProcessId()));
        if (apart.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        if (!MoveFileExW(copy_.c_str(), apart.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return LastError();
        copy_ = apart;
        return S_OK;
    });
}
