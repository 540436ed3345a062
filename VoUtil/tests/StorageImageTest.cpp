// Compound files held in memory: the chunked lock bytes under them (reads, writes that grow,
// cutting, copies that share chunks, the storage code on top) and the image a save edits.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "CheckedImage.h"
#include "ChunkedLockBytes.h"
#include "ContentDigest.h"
#include "StorageImage.h"
#include "TestFiles.h"

namespace {

constexpr size_t kChunk = ChunkedLockBytes::kChunkSize;

ComPtr<ChunkedLockBytes> NewBlock() {
    ComPtr<ChunkedLockBytes> block;
    EXPECT_EQ(S_OK, ChunkedLockBytes::Create(&block));
    return block;
}

// Bytes that differ from their neighbours and from another seed's.
std::string Pattern(size_t size, int seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + seed * 13 + i / 251) % 251 + 1);
    return s;
}

HRESULT WriteAt(ILockBytes* block, ULONGLONG at, const std::string& bytes, ULONG* written = nullptr) {
    ULARGE_INTEGER offset;
    offset.QuadPart = at;
    return block->WriteAt(offset, bytes.data(), static_cast<ULONG>(bytes.size()), written);
}

std::string ReadAt(ILockBytes* block, ULONGLONG at, ULONG size, HRESULT* result = nullptr) {
    std::string bytes(size, '?');
    ULARGE_INTEGER offset;
    offset.QuadPart = at;
    ULONG read = 12345;
    HRESULT hr = block->ReadAt(offset, &bytes[0], size, &read);
    if (result) *result = hr;
    else EXPECT_EQ(S_OK, hr);
    bytes.resize(read <= size ? read : 0);
    return bytes;
}

ULONGLONG StatSize(ILockBytes* block) {
    STATSTG st = {};
    EXPECT_EQ(S_OK, block->Stat(&st, STATFLAG_NONAME));
    return st.cbSize.QuadPart;
}

HRESULT SetSize(ILockBytes* block, ULONGLONG size) {
    ULARGE_INTEGER n;
    n.QuadPart = size;
    return block->SetSize(n);
}

// Everything a block or an image holds, as its slices give it.
template <class T>
std::string Slices(const T& bytes) {
    std::string all;
    EXPECT_EQ(S_OK, bytes.ForEachSlice([&](const BYTE* data, size_t size) {
        all.append(reinterpret_cast<const char*>(data), size);
        return S_OK;
    }));
    return all;
}

// The block holds exactly the bytes expected, read whole, by slices and as its size says.
void ExpectHolds(ChunkedLockBytes* block, const std::string& expected) {
    EXPECT_EQ(expected.size(), block->Size());
    EXPECT_EQ(expected.size(), StatSize(block));
    EXPECT_TRUE(ReadAt(block, 0, static_cast<ULONG>(expected.size())) == expected);
    EXPECT_TRUE(Slices(*block) == expected);
}

TEST(ChunkedLockBytes, WritesGrowTheBlockAndReadBackAcrossChunks) {
    // Each write against a plain string that does the same: gaps read as zeros.
    const struct { ULONGLONG at; size_t size; } writes[] = {
        {0, 10},                        // into an empty block
        {kChunk - 7, 20},               // across the first chunk boundary
        {3 * kChunk + 5, 100},          // past the end, leaving whole chunks never written
        {kChunk / 2, 2 * kChunk + 300}, // over chunks written and never written
        {0, 1},                         // inside, the size unchanged
        {5 * kChunk, kChunk},           // ending exactly on a chunk boundary
    };
    ComPtr<ChunkedLockBytes> block = NewBlock();
    ExpectHolds(block.Get(), "");
    std::string model;
    int seed = 0;
    for (const auto& w : writes) {
        SCOPED_TRACE(w.at);
        const std::string bytes = Pattern(w.size, ++seed);
        ULONG written = 0;
        ASSERT_EQ(S_OK, WriteAt(block.Get(), w.at, bytes, &written));
        EXPECT_EQ(w.size, written);
        if (model.size() < w.at + w.size) model.resize(static_cast<size_t>(w.at + w.size), '\0');
        model.replace(static_cast<size_t>(w.at), w.size, bytes);
        ExpectHolds(block.Get(), model);
    }
    // A read that starts inside a chunk and ends inside another.
    EXPECT_TRUE(ReadAt(block.Get(), kChunk - 3, kChunk + 9) == model.substr(kChunk - 3, kChunk + 9));
}

