/*
 * File facts and stamps are read through a handle opened only for attributes and shared for
 * reading, writing and deletion, so a program holding the file open does not block it. A FileStamp
 * joins size, last write time, volume serial and file index into one value that tells whether a
 * file is still as it was. FileComparer checks a file's bytes against bytes handed to it in
 * slices, reading the file from the handle's current position, and Finish settles whether the file
 * also ends where the data did.
 */
#include "FileFacts.h"
#include <cstring>
#include "Handles.h"
#include "VarInt.h"
#include "Win32Errors.h"

namespace {

constexpr size_t kCompareSlice = 1u << 20;

ULONGLONG Join(DWORD high, DWORD low) { return static_cast<ULONGLONG>(high) << 32 | low; }

// A final path as the file API takes it: without the "\\?\" that GetFinalPathNameByHandle
// puts before it, so that names built from it ("<file>.new") stay ordinary paths.
std::wstring PlainPath(const std::wstring& final) {
    // "\\?\UNC\server\share\x" becomes "\\server\share\x".
    if (final.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + final.substr(8);
    if (final.compare(0, 4, L"\\\\?\\") == 0) return final.substr(4);
    return final;
}

// Where a symbolic link leads; the path itself when it is no link or cannot be resolved.
std::wstring Resolved(HANDLE file, const std::wstring& path) {
    wchar_t buffer[MAX_PATH + 8];
    const DWORD n = GetFinalPathNameByHandleW(file, buffer, MAX_PATH + 8, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // Zero means the call failed, and a count of the buffer size or more is the size it would
    // need, so both fall back to the path as given.
    if (n == 0 || n >= MAX_PATH + 8) return path;
    std::wstring target = PlainPath(std::wstring(buffer, n));
    // A target of MAX_PATH or more falls back to the path, so that names built from it still fit.
    return target.size() < MAX_PATH ? target : path;
}

FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info) {
    FileStamp stamp;
    stamp.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.lastWrite = Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    stamp.volume = info.dwVolumeSerialNumber;
    stamp.index = Join(info.nFileIndexHigh, info.nFileIndexLow);
    stamp.known = true;
    return stamp;
}

}  // namespace

HRESULT ReadFileFacts(const std::wstring& path, FileFacts* facts) {
    return NoThrow([&] {
        FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
        if (!file.IsValid()) return LastWin32Error();
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file.Get(), &info)) return LastWin32Error();
        facts->target = Resolved(file.Get(), path);
        facts->attributes = info.dwFileAttributes;
        // A link count of zero is still counted as one name.
        facts->names = info.nNumberOfLinks ? info.nNumberOfLinks : 1;
        facts->created = info.ftCreationTime;
        facts->stamp = StampOf(info);
        return S_OK;
    });
}

HRESULT ReadFileStamp(const std::wstring& path, FileStamp* stamp) {
    *stamp = FileStamp();
    FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) return LastWin32Error();
    *stamp = ReadFileStamp(file.Get());
    // An unknown stamp means GetFileInformationByHandle failed; its error is read here, before the
    // handle closes at the end of the function.
    return stamp->known ? S_OK : LastWin32Error();
}

FileStamp ReadFileStamp(const std::wstring& path) {
    FileStamp stamp;
    // The error is dropped; the caller sees only stamp.known being false.
    ReadFileStamp(path, &stamp);
    return stamp;
}

FileStamp ReadFileStamp(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(file, &info) ? StampOf(info) : FileStamp();
}

HRESULT FileComparer::Next(const BYTE* data, size_t size) {
    // Once a difference is found, later slices are ignored without reading the file.
    if (differs_) return S_OK;
    return NoThrow([&] {
        // The 1 MiB buffer is grown once and kept across calls.
        if (buffer_.size() < kCompareSlice) buffer_.resize(kCompareSlice);
        while (size > 0 && !differs_) {
            const DWORD slice = static_cast<DWORD>(size < kCompareSlice ? size : kCompareSlice);
            DWORD read = 0;
            if (!ReadFile(file_, &buffer_[0], slice, &read, nullptr)) return LastWin32Error();
            // A short read means the file ended before the data did, which counts as a difference.
            differs_ = read != slice || memcmp(buffer_.data(), data, slice) != 0;
            data += slice;
            size -= slice;
        }
        return S_OK;
    });
}

HRESULT FileComparer::Finish() {
    // S_FALSE means the bytes differ; S_OK comes only when a further one-byte read finds the file
    // at its end.
    if (differs_) return S_FALSE;
    BYTE extra;
    DWORD read = 0;
    if (!ReadFile(file_, &extra, 1, &read, nullptr)) return LastWin32Error();
    return read == 0 ? S_OK : S_FALSE;
}
