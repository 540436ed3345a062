#include "FileBackup.h"
#include "VarInt.h"

namespace {

constexpr size_t kMaxPath = 260;

HRESULT LastError() {
    DWORD err = GetLastError();
    return HRESULT_FROM_WIN32(err ? err : ERROR_ACCESS_DENIED);
}

// The copy is made under another name and renamed over the earlier one, so that a process
// ended at any moment leaves either the earlier copy or the new one whole.
HRESULT CopyOver(const std::wstring& from, const std::wstring& to) {
    const std::wstring partial = to + L".new";
    if (partial.size() >= kMaxPath) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    // Earlier copies may have been left read-only; they are ours to replace.
    SetFileAttributesW(partial.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!CopyFileW(from.c_str(), partial.c_str(), FALSE)) return LastError();
    SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExW(partial.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return S_OK;
    const HRESULT hr = LastError();
    DeleteFileW(partial.c_str());
    return hr;
}

}  // namespace

// The earlier copy stays until the new one replaces it; where no new one can be made, it
// stays as the last whole copy there is.
HRESULT FileBackup::Make(const std::wstring& file) {
    return NoThrow([&] {
        std::wstring beside = file + L".bak";
        HRESULT hr = CopyOver(file, beside);
        if (FAILED(hr)) {
            wchar_t folder[MAX_PATH];
            DWORD n = GetTempPathW(MAX_PATH, folder);
            size_t slash = file.find_last_of(L"\\/");
            if (n && n < MAX_PATH) {
                beside = std::wstring(folder) + file.substr(slash + 1) + L".bak";
                if (SUCCEEDED(CopyOver(file, beside))) hr = S_OK;
            }
        }
        if (FAILED(hr)) return hr;
        if (IsMade() && copy_ != beside) Discard();
        file_ = file;
        copy_ = beside;
        return S_OK;
    });
}

void FileBackup::Discard() {
    if (!IsMade()) return;
    SetFileAttributesW(copy_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(copy_.c_str());
    copy_.clear();
    file_.clear();
}
