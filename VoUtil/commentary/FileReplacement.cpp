#include "FileReplacement.h"
#include "VarInt.h"

namespace {

constexpr DWORD kWriteSlice = 1u << 20;

HRESULT LastError() {
    const DWORD err = GetLastError();
    if (err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL) return STG_E_MEDIUMFULL;
    return HRESULT_FROM_WIN32(err ? err : ERROR_WRITE_FAULT);
}

}  // namespace

FileReplacement::~FileReplacement() {
    if (newFile_.empty() || placed_ || keep_) return;
    SetFileAttributesW(newFile_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(newFile_.c_str());
}

// "<file>.new" beside the file; for a path too long for that, a fresh name in its folder.
HRESULT FileReplacement::NameNewFile() {
    return NoThrow([&] {
        std::wstring beside = target_ + L".new";
        if (beside.size() < MAX_PATH) {
            newFile_ = beside;
            return S_OK;
        }
        const size_t slash = target_.find_last_of(L"\\/");
        if (slash == std::wstring::npos) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        const std::wstring folder = target_.substr(0, slash);
        wchar_t name[MAX_PATH];
        if (!GetTempFileNameW(folder.c_str(), L"vrs", 0, name)) return LastError();
        newFile_ = name;
        return S_OK;
    });
}

HRESULT FileReplacement::CreateNewFile(FileHandle* file) {
    if (newFile_.empty()) {
        HRESULT hr = NameNewFile();
        if (FAILED(hr)) return hr;
    }
    // One left read-only by an earlier attempt is ours to replace.
    SetFileAttributesW(newFile_.c_str(), FILE_ATTRIBUTE_NORMAL);
    file->Reset(CreateFileW(newFile_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    return file->IsValid() ? S_OK : LastError();
}

HRESULT FileReplacement::WriteSlice(HANDLE file, const BYTE* data, size_t size) {
    while (size > 0) {
        const DWORD slice = size < kWriteSlice ? static_cast<DWORD>(size) : kWriteSlice;
        DWORD written = 0;
        if (!WriteFile(file, data, slice, &written, nullptr)) return LastError();
        if (written != slice) return STG_E_MEDIUMFULL;
        data += written;
        size -= written;
    }
    return S_OK;
}

HRESULT FileReplacement::Flush(HANDLE file) { return FlushFileBuffers(file) ? S_OK : LastError(); }

HRESULT FileReplacement::PutInPlace() {
    if (newFile_.empty()) return E_UNEXPECTED;
    if (!MoveFileExW(newFile_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastError();
    placed_ = true;
    return S_OK;
}