TEST(ChunkedLockBytes, ReadsPastTheEndGiveWhatThereIs) {
    ComPtr<ChunkedLockBytes> block = NewBlock();
    ASSERT_EQ(S_OK, WriteAt(block.Get(), 0, Pattern(kChunk + 100, 1)));
    const struct { ULONGLONG at; ULONG size; size_t read; } cases[] = {
        {kChunk + 90, 20, 10}, {kChunk + 100, 5, 0}, {kChunk + 101, 5, 0}, {1ull << 40, 5, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        HRESULT hr = E_FAIL;
        EXPECT_EQ(c.read, ReadAt(block.Get(), c.at, c.size, &hr).size());
        EXPECT_EQ(S_OK, hr);
    }
    EXPECT_EQ(kChunk + 100, StatSize(block.Get()));
}

TEST(ChunkedLockBytes, SetSizeCutsExactlyAndWhatWasCutReadsAsZerosAgain) {
    ComPtr<ChunkedLockBytes> block = NewBlock();
    const std::string bytes = Pattern(2 * kChunk + 100, 1);
    ASSERT_EQ(S_OK, WriteAt(block.Get(), 0, bytes));
    const struct { ULONGLONG size; } steps[] = {
        {kChunk + 10}, {3 * kChunk}, {kChunk}, {kChunk + 1}, {5}, {0}, {kChunk / 2},
    };
    // The bytes below the smallest size so far stay; all above it read as zeros.
    size_t kept = bytes.size();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.size);
        ASSERT_EQ(S_OK, SetSize(block.Get(), s.size));
        if (s.size < kept) kept = static_cast<size_t>(s.size);
        std::string model = bytes.substr(0, kept);
        model.resize(static_cast<size_t>(s.size), '\0');
        ExpectHolds(block.Get(), model);
    }
    // The largest size the block takes costs nothing until written; beyond it is refused.
    ASSERT_EQ(S_OK, SetSize(block.Get(), ChunkedLockBytes::kMaxSize));
    EXPECT_TRUE(ReadAt(block.Get(), ChunkedLockBytes::kMaxSize - 4, 8) == std::string(4, '\0'));
    EXPECT_EQ(STG_E_MEDIUMFULL, SetSize(block.Get(), ChunkedLockBytes::kMaxSize + 1));
    ULONG written = 99;
    EXPECT_EQ(STG_E_MEDIUMFULL, WriteAt(block.Get(), ChunkedLockBytes::kMaxSize - 1, "ab", &written));
    EXPECT_EQ(0u, written);
    EXPECT_EQ(ChunkedLockBytes::kMaxSize, StatSize(block.Get()));
}

TEST(ChunkedLockBytes, ACopyAndItsOriginalNeverSeeEachOthersWrites) {
    ComPtr<ChunkedLockBytes> original = NewBlock();
    const std::string bytes = Pattern(3 * kChunk + 50, 1);
    ASSERT_EQ(S_OK, WriteAt(original.Get(), 0, bytes));
    ComPtr<ChunkedLockBytes> copy;
    ASSERT_EQ(S_OK, ChunkedLockBytes::CopyOf(*original.Get(), &copy));
    ExpectHolds(copy.Get(), bytes);

    // Written, cut inside a shared chunk and grown again, and grown past the end.
    std::string copied = bytes;
    ASSERT_EQ(S_OK, WriteAt(copy.Get(), kChunk + 3, "copy"));
    copied.replace(kChunk + 3, 4, "copy");
    ASSERT_EQ(S_OK, SetSize(copy.Get(), 2 * kChunk + 8));
    ASSERT_EQ(S_OK, SetSize(copy.Get(), 3 * kChunk));
    copied.resize(2 * kChunk + 8);
    copied.resize(3 * kChunk, '\0');
    ASSERT_EQ(S_OK, WriteAt(copy.Get(), 4 * kChunk, "end"));
    copied.resize(4 * kChunk, '\0');
    copied += "end";
    ExpectHolds(copy.Get(), copied);
    ExpectHolds(original.Get(), bytes);

    // The original written afterwards: the copy keeps its own.
    std::string kept = bytes;
    ASSERT_EQ(S_OK, WriteAt(original.Get(), 2 * kChunk + 20, "original"));
    kept.replace(2 * kChunk + 20, 8, "original");
    ExpectHolds(original.Get(), kept);
    ExpectHolds(copy.Get(), copied);

    // A copy outlives its original.
    original.Reset();
    ExpectHolds(copy.Get(), copied);
}

