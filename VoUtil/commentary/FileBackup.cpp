#include "FileBackup.h"
#include "Handles.h"
#include "SideFiles.h"
#include "StorageImage.h"
#include "VarInt.h"
#include "Win32Errors.h"

namespace {

// The copy is written under another name and renamed over the earlier one, so that a
// process ended at any moment leaves either the earlier copy or the new one whole.
HRESULT WriteOver(const StorageImage& image, const std::wstring& to) {
    if (to.empty()) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    const std::wstring partial = to + L".new";
    if (partial.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    // Earlier copies may have been left read-only; they are ours to replace.
    SetFileAttributesW(partial.c_str(), FILE_ATTRIBUTE_NORMAL);
    HRESULT hr = S_OK;
    {
        FileHandle file(CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid()) return LastWin32Error();
        hr = image.WriteTo(file.Get());
    }
    SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (SUCCEEDED(hr) && !MoveFileExW(partial.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) hr = LastWin32Error();
    if (FAILED(hr)) DeleteFileW(partial.c_str());
    return hr;
}

}  // namespace

// The earlier copy stays until the new one replaces it; where no new one can be made, it
// stays as the last whole copy there is.
HRESULT FileBackup::Make(const std::wstring& file, const StorageImage& image) {
    return NoThrow([&] {
        const SideFiles sides(file);
        std::wstring copy = sides.Backup(SideFiles::kBeside);
        HRESULT hr = WriteOver(image, copy);
        if (FAILED(hr)) {
            copy = sides.Backup(SideFiles::kInTemp);
            if (SUCCEEDED(WriteOver(image, copy))) hr = S_OK;
        }
        if (FAILED(hr)) return hr;
        if (IsMade() && copy_ != copy) Discard();
        copy_ = copy;
        stamp_ = ReadFileStamp(copy_);
        return S_OK;
    });
}

HRESULT FileBackup::Ensure(const std::wstring& file, const StorageImage& image) {
    if (IsMade() && stamp_.known && ReadFileStamp(copy_) == stamp_) return S_OK;
    return Make(file, image);
}

void FileBackup::Discard() {
    if (!IsMade()) return;
    SetFileAttributesW(copy_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(copy_.c_str());
    copy_.clear();
    stamp_ = FileStamp();
}
