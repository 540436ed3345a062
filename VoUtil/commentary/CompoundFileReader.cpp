#include "CompoundFileReader.h"
#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr DWORD kEndOfChain = 0xFFFFFFFE;
constexpr DWORD kFreeSector = 0xFFFFFFFF;
constexpr DWORD kMaxRegularSector = 0xFFFFFFFA;
constexpr DWORD kNoStream = 0xFFFFFFFF;
constexpr DWORD kHeaderDifatEntries = 109;
constexpr DWORD kMiniSectorSize = 64;
constexpr size_t kMaxRun = 2048;  // sectors in one read
constexpr DWORD kWindow = 64u << 10;
constexpr HRESULT kCorrupt = STG_E_DOCFILECORRUPT;
constexpr HRESULT kUnsafeNames = STG_E_INVALIDNAME;

DWORD Le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

// A directory entry's name up to its zero (at most 32 characters).
std::wstring EntryName(const BYTE* entry) {
    std::wstring name;
    name.reserve(32);
    for (int i = 0; i < 32; ++i) {
        const wchar_t c = static_cast<wchar_t>(Le16(entry + 2 * i));
        if (!c) break;
        name += c;
    }
    return name;
}

}  // namespace

// Names are mostly plain ASCII, upper-cased here without a call per name into the system.
std::wstring CompoundFileReader::NameKey(std::wstring name) {
    for (wchar_t& c : name) {
        if (c >= 0x80) {
            CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
            break;
        }
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - (L'a' - L'A'));
    }
    return name;
}

HRESULT CompoundFileReader::Check() {
    readable_ = false;
    // Not a compound file at all: the code the storage code gives for it.
    static const BYTE kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (size_ < 512) return STG_E_FILEALREADYEXISTS;
    BYTE header[512];
    HRESULT hr = ReadBytes(0, header, sizeof header);
    if (FAILED(hr)) return hr;
    if (memcmp(header, kSignature, 8) != 0) return STG_E_FILEALREADYEXISTS;
    WORD shift = Le16(header + 0x1E), miniShift = Le16(header + 0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6) return kCorrupt;
    sectorSize_ = 1u << shift;
    // Sectors the file holds (a last partial sector counts; what is missing reads as 0).
    ULONGLONG sectors = (size_ - 1) / sectorSize_;
    if (sectors == 0 || sectors > 0x7FFFFFFF) return kCorrupt;
    sectorCount_ = static_cast<DWORD>(sectors);
    usedSectors_.assign(sectorCount_, false);
    cutoff_ = Le32(header + 0x38);

    hr = ReadFat(header);
    if (SUCCEEDED(hr)) hr = ReadDirectory(Le32(header + 0x30));
    if (SUCCEEDED(hr)) hr = CheckTree();
    if (SUCCEEDED(hr)) hr = CheckStreams(Le32(header + 0x3C));
    if (SUCCEEDED(hr)) hr = CheckNames();
    indexed_ = false;
    readable_ = hr == S_OK || hr == kUnsafeNames;
    return hr;
}

// Bytes of the file; what lies past its end reads as 0. Small reads through a handle come
// from a window read ahead.
HRESULT CompoundFileReader::ReadBytes(ULONGLONG offset, BYTE* buf, DWORD size) const {
    DWORD read = 0;
    if (!bytes_ && size <= kWindow / 4 && offset < size_) {
        if (window_.empty() || offset < windowAt_ || offset + size > windowAt_ + window_.size()) {
            const ULONGLONG left = size_ - offset;
            window_.resize(left < kWindow ? static_cast<size_t>(left) : kWindow);
            LARGE_INTEGER at;
            at.QuadPart = static_cast<LONGLONG>(offset);
            if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) ||
                !ReadFile(file_, window_.data(), static_cast<DWORD>(window_.size()), &read, nullptr)) {
                window_.clear();
                return HRESULT_FROM_WIN32(GetLastError());
            }
            window_.resize(read);
            windowAt_ = offset;
        }
        const ULONGLONG within = offset - windowAt_;
        read = within < window_.size() ? static_cast<DWORD>(std::min<ULONGLONG>(size, window_.size() - within)) : 0;
        memcpy(buf, window_.data() + within, read);
    } else if (bytes_) {
        ULARGE_INTEGER at;
        at.QuadPart = offset;
        ULONG got = 0;
        const HRESULT hr = bytes_->ReadAt(at, buf, size, &got);
        if (FAILED(hr)) return hr;
        read = got;
    } else {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) || !ReadFile(file_, buf, size, &read, nullptr))
            return HRESULT_FROM_WIN32(GetLastError());
    }
    memset(buf + read, 0, size - read);
    return S_OK;
}

