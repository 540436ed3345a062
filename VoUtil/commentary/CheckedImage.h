// CheckedImage: a compound file held in memory whose structure passed the check
// (CompoundFileReader), its root streams read by name without the platform's storage code.
// It is how an open compares the notes of copies on disk with those of the file it read.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include "CompoundFileReader.h"
#include "StorageImage.h"

class CheckedImage {
public:
    // Reads a file whole and checks it. S_OK (or STG_E_INVALIDNAME for a file sound but for a
    // name-length field) when its streams may be read; the check's or the read's error else.
    HRESULT Read(const std::wstring& path);
    // Checks the bytes of an image in memory, sharing them.
    HRESULT Check(const StorageImage& image);
    bool Readable() const { return static_cast<bool>(reader_); }
    // As CompoundFileReader::ReadStream; E_UNEXPECTED when not readable.
    HRESULT ReadStream(const std::wstring& name, ULONG maxSize, std::string* bytes) const;

private:
    HRESULT CheckBytes(ILockBytes* bytes, ULONGLONG size);

    StorageImage own_;
    std::unique_ptr<CompoundFileReader> reader_;
};
