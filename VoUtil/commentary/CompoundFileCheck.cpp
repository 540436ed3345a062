/*
 * Opens the file for reading while others may still read, write or delete it, and answers
 * CompoundFileReader's structural check of it. An error from the open or the size query is
 * returned as its Win32 error.
 */
#include "CompoundFileCheck.h"
#include "CompoundFileReader.h"
#include "Handles.h"
#include "VarInt.h"

HRESULT CheckCompoundFile(const wchar_t* path) {
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size)) return HRESULT_FROM_WIN32(GetLastError());
    return NoThrow([&] { return CompoundFileReader(file.Get(), static_cast<ULONGLONG>(size.QuadPart)).Check(); });
}
