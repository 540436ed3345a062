// CheckedImage: a compound file whose structure passed the check (CompoundFileReader), read
// from disk or from an image in memory, its root streams read by name without the
// platform's storage code. It is how an open compares the notes of copies on disk with those
// of the file it read.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <utility>
#include "CompoundFileReader.h"
#include "Handles.h"
#include "StorageImage.h"

class CheckedImage {
public:
    // Opens a file to read and checks it: S_OK (or STG_E_INVALIDNAME for a file sound but
    // for a name-length field) when its streams may be read; the check's or the open's error
    // else.
    HRESULT Open(const std::wstring& path);
    // The same over the bytes of an image in memory, which must outlive this object.
    HRESULT Check(const StorageImage& image);
    bool Readable() const { return static_cast<bool>(reader_); }
    void Clear() {
        reader_.reset();
        file_.Reset();
    }
    // As CompoundFileReader's; E_UNEXPECTED, or nothing, when not readable.
    HRESULT ReadStream(const std::wstring& name, ULONG maxSize, std::string* bytes) const;
    HRESULT ReadStreamByKey(const std::wstring& key, ULONG maxSize, std::string* bytes) const;
    HRESULT ReadStreamAt(size_t index, ULONG maxSize, std::string* bytes) const;
    // As CompoundFileReader's; kNoStreamIndex when either is not readable.
    size_t SamePlaceIn(size_t index, const CheckedImage& other) const {
        return reader_ && other.reader_ ? reader_->SamePlaceIn(index, *other.reader_) : kNoStreamIndex;
    }
    std::wstring KeyAt(size_t index) const { return reader_ ? reader_->KeyAt(index) : std::wstring(); }
    bool NameStartsWith(size_t index, const char* prefix) const {
        return reader_ && reader_->NameStartsWith(index, prefix);
    }
    static constexpr size_t kNoStreamIndex = CompoundFileReader::kNoStreamIndex;
    template <class F>
    void ForEachRootStream(F&& f) const {
        if (reader_) reader_->ForEachRootStream(std::forward<F>(f));
    }

private:
    HRESULT Checked(std::unique_ptr<CompoundFileReader> reader);

    FileHandle file_;
    std::unique_ptr<CompoundFileReader> reader_;
};