TEST(ChunkedLockBytes, ForEachSliceGivesChunksInOrderAndStopsAtTheFirstFailure) {
    ComPtr<ChunkedLockBytes> block = NewBlock();
    ASSERT_EQ(S_OK, WriteAt(block.Get(), 0, Pattern(2 * kChunk + kChunk / 2, 1)));
    std::vector<size_t> sizes;
    EXPECT_EQ(STG_E_WRITEFAULT, block->ForEachSlice([&](const BYTE*, size_t size) {
        sizes.push_back(size);
        return sizes.size() == 2 ? STG_E_WRITEFAULT : S_OK;
    }));
    EXPECT_EQ((std::vector<size_t>{kChunk, kChunk}), sizes);
    sizes.clear();
    EXPECT_EQ(S_OK, block->ForEachSlice([&](const BYTE*, size_t size) {
        sizes.push_back(size);
        return S_FALSE;  // a success goes on
    }));
    EXPECT_EQ((std::vector<size_t>{kChunk, kChunk, kChunk / 2}), sizes);
}

TEST(ChunkedLockBytes, AnswersAsALockBytesWithItsOwnReferenceCount) {
    const LONG before = CUnknown::LiveObjects();
    {
        ComPtr<ChunkedLockBytes> block = NewBlock();
        EXPECT_EQ(before + 1, CUnknown::LiveObjects());
        ComPtr<ILockBytes> asLockBytes;
        ComPtr<IUnknown> identity;
        ComPtr<IStream> stream;
        EXPECT_EQ(S_OK, block->QueryInterface(IID_ILockBytes, asLockBytes.PutVoid()));
        EXPECT_EQ(static_cast<ILockBytes*>(block.Get()), asLockBytes.Get());
        EXPECT_EQ(S_OK, block->QueryInterface(IID_IUnknown, identity.PutVoid()));
        EXPECT_EQ(E_NOINTERFACE, block->QueryInterface(IID_IStream, stream.PutVoid()));
        EXPECT_EQ(4u, block->AddRef());
        EXPECT_EQ(3u, block->Release());

        ASSERT_EQ(S_OK, WriteAt(block.Get(), 0, "abc"));
        for (DWORD flags : {static_cast<DWORD>(STATFLAG_NONAME), static_cast<DWORD>(STATFLAG_DEFAULT)}) {
            STATSTG st;
            memset(&st, 0xAB, sizeof st);
            EXPECT_EQ(S_OK, block->Stat(&st, flags));
            EXPECT_EQ(static_cast<DWORD>(STGTY_LOCKBYTES), st.type);
            EXPECT_EQ(3u, st.cbSize.QuadPart);
            EXPECT_EQ(nullptr, st.pwcsName);
            EXPECT_EQ(0u, st.grfLocksSupported);
        }
        STATSTG st = {};
        EXPECT_EQ(STG_E_INVALIDFLAG, block->Stat(&st, 7));
        ULARGE_INTEGER at = {}, size = {};
        size.QuadPart = 1;
        EXPECT_EQ(STG_E_INVALIDFUNCTION, block->LockRegion(at, size, LOCK_EXCLUSIVE));
        EXPECT_EQ(STG_E_INVALIDFUNCTION, block->UnlockRegion(at, size, LOCK_EXCLUSIVE));
        EXPECT_EQ(S_OK, block->Flush());
        EXPECT_EQ(STG_E_INVALIDPOINTER, block->WriteAt(at, nullptr, 1, nullptr));
        EXPECT_EQ(STG_E_INVALIDPOINTER, block->ReadAt(at, nullptr, 1, nullptr));
    }
    EXPECT_EQ(before, CUnknown::LiveObjects());
}

void WriteStream(IStorage* storage, const wchar_t* name, const std::string& bytes) {
    ComPtr<IStream> stream;
    ASSERT_EQ(S_OK, storage->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Put()));
    ULONG written = 0;
    ASSERT_EQ(S_OK, stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
}

