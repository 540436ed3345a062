/*
 * Gives read access to a compound file only after its structure has passed CompoundFileReader's
 * check. The file is opened from disk or taken from an image in memory, a reader is built over it
 * and checked, and the reader is kept only when the check allows reading. Every read method then
 * forwards to that reader inside NoThrow. Each Open or Check first drops any earlier reader, so a
 * failed attempt leaves the object not readable.
 */
#include "CheckedImage.h"
#include "VarInt.h"
#include "Win32Errors.h"

HRESULT CheckedImage::Open(const std::wstring& path) {
    // The old reader reads through the current handle, so it must be dropped before that handle is
    // replaced.
    reader_.reset();
    file_.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr));
    if (!file_.IsValid()) return LastWin32Error();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_.Get(), &size)) return LastWin32Error();
    return NoThrow([&] {
        return Checked(std::unique_ptr<CompoundFileReader>(
            new CompoundFileReader(file_.Get(), static_cast<ULONGLONG>(size.QuadPart))));
    });
}

HRESULT CheckedImage::Check(const StorageImage& image) {
    reader_.reset();
    // A reader over an image reads the image's bytes, so no file handle is kept.
    file_.Reset();
    if (!image.Bytes()) return E_UNEXPECTED;
    return NoThrow([&] {
        return Checked(std::unique_ptr<CompoundFileReader>(new CompoundFileReader(image.Bytes(), image.Size())));
    });
}

HRESULT CheckedImage::Checked(std::unique_ptr<CompoundFileReader> reader) {
    const HRESULT hr = reader->Check();
    // STG_E_INVALIDNAME still keeps the reader: the structure is sound, and only a name-length
    // field is off. Any other failure drops the reader, so Readable() answers false.
    if (hr == S_OK || hr == STG_E_INVALIDNAME) reader_ = std::move(reader);
    return hr;
}

HRESULT CheckedImage::ReadStream(const std::wstring& name, ULONG maxSize, std::string* bytes) const {
    // With no reader, because nothing was opened or the check failed, every read answers
    // E_UNEXPECTED.
    if (!reader_) return E_UNEXPECTED;
    return NoThrow([&] { return reader_->ReadStream(name, maxSize, bytes); });
}

HRESULT CheckedImage::ReadStreamByKey(const std::wstring& key, ULONG maxSize, std::string* bytes) const {
    if (!reader_) return E_UNEXPECTED;
    return NoThrow([&] { return reader_->ReadStreamByKey(key, maxSize, bytes); });
}

HRESULT CheckedImage::ReadStreamAt(size_t index, ULONG maxSize, std::string* bytes) const {
    if (!reader_) return E_UNEXPECTED;
    return NoThrow([&] { return reader_->ReadStreamAt(index, maxSize, bytes); });
}