// The sectors of a chain one after the other into buf (each sector must exist), a run of
// adjacent sectors in one read.
HRESULT CompoundFileReader::ReadChain(const std::vector<DWORD>& chain, BYTE* buf) const {
    for (size_t i = 0; i < chain.size();) {
        size_t run = 1;
        while (i + run < chain.size() && chain[i + run] == chain[i] + run && run < kMaxRun) ++run;
        HRESULT hr = ReadBytes((static_cast<ULONGLONG>(chain[i]) + 1) * sectorSize_, buf + i * sectorSize_,
                               static_cast<DWORD>(run * sectorSize_));
        if (FAILED(hr)) return hr;
        i += run;
    }
    return S_OK;
}

HRESULT CompoundFileReader::ReadSector(DWORD sector, BYTE* buf) const {
    return ReadChain(std::vector<DWORD>{sector}, buf);
}

// The sectors of a chain in a table: each inside the file and in no other chain.
HRESULT CompoundFileReader::Chain(const std::vector<DWORD>& table, DWORD start, std::vector<bool>& used,
                                  std::vector<DWORD>* out) {
    out->clear();
    for (DWORD s = start; s != kEndOfChain;) {
        if (s >= used.size() || s >= table.size() || used[s]) return kCorrupt;
        used[s] = true;
        out->push_back(s);
        s = table[s];
        if (s > kMaxRegularSector && s != kEndOfChain) return kCorrupt;
    }
    return S_OK;
}

HRESULT CompoundFileReader::ReadFat(const BYTE* header) {
    DWORD fatSectors = Le32(header + 0x2C);
    DWORD perSector = sectorSize_ / 4;
    if (fatSectors > sectorCount_) return kCorrupt;
    std::vector<DWORD> fatList;
    for (DWORD i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i)
        fatList.push_back(Le32(header + 0x4C + 4 * i));
    DWORD difat = Le32(header + 0x44), difatCount = Le32(header + 0x48);
    std::vector<BYTE> buf(sectorSize_);
    for (DWORD d = 0; fatList.size() < fatSectors; ++d) {
        if (d >= difatCount || difat >= sectorCount_) return kCorrupt;
        HRESULT hr = ReadSector(difat, buf.data());
        if (FAILED(hr)) return hr;
        for (DWORD i = 0; i + 1 < perSector && fatList.size() < fatSectors; ++i)
            fatList.push_back(Le32(buf.data() + 4 * i));
        difat = Le32(buf.data() + 4 * (perSector - 1));
    }
    for (DWORD s : fatList)
        if (s >= sectorCount_) return kCorrupt;
    std::vector<BYTE> fat(fatList.size() * sectorSize_);
    HRESULT hr = ReadChain(fatList, fat.data());
    if (FAILED(hr)) return hr;
    fat_.resize(fat.size() / 4);
    for (size_t i = 0; i < fat_.size(); ++i) fat_[i] = Le32(&fat[4 * i]);
    return S_OK;
}

HRESULT CompoundFileReader::ReadDirectory(DWORD start) {
    std::vector<DWORD> chain;
    HRESULT hr = Chain(fat_, start, usedSectors_, &chain);
    if (FAILED(hr)) return hr;
    if (chain.empty()) return kCorrupt;
    dir_.assign(chain.size() * sectorSize_, 0);
    hr = ReadChain(chain, dir_.data());
    if (FAILED(hr)) return hr;
    entryCount_ = static_cast<DWORD>(dir_.size() / 128);
    return Type(0) == 5 ? S_OK : kCorrupt;  // entry 0 is the root
}

// Every storage's children form a tree of left and right siblings; no entry may be reached
// twice and every link must name an entry of the directory.
HRESULT CompoundFileReader::CheckTree() {
    std::vector<bool> seen(entryCount_, false);
    std::vector<DWORD> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
        DWORD e = stack.back();
        stack.pop_back();
        const BYTE* p = Entry(e);
        BYTE type = p[66];
        if (type != 1 && type != 2 && type != 5) return kCorrupt;
        DWORD links[3] = {Le32(p + 68), Le32(p + 72), Le32(p + 76)};
        if (e == 0 && (links[0] != kNoStream || links[1] != kNoStream)) return kCorrupt;
        if (type == 2 && links[2] != kNoStream) return kCorrupt;
        for (DWORD link : links) {
            if (link == kNoStream) continue;
            if (link >= entryCount_ || seen[link]) return kCorrupt;
            seen[link] = true;
            stack.push_back(link);
        }
        if (type == 2) streams_.push_back(e);
        reached_.push_back(e);
    }
    return S_OK;
}