std::string StreamText(IStorage* storage, const wchar_t* name) {
    ComPtr<IStream> stream;
    HRESULT hr = storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put());
    if (FAILED(hr)) return "(missing)";
    std::string bytes(8 * kChunk, '\0');
    ULONG read = 0;
    EXPECT_EQ(S_OK, stream->Read(&bytes[0], static_cast<ULONG>(bytes.size()), &read));
    bytes.resize(read);
    return bytes;
}

// The storage code over the block, as a save uses it: streams of many chunks and of few
// bytes, many of them, committed; the bytes then read by the storage code as a file.
TEST(ChunkedLockBytes, HoldsACompoundFileAsTheStorageCodeWritesIt) {
    TempDir dir;
    ComPtr<ChunkedLockBytes> block = NewBlock();
    const std::string big = Pattern(3 * kChunk + kChunk / 3, 1), small = Pattern(100, 2);
    {
        ComPtr<IStorage> storage;
        ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(block.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                     0, storage.Put()));
        WriteStream(storage.Get(), L"big", big);
        WriteStream(storage.Get(), L"small", small);
        for (int i = 0; i < 200; ++i) WriteStream(storage.Get(), (L"n" + std::to_wstring(i)).c_str(), Pattern(5000, i));
        ASSERT_EQ(S_OK, storage->Commit(STGC_DEFAULT));
    }
    EXPECT_EQ(0u, block->Size() % 512);
    const std::string file = dir.File("image.bin");
    ASSERT_TRUE(WriteWholeFile(file, Slices(*block.Get())));
    ComPtr<IStorage> reopened;
    ASSERT_EQ(S_OK, StgOpenStorage(std::wstring(file.begin(), file.end()).c_str(), nullptr,
                                   STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, reopened.Put()));
    EXPECT_TRUE(StreamText(reopened.Get(), L"big") == big);
    EXPECT_TRUE(StreamText(reopened.Get(), L"small") == small);
    EXPECT_TRUE(StreamText(reopened.Get(), L"n199") == Pattern(5000, 199));
}

// A notes file on disk with one stream.
void MakeFile(const std::string& path, const std::string& text) {
    ComPtr<IStorage> storage;
    ASSERT_EQ(S_OK, StgCreateDocfile(std::wstring(path.begin(), path.end()).c_str(),
                                     STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Put()));
    WriteStream(storage.Get(), L"A", text);
    ASSERT_EQ(S_OK, storage->Commit(STGC_DEFAULT));
}

std::string ImageStream(const StorageImage& image, const wchar_t* name) {
    ComPtr<IStorage> storage;
    EXPECT_EQ(S_OK, image.Open(STGM_DIRECT | STGM_READ | STGM_SHARE_EXCLUSIVE, storage.Put()));
    return storage ? StreamText(storage.Get(), name) : "(no storage)";
}

TEST(StorageImage, AnEditedCopyLeavesTheImageItCameFromAsItWas) {
    TempDir dir;
    const std::string file = dir.File("notes.vrsn");
    MakeFile(file, "eins");
    StorageImage saved, edited;
    EXPECT_EQ(0u, saved.Size());
    EXPECT_EQ(E_UNEXPECTED, saved.ForEachSlice([](const BYTE*, size_t) { return S_OK; }));
    EXPECT_EQ(E_UNEXPECTED, edited.EditCopyOf(saved));
    ASSERT_EQ(S_OK, saved.Read(std::wstring(file.begin(), file.end())));
    EXPECT_EQ(ReadWholeFile(file).size(), saved.Size());
    EXPECT_TRUE(Slices(saved) == ReadWholeFile(file));

    ASSERT_EQ(S_OK, edited.EditCopyOf(saved));
    const std::string long_text = Pattern(2 * kChunk + 1, 3);
    WriteStream(edited.Storage(), L"A", long_text);
    WriteStream(edited.Storage(), L"B", "zwei");
    // Its bytes are not whole while the storage is open.
    EXPECT_EQ(E_UNEXPECTED, edited.ForEachSlice([](const BYTE*, size_t) { return S_OK; }));
    ComPtr<IStorage> storage;
    EXPECT_EQ(E_UNEXPECTED, edited.Open(STGM_READ | STGM_SHARE_EXCLUSIVE, storage.Put()));
    ASSERT_EQ(S_OK, edited.Close());

    EXPECT_GT(edited.Size(), saved.Size() + 2 * kChunk);
    EXPECT_EQ(edited.Size(), Slices(edited).size());
    EXPECT_TRUE(ImageStream(edited, L"A") == long_text);
    EXPECT_EQ("zwei", ImageStream(edited, L"B"));
    EXPECT_EQ("eins", ImageStream(saved, L"A"));
    EXPECT_EQ("(missing)", ImageStream(saved, L"B"));
    EXPECT_TRUE(Slices(saved) == ReadWholeFile(file));
}

