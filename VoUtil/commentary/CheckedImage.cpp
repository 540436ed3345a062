#include "CheckedImage.h"
#include "VarInt.h"

HRESULT CheckedImage::Read(const std::wstring& path) {
    reader_.reset();
    const HRESULT hr = own_.Read(path);
    return FAILED(hr) ? hr : CheckBytes(own_.Bytes(), own_.Size());
}

HRESULT CheckedImage::Check(const StorageImage& image) {
    reader_.reset();
    own_.Clear();
    if (!image.Bytes()) return E_UNEXPECTED;
    return CheckBytes(image.Bytes(), image.Size());
}

HRESULT CheckedImage::CheckBytes(ILockBytes* bytes, ULONGLONG size) {
    return NoThrow([&] {
        std::unique_ptr<CompoundFileReader> reader(new CompoundFileReader(bytes, size));
        const HRESULT hr = reader->Check();
        if (hr == S_OK || hr == STG_E_INVALIDNAME) reader_ = std::move(reader);
        return hr;
    });
}

HRESULT CheckedImage::ReadStream(const std::wstring& name, ULONG maxSize, std::string* bytes) const {
    if (!reader_) return E_UNEXPECTED;
    return NoThrow([&] { return reader_->ReadStream(name, maxSize, bytes); });
}