// The name-length field of every entry in the tree must give its name: even, 2 to 64 bytes,
// and ending at the name's terminating zero. The storage code reads names up to their zero
// and so reads such a file, but takes an entry whose length field is 0 for a free one and
// writes another over it, and other systems find names by the field; a file like that is
// not rewritten.
HRESULT CompoundFileReader::CheckNames() const {
    for (DWORD e : reached_) {
        const BYTE* p = Entry(e);
        WORD length = Le16(p + 64);
        if (length < 2 || length > 64 || length % 2) return kUnsafeNames;
        DWORD chars = length / 2u;
        for (DWORD i = 0; i + 1 < chars; ++i)
            if (Le16(p + 2 * i) == 0) return kUnsafeNames;
        if (Le16(p + 2 * (chars - 1)) != 0) return kUnsafeNames;
    }
    return S_OK;
}

HRESULT CompoundFileReader::CheckStreams(DWORD miniFatStart) {
    std::vector<DWORD> chain;
    // The mini FAT, and the mini stream that the root entry holds.
    HRESULT hr = Chain(fat_, miniFatStart, usedSectors_, &chain);
    if (FAILED(hr)) return hr;
    std::vector<BYTE> bytes(chain.size() * sectorSize_);
    hr = ReadChain(chain, bytes.data());
    if (FAILED(hr)) return hr;
    miniFat_.resize(bytes.size() / 4);
    for (size_t i = 0; i < miniFat_.size(); ++i) miniFat_[i] = Le32(&bytes[4 * i]);
    hr = Chain(fat_, Le32(Entry(0) + 116), usedSectors_, &miniStream_);
    if (FAILED(hr)) return hr;
    if (Le32(Entry(0) + 120) > static_cast<ULONGLONG>(miniStream_.size()) * sectorSize_) return kCorrupt;
    std::vector<bool> usedMini(miniStream_.size() * (sectorSize_ / kMiniSectorSize), false);
    for (DWORD e : streams_) {
        const BYTE* p = Entry(e);
        DWORD start = Le32(p + 116), size = Le32(p + 120);
        if (size == 0 && (start == kEndOfChain || start == kFreeSector)) continue;
        DWORD unit = size < cutoff_ ? kMiniSectorSize : sectorSize_;
        if (size < cutoff_) hr = Chain(miniFat_, start, usedMini, &chain);
        else hr = Chain(fat_, start, usedSectors_, &chain);
        if (FAILED(hr)) return hr;
        // The size counts the bytes its chain holds: no more, and not a sector less.
        if (chain.size() != (static_cast<ULONGLONG>(size) + unit - 1) / unit) return kCorrupt;
    }
    return S_OK;
}

// The root's children: its child and every left and right sibling reached from it.
void CompoundFileReader::IndexRootStreams() const {
    if (indexed_) return;
    indexed_ = true;
    rootStreams_.clear();
    byKey_.clear();
    byKeyMade_ = false;
    lookUps_ = 0;
    std::vector<DWORD> stack;
    if (Le32(Entry(0) + 76) != kNoStream) stack.push_back(Le32(Entry(0) + 76));
    while (!stack.empty()) {
        const DWORD e = stack.back();
        stack.pop_back();
        const BYTE* p = Entry(e);
        if (p[66] == 2) rootStreams_.push_back({e, Le32(p + 116), Le32(p + 120)});
        for (DWORD link : {Le32(p + 68), Le32(p + 72)})
            if (link != kNoStream) stack.push_back(link);
    }
    // Streams in the mini stream first, each kind by its first sector.
    std::sort(rootStreams_.begin(), rootStreams_.end(), [this](const Stream& a, const Stream& b) {
        const bool aMini = a.size < cutoff_, bMini = b.size < cutoff_;
        return aMini != bMini ? aMini : a.start < b.start;
    });
    byEntry_.assign(entryCount_, kNoStreamIndex);
    for (size_t i = 0; i < rootStreams_.size(); ++i) byEntry_[rootStreams_[i].entry] = i;
}

std::wstring CompoundFileReader::KeyAt(size_t index) const {
    IndexRootStreams();
    return index < rootStreams_.size() ? NameKey(EntryName(Entry(rootStreams_[index].entry))) : std::wstring();
}

bool CompoundFileReader::NameStartsWith(size_t index, const char* prefix) const {
    IndexRootStreams();
    if (index >= rootStreams_.size()) return false;
    const BYTE* name = Entry(rootStreams_[index].entry);
    for (int i = 0; prefix[i]; ++i) {
        const WORD c = Le16(name + 2 * i);
        if (i >= 32 || c >= 0x80 || toupper(c) != toupper(static_cast<unsigned char>(prefix[i]))) return false;
    }
    return true;
}