TEST(StorageImage, RereadTakesTheFileAsItIsAndStaysWhenItCannot) {
    TempDir dir;
    const std::string first = dir.File("first.vrsn"), second = dir.File("second.vrsn");
    MakeFile(first, "eins");
    MakeFile(second, Pattern(3 * kChunk, 4));
    StorageImage image;
    ASSERT_EQ(S_OK, image.Reread(std::wstring(first.begin(), first.end())));
    EXPECT_TRUE(Slices(image) == ReadWholeFile(first));
    ASSERT_EQ(S_OK, image.Reread(std::wstring(first.begin(), first.end())));  // the same bytes
    EXPECT_TRUE(Slices(image) == ReadWholeFile(first));
    ASSERT_EQ(S_OK, image.Reread(std::wstring(second.begin(), second.end())));
    EXPECT_TRUE(Slices(image) == ReadWholeFile(second));

    // A file of the same size that differs in one byte, far into it.
    std::string changed = ReadWholeFile(second);
    changed[changed.size() - 700] ^= 1;
    ASSERT_TRUE(WriteWholeFile(second, changed));
    ASSERT_EQ(S_OK, image.Reread(std::wstring(second.begin(), second.end())));
    EXPECT_TRUE(Slices(image) == changed);

    const std::string gone = dir.File("gone.vrsn");
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), image.Reread(std::wstring(gone.begin(), gone.end())));
    EXPECT_TRUE(Slices(image) == changed);
}

// A file of 512 MiB or more is not held in memory.
TEST(StorageImage, AFileOfHalfAGibibyteOrMoreIsNotRead) {
    TempDir dir;
    const std::string file = dir.File("large.vrsn");
    MakeFile(file, "eins");
    ASSERT_TRUE(LengthenFile(file, 512ll << 20));
    StorageImage image;
    EXPECT_EQ(STG_E_DOCFILETOOLARGE, image.Read(std::wstring(file.begin(), file.end())));
    EXPECT_FALSE(image.HasBytes());
}

}  // namespace