// Whether the stream at index has the key. A plain ASCII name is compared where it lies in
// the directory: a scan of thousands of streams makes no key of each.
bool CompoundFileReader::KeyIs(size_t index, const std::wstring& key) const {
    const BYTE* name = Entry(rootStreams_[index].entry);
    size_t i = 0;
    for (; i < 32; ++i) {
        wchar_t c = static_cast<wchar_t>(Le16(name + 2 * i));
        if (!c) break;
        if (c >= 0x80) return KeyAt(index) == key;
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - (L'a' - L'A'));
        if (i >= key.size() || key[i] != c) return false;
    }
    return i == key.size();
}

// A few look-ups scan the list (a reader may be asked for a stream or two only); more make
// an index by key.
size_t CompoundFileReader::FindStream(const std::wstring& key) const {
    constexpr int kScans = 4;
    IndexRootStreams();
    if (!byKeyMade_ && ++lookUps_ <= kScans) {
        for (size_t i = 0; i < rootStreams_.size(); ++i)
            if (KeyIs(i, key)) return i;
        return kNoStreamIndex;
    }
    if (!byKeyMade_) {
        byKey_.reserve(rootStreams_.size());
        for (size_t i = 0; i < rootStreams_.size(); ++i) byKey_.emplace(KeyAt(i), i);
        byKeyMade_ = true;
    }
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? kNoStreamIndex : found->second;
}

HRESULT CompoundFileReader::ReadStreamByKey(const std::wstring& key, ULONG maxSize, std::string* bytes) const {
    if (!readable_) return E_UNEXPECTED;
    const size_t index = FindStream(key);
    return index == kNoStreamIndex ? STG_E_FILENOTFOUND : ReadStreamAt(index, maxSize, bytes);
}

size_t CompoundFileReader::SamePlaceIn(size_t index, const CompoundFileReader& other) const {
    if (!readable_ || !other.readable_) return kNoStreamIndex;
    IndexRootStreams();
    other.IndexRootStreams();
    if (index >= rootStreams_.size()) return kNoStreamIndex;
    const Stream& mine = rootStreams_[index];
    if (mine.entry >= other.byEntry_.size()) return kNoStreamIndex;
    const size_t theirs = other.byEntry_[mine.entry];
    if (theirs == kNoStreamIndex) return kNoStreamIndex;
    const Stream& that = other.rootStreams_[theirs];
    // The same name, as the directory holds it (64 bytes and its length field).
    const bool sameName = memcmp(Entry(mine.entry), other.Entry(that.entry), 66) == 0;
    return sameName && that.start == mine.start && that.size == mine.size ? theirs : kNoStreamIndex;
}

HRESULT CompoundFileReader::ReadStreamAt(size_t index, ULONG maxSize, std::string* bytes) const {
    if (!readable_ || index >= rootStreams_.size()) return E_UNEXPECTED;
    const DWORD first = rootStreams_[index].start, size = rootStreams_[index].size;
    if (size > maxSize) return E_FAIL;
    bytes->assign(size, '\0');
    if (!size) return S_OK;
    BYTE* out = reinterpret_cast<BYTE*>(&(*bytes)[0]);
    // The chains were checked: each ends, inside the file, after as many sectors as the
    // size needs.
    if (size >= cutoff_) {
        std::vector<DWORD> chain;
        for (DWORD s = first; s != kEndOfChain && chain.size() * sectorSize_ < size; s = fat_[s])
            chain.push_back(s);
        std::vector<BYTE> whole(chain.size() * sectorSize_);
        const HRESULT hr = ReadChain(chain, whole.data());
        if (SUCCEEDED(hr)) memcpy(out, whole.data(), size);
        return hr;
    }
    // A mini sector lies at its offset in the mini stream, within that stream's sectors; a
    // run of mini sectors adjacent in the file is read at once.
    const DWORD perSector = sectorSize_ / kMiniSectorSize;
    DWORD done = 0;
    ULONGLONG runStart = 0;
    DWORD runSize = 0, runAt = 0;
    for (DWORD s = first; done < size; s = miniFat_[s]) {
        const ULONGLONG at = (static_cast<ULONGLONG>(miniStream_[s / perSector]) + 1) * sectorSize_ +
                             static_cast<ULONGLONG>(s % perSector) * kMiniSectorSize;
        const DWORD piece = size - done < kMiniSectorSize ? size - done : kMiniSectorSize;
        if (runSize && at != runStart + runSize) {
            const HRESULT hr = ReadBytes(runStart, out + runAt, runSize);
            if (FAILED(hr)) return hr;
            runSize = 0;
        }
        if (!runSize) {
            runStart = at;
            runAt = done;
        }
        runSize += piece;
        done += piece;
    }
    return runSize ? ReadBytes(runStart, out + runAt, runSize) : S_OK;
}