// The reader of a checked compound file reads every stream of the root storage as the
// storage code wrote it, from a file on disk and from the same bytes in memory: streams in
// the mini stream and in sectors of their own, at both sides of the cutoff and of a sector,
// names found without regard to case; a stream that is not there, or is too large, is not
// read.
TEST(CheckedImage, ReadsEveryStreamAsTheStorageCodeWroteIt) {
    TempDir dir;
    const std::string file = dir.File("streams.vrsn");
    const size_t sizes[] = {0, 1, 63, 64, 65, 511, 512, 4095, 4096, 4097, 70000};
    // The first few look-ups scan the streams, later ones go by an index: plain names first,
    // one the start of the other, so that the scan meets both kinds of name.
    std::vector<std::pair<std::wstring, std::string>> streams = {{L"i_Plain", Pattern(100, 20)},
                                                                 {L"I_PLAINER", Pattern(5000, 21)}};
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i)
        streams.push_back({L"I_Str\u00f8m " + std::to_wstring(sizes[i]), Pattern(sizes[i], static_cast<int>(i))});
    {
        ComPtr<IStorage> storage;
        ASSERT_EQ(S_OK, StgCreateDocfile(std::wstring(file.begin(), file.end()).c_str(),
                                         STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Put()));
        for (const auto& stream : streams) WriteStream(storage.Get(), stream.first.c_str(), stream.second);
        ASSERT_EQ(S_OK, storage->Commit(STGC_DEFAULT));
    }
    StorageImage image;
    ASSERT_EQ(S_OK, image.Read(std::wstring(file.begin(), file.end())));
    CheckedImage onDisk, inMemory;
    ASSERT_EQ(S_OK, onDisk.Open(std::wstring(file.begin(), file.end())));
    ASSERT_EQ(S_OK, inMemory.Check(image));
    for (const CheckedImage* checked : {&onDisk, &inMemory}) {
        std::vector<std::wstring> keys;
        checked->ForEachRootStream([&](size_t index) {
            keys.push_back(checked->KeyAt(index));
            return true;
        });
        EXPECT_EQ(streams.size(), keys.size());
        for (const auto& stream : streams)
            EXPECT_EQ(1, std::count(keys.begin(), keys.end(), CompoundFileReader::NameKey(stream.first)));
        for (const auto& stream : streams) {
            SCOPED_TRACE(stream.second.size());
            std::string bytes;
            EXPECT_EQ(S_OK, checked->ReadStream(stream.first, 1u << 20, &bytes));
            EXPECT_TRUE(bytes == stream.second);
            std::wstring upper = stream.first;
            CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
            EXPECT_EQ(S_OK, checked->ReadStreamByKey(CompoundFileReader::NameKey(stream.first), 1u << 20, &bytes));
            EXPECT_TRUE(bytes == stream.second);
            EXPECT_EQ(S_OK, checked->ReadStream(upper, 1u << 20, &bytes));
            EXPECT_TRUE(bytes == stream.second);
        }
        std::string bytes;
        EXPECT_EQ(STG_E_FILENOTFOUND, checked->ReadStream(L"I_Annen", 1u << 20, &bytes));
        EXPECT_EQ(E_FAIL, checked->ReadStream(L"I_Str\u00f8m 70000", 69999, &bytes));
    }
    CheckedImage scanned;
    ASSERT_EQ(S_OK, scanned.Check(image));
    std::string bytes;
    EXPECT_EQ(S_OK, scanned.ReadStream(L"I_STR\u00d8M 4097", 1u << 20, &bytes));
    EXPECT_TRUE(bytes == Pattern(4097, 9));
    EXPECT_EQ(STG_E_FILENOTFOUND, scanned.ReadStream(L"I_PLAI", 1u << 20, &bytes));
    EXPECT_EQ(STG_E_FILENOTFOUND, scanned.ReadStream(L"I_PLAINEST", 1u << 20, &bytes));
    // A damaged file is not read at all.
    std::string damaged = ReadWholeFile(file);
    damaged.resize(damaged.size() / 2);
    const std::string cut = dir.File("cut.vrsn");
    ASSERT_TRUE(WriteWholeFile(cut, damaged));
    CheckedImage broken;
    EXPECT_EQ(STG_E_DOCFILECORRUPT, broken.Open(std::wstring(cut.begin(), cut.end())));
    EXPECT_FALSE(broken.Readable());
}

// The digest a journal is named by: the same for the same bytes however they are fed, and
// another for a byte changed, moved, or added.
TEST(ContentDigest, FollowsTheBytesNotHowTheyCome) {
    const std::string bytes = Pattern(100003, 3);
    const auto digest = [](const std::string& text, size_t slice) {
        ContentDigest sum;
        for (size_t at = 0; at < text.size(); at += slice)
            sum.Add(reinterpret_cast<const BYTE*>(text.data()) + at, std::min(slice, text.size() - at));
        return sum.Value();
    };
    const ULONGLONG whole = digest(bytes, bytes.size());
    for (size_t slice : {1, 3, 7, 8, 9, 4096, 65536}) EXPECT_EQ(whole, digest(bytes, slice)) << slice;
    std::string changed = bytes;
    changed[50000] ^= 1;
    std::string swapped = bytes;
    std::swap(swapped[10], swapped[11]);
    for (const std::string& other : {changed, swapped, bytes + '\0', bytes.substr(1)}) EXPECT_NE(whole, digest(other, 4096));
    ULONGLONG parsed = 0;
    EXPECT_TRUE(ContentDigest::Parse(ContentDigest::Text(whole), &parsed));
    EXPECT_EQ(whole, parsed);
    EXPECT_EQ(16u, ContentDigest::Text(1).size());
    EXPECT_FALSE(ContentDigest::Parse(L"0123456789ABCDEG", &parsed));
    EXPECT_FALSE(ContentDigest::Parse(L"0123456789ABCDE", &parsed));
}
