/*
 * Keeps a user's commentary in a compound-file storage. Load opens four fixed streams (name,
 * LangStat, settings and list), decodes the sorted entry list and the scrambled protection
 * settings, and keeps the storage. Entry texts are read from and written to each article's own
 * stream in that storage at once, while the list and settings are written only by Save. Each edit
 * first passes CheckEditable, records the stream names it touches so that a save into another
 * storage copies only those, and updates a count of articles per stream name so that no two
 * articles share a stream. A single decoded text is cached by id and dropped whenever ids shift,
 * texts change or the storage goes; SaveCompleted clears the dirty flags and the touched names.
 */
#include "VoUserLex.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "CheckedImage.h"
#include "Scramble.h"
#include "UserLexFormat.h"
#include "VarInt.h"

namespace {

// Streams opened from a storage must be opened with STGM_SHARE_EXCLUSIVE.
constexpr DWORD kReadStream = STGM_READ | STGM_SHARE_EXCLUSIVE;
// With STGM_CREATE, CreateStream replaces a stream already under the name instead of failing.
constexpr DWORD kCreateStream = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;
// Longest settings text: both letters, "|" and the record of a 31-character password.
constexpr size_t kSettingsTextSize = 64;
// Room for 31 characters and the terminator: SetPassword refuses any password of 32 characters or
// more.
constexpr size_t kPasswordSize = 32;

// An entry's stream, as far as a note may reach.
HRESULT ReadEntryStream(IStorage* storage, const wchar_t* name, std::string* bytes) {
    ComPtr<IStream> stream;
    // Failures, STG_E_FILENOTFOUND among them, are passed back as they are, so callers can treat a
    // missing stream as an empty text.
    HRESULT hr = storage->OpenStream(name, nullptr, kReadStream, 0, stream.Put());
    if (FAILED(hr)) return hr;
    return ReadWholeStream(stream.Get(), kMaxEntryStreamBytes, bytes);
}

// Only "file not found" counts as absent; any other failure stays a failure.
bool NotThere(HRESULT hr) { return hr == STG_E_FILENOTFOUND; }

// The directory of a compound file orders names by length, then by their capital letters.
bool DirectoryOrder(const std::wstring& a, const std::wstring& b) {
    // A shorter name always sorts first, whatever its letters: "B" comes before "AA".
    if (a.size() != b.size()) return a.size() < b.size();
    // The TRUE argument makes the ordinal comparison ignore case.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_LESS_THAN;
}

// Appends the middle element of [begin, end), then the middles of each half. For five sorted names
// a..e: middle 2 gives c, the left half gives b then a, the right half [3,5) gives e then d, so
// the order is c, b, a, e, d. The recursion goes about log2(n) deep.
void AppendMediansFirst(const std::vector<const std::wstring*>& sorted, size_t begin, size_t end,
                        std::vector<const std::wstring*>& out) {
    if (begin >= end) return;
    const size_t middle = begin + (end - begin) / 2;
    out.push_back(sorted[middle]);
    AppendMediansFirst(sorted, begin, middle, out);
    AppendMediansFirst(sorted, middle + 1, end, out);
}

// The names in the order that keeps a directory's tree balanced as they are added: the
// storage code adds names to its tree without balancing it, so names added in their own
// order make a list that every later look-up walks.
std::vector<const std::wstring*> BalancedOrder(const std::set<std::wstring>& names) {
    std::vector<const std::wstring*> sorted, out;
    sorted.reserve(names.size());
    // The pointers point into names, so they stay valid only while names is left unchanged.
    for (const std::wstring& name : names) sorted.push_back(&name);
    // A std::set orders its names case-sensitively and letter by letter, not by length first, so
    // they are sorted again in directory order.
    std::sort(sorted.begin(), sorted.end(),
              [](const std::wstring* a, const std::wstring* b) { return DirectoryOrder(*a, *b); });
    out.reserve(sorted.size());
    AppendMediansFirst(sorted, 0, sorted.size(), out);
    return out;
}

// Whether the file's entry stream holds the text of the copy's: the same bytes, the same
// text (scrambled anew), or the copy has none. S_OK when it does, S_FALSE when not.
HRESULT FileHoldsText(const std::string& copyBytes, const std::string& fileBytes) {
    // Identical bytes are held without decoding either stream.
    if (copyBytes == fileBytes) return S_OK;
    std::string copyText, fileText;
    HRESULT hr = DecodeEntryText(copyBytes, &copyText);
    // An empty file stream counts as no text: fileText stays empty and is never decoded.
    if (SUCCEEDED(hr) && !fileBytes.empty()) hr = DecodeEntryText(fileBytes, &fileText);
    if (FAILED(hr)) return hr;
    // A copy with no text is held by any file; a copy text against an empty file text gives
    // S_FALSE.
    return copyText.empty() || copyText == fileText ? S_OK : S_FALSE;
}

}  // namespace

VoUserLex::VoUserLex(IUnknown* outer, HRESULT* result, const LexBinding& binding)
    : VoLexiconBase(outer, result, binding) {}

HRESULT STDMETHODCALLTYPE VoUserLex::GetLexiconType(int* type) {
    if (!type) return E_POINTER;
    *type = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoUserLex::IsTextOpen(VARIANT_BOOL* open) {
    if (!open) return E_POINTER;
    *open = VARIANT_TRUE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoUserLex::IsOpenReadOnly(VARIANT_BOOL* readOnly) {
    if (!readOnly) return E_POINTER;
    *readOnly = storage_ && !StorageWritable() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// S_OK means there are unsaved changes, by the IPersist convention.
HRESULT STDMETHODCALLTYPE VoUserLex::IsDirty() { return changed_ ? S_OK : S_FALSE; }

// ---- Access and protection ----

bool VoUserLex::PasswordMatches(const char* password) const {
    // With unreadable settings no password matches, so Unlock and SetPassword fail and the
    // protection set by ReadSettings remains.
    if (settingsUnreadable_) return false;
    char stored[kPasswordSize];
    ReadScrambledRecord(passwordRecord_.c_str(), stored, sizeof stored);
    return lstrcmpA(stored, password) == 0;
}

HRESULT STDMETHODCALLTYPE VoUserLex::GetAccess(int* flags) {
    if (!flags) return E_POINTER;
    *flags = unlocked_ ? 0 : protection_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoUserLex::GetProtection(int* level) {
    if (!level) return E_POINTER;
    *level = protection_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoUserLex::SetProtection(int level) {
    // The access check comes before the range check, so while locked under no-changes even an
    // invalid level gives E_ACCESSDENIED.
    if (!unlocked_ && (protection_ & kLexNoChanges)) return E_ACCESSDENIED;
    if (level < 0 || level > 3) return E_INVALIDARG;
    if (level != protection_) {
        protection_ = level;
        // changed_ makes IsDirty report S_OK; settingsChanged_ makes the next Save rewrite the
        // settings stream.
        changed_ = settingsChanged_ = true;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoUserLex::Unlock(const char* password) {
    if (!password) return E_POINTER;
    // Once unlocked the object stays unlocked, so a later wrong password still returns S_OK.
    if (PasswordMatches(password)) unlocked_ = true;
    return unlocked_ ? S_OK : E_ACCESSDENIED;
}

HRESULT STDMETHODCALLTYPE VoUserLex::SetPassword(const char* oldPassword, const char* newPassword) {
    if (!oldPassword || !newPassword) return E_POINTER;
    // The old password must match even when the object is already unlocked.
    if (!PasswordMatches(oldPassword)) return E_ACCESSDENIED;
    // Up to 31 characters: a 32-character password gives E_INVALIDARG.
    if (strlen(newPassword) >= kPasswordSize) return E_INVALIDARG;
    // A matching old password unlocks even when the password stays the same and nothing is marked
    // changed.
    unlocked_ = true;
    if (strcmp(oldPassword, newPassword) == 0) return S_OK;
    return NoThrow([&] {
        // An empty password is stored as an empty record; any other is scrambled with a new seed
        // and kept only in scrambled form.
        passwordRecord_ = *newPassword ? MakeScrambledRecord(newPassword, NewScrambleSeed()) : std::string();
        changed_ = settingsChanged_ = true;
        return S_OK;
    });
}

HRESULT VoUserLex::ReadSettings(IStream* stream) {
    std::string bytes, record;
    // The settings stream is read whole, up to kMaxStreamBytes, then decoded to one scrambled
    // record.
    HRESULT hr = ReadWholeStream(stream, kMaxStreamBytes, &bytes);
    if (SUCCEEDED(hr)) hr = DecodeSettingsStream(bytes, &record);
    if (FAILED(hr)) return hr;
    char text[kSettingsTextSize];
    // The decoded text holds protection letters, a "|", then the password record: "WE|..." sets
    // both flags.
    if (!ReadScrambledRecord(record.c_str(), text, sizeof text)) {
        // Protection and password unknown: the commentary reads, but nothing changes it.
        settingsUnreadable_ = true;
        // No-changes while locked makes CheckEditable and SetProtection refuse, so nothing can
        // alter the commentary.
        protection_ = kLexNoChanges;
        unlocked_ = false;
        return S_OK;
    }
    const char* bar = strchr(text, '|');
    // Only the letters before the bar count; with no bar the whole text is letters and the
    // password record is empty.
    size_t letters = bar ? static_cast<size_t>(bar - text) : strlen(text);
    protection_ = 0;
    // Unknown letters are ignored, and a repeated letter sets the same bit again.
    for (size_t i = 0; i < letters; ++i) {
        if (text[i] == 'W') protection_ |= kLexNoChanges;
        if (text[i] == 'E') protection_ |= kLexTextsScrambled;
    }
    // The record after the bar stays scrambled and is decoded only by PasswordMatches.
    passwordRecord_ = bar ? bar + 1 : "";
    settingsUnreadable_ = false;
    // A commentary whose password decodes to the empty string opens unlocked.
    unlocked_ = PasswordMatches("");
    return S_OK;
}

HRESULT VoUserLex::CheckEditable() {
    // Storage writability is checked first, then the access bits, which GetAccess reports as zero
    // once unlocked.
    if (!StorageWritable()) return E_ACCESSDENIED;
    int access = 0;
    // GetAccess fails only for a null pointer, so its result is not checked here.
    GetAccess(&access);
    return (access & kLexNoChanges) ? E_ACCESSDENIED : S_OK;
}

// ---- Loading and saving ----

HRESULT STDMETHODCALLTYPE VoUserLex::Load(IStorage* storage) {
    if (!storage) return E_POINTER;
    // Load happens once: a second Load, or a Load while a storage is kept, gives E_UNEXPECTED.
    if (storage_ || IsLoaded()) return E_UNEXPECTED;
    return NoThrow([&] {
        ComPtr<IStream> name, langStat, settings, list;
        // All four fixed streams must open before anything is decoded; a missing one fails Load
        // with the list and storage untouched.
        HRESULT hr = storage->OpenStream(kNameStream, nullptr, kReadStream, 0, name.Put());
        if (SUCCEEDED(hr)) hr = storage->OpenStream(kLangStatStream, nullptr, kReadStream, 0, langStat.Put());
        if (SUCCEEDED(hr)) hr = storage->OpenStream(kSettingsStream, nullptr, kReadStream, 0, settings.Put());
        if (SUCCEEDED(hr)) hr = storage->OpenStream(kListStream, nullptr, kReadStream, 0, list.Put());
        if (FAILED(hr)) return hr;

        std::unique_ptr<LexRefSystem> refs;
        // The reference system read from LangStat is used by the list decoding, the list encoding
        // and every entry stream name.
        hr = binding_.openRefSystem(langStat.Get(), &refs);
        if (FAILED(hr)) return hr;
        std::string bytes;
        char lexName[64];
        hr = ReadWholeStream(name.Get(), kMaxStreamBytes, &bytes);
        if (SUCCEEDED(hr)) hr = DecodeNameStream(bytes, lexName);
        if (FAILED(hr)) return hr;
        std::unique_ptr<LexCollation> collation;
        hr = binding_.createCollation("StdLang", &collation);
        if (FAILED(hr)) return hr;
        // ReadSettings sets protection, password and lock state on the object directly, before the
        // list is decoded.
        hr = ReadSettings(settings.Get());
        if (FAILED(hr)) return hr;

        std::vector<LexKey> keys;
        std::vector<DWORD> words;
        hr = ReadWholeStream(list.Get(), kMaxStreamBytes, &bytes);
        // Keys are decoded and ordered by the new collation and reference system, which are not
        // yet the object's own.
        if (SUCCEEDED(hr)) hr = DecodeListStream(bytes, KeyOrder(collation.get(), refs.get()), *refs, &keys, &words);
        if (SUCCEEDED(hr)) hr = list_.Assign(std::move(keys), std::move(words));
        if (FAILED(hr)) return hr;

        // The reference system and collation move in only after the list was assigned, so refs_,
        // collation_ and list_ come from the same file.
        refs_ = std::move(refs);
        collation_ = std::move(collation);
        SetName(lexName);
        // The kept storage is where CachedText reads entry texts and where the edits write them.
        KeepStorage(storage);
        changed_ = listChanged_ = settingsChanged_ = false;
        touched_.clear();
        nameIndex_.clear();
        // The name index is built again from the new list when first needed.
        nameIndexBuilt_ = false;
        DropCache();
        return S_OK;
    });
}

HRESULT VoUserLex::WriteFixedStream(IStorage* storage, const wchar_t* name, const std::string& bytes) {
    ComPtr<IStream> stream;
    // STGM_CREATE replaces any old stream of that name before ReplaceStreamContent writes the
    // bytes.
    HRESULT hr = storage->CreateStream(name, kCreateStream, 0, 0, stream.Put());
    if (FAILED(hr)) return hr;
    return ReplaceStreamContent(stream.Get(), bytes);
}

HRESULT STDMETHODCALLTYPE VoUserLex::Save(IStorage* storage, BOOL sameStorage) {
    if (!storage) return E_POINTER;
    // Save needs both a loaded list and a kept storage; after HandsOffStorage it returns
    // E_UNEXPECTED until SaveCompleted hands back a storage.
    if (!IsLoaded() || !storage_) return E_UNEXPECTED;
    return NoThrow([&] {
        // Another storage that holds the same file, as loaded or last saved, gets what
        // changed since; any other storage gets everything, both records in full.
        const bool apart = storage != storage_.Get();
        // The same storage as kept: apart and whole are false, and only the flagged fixed streams
        // are written, the texts being there already. Another storage with sameStorage: the
        // touched entries are copied. Any other storage: everything is copied and both fixed
        // streams are rewritten.
        const bool whole = apart && !sameStorage;
        HRESULT hr = S_OK;
        // CopyTo with no exclusions copies every element, entry streams too; settings and list are
        // then overwritten below.
        if (whole) hr = storage_->CopyTo(0, nullptr, nullptr, storage);
        else if (apart) hr = CopyChangedEntries(storage_.Get(), storage);
        if (FAILED(hr)) return hr;
        if (settingsChanged_ || whole) {
            // Builds the text ReadSettings parses: "W" for no-changes, "E" for scrambled texts,
            // "|", then the password record; both flags give "WE|" plus the record, scrambled
            // again with a new seed.
            std::string text = (protection_ & kLexNoChanges) ? "W" : "";
            if (protection_ & kLexTextsScrambled) text += "E";
            text += "|" + passwordRecord_;
            hr = WriteFixedStream(storage, kSettingsStream,
                                  EncodeSettingsStream(MakeScrambledRecord(text.c_str(), NewScrambleSeed())));
            if (FAILED(hr)) return hr;
        }
        if (listChanged_ || whole) {
            std::string bytes;
            // The list is encoded with the reference system it was decoded with.
            hr = EncodeListStream(list_, *refs_, &bytes);
            if (SUCCEEDED(hr)) hr = WriteFixedStream(storage, kListStream, bytes);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    });
}

// Each entry stream touched since the last save is copied as it stands now, or destroyed
// where it is gone.
HRESULT VoUserLex::CopyChangedEntries(IStorage* from, IStorage* to) {
    // Names go in balanced order so the target storage's directory tree stays shallow.
    for (const std::wstring* touched : BalancedOrder(touched_)) {
        const std::wstring& name = *touched;
        ComPtr<IStream> source, target;
        HRESULT hr = from->OpenStream(name.c_str(), nullptr, kReadStream, 0, source.Put());
        // A stream gone from the source is destroyed in the target; one already missing there is
        // no error.
        if (NotThere(hr)) {
            hr = to->DestroyElement(name.c_str());
            if (NotThere(hr)) hr = S_OK;
        } else if (SUCCEEDED(hr)) {
            hr = to->CreateStream(name.c_str(), kCreateStream, 0, 0, target.Put());
            ULARGE_INTEGER all;
            // A length of all ones copies to the end of the source stream.
            all.QuadPart = ~0ull;
            if (SUCCEEDED(hr)) hr = source->CopyTo(target.Get(), all, nullptr, nullptr);
        }
        // The first failure stops the copy; entries copied before it stay in the target.
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// The keys (CompoundFileReader::NameKey) of the streams of the articles.
HRESULT VoUserLex::EntryStreamKeys(std::unordered_set<std::wstring>* keys) const {
    // Only articles have entry streams.
    for (int i = 0; i < list_.Count(); ++i) {
        if (!list_.IsArticle(i)) continue;
        std::wstring name;
        const HRESULT hr = EntryStreamName(list_.Key(i), *refs_, &name);
        if (FAILED(hr)) return hr;
        // Keys are made as CompoundFileReader::NameKey makes them, so they can be looked up
        // against the copy's CheckedImage::KeyAt keys.
        keys->insert(CompoundFileReader::NameKey(std::move(name)));
    }
    return S_OK;
}

// The copy's entries are read over the file's own numbering (the same "LangStat" stream, or
// the copy is not compared): each must be an entry of the file as loaded, and where the copy
// holds a text for it, the file must hold the same text. The same list means the same
// entries, and then only the texts are compared, stream by stream.
HRESULT VoUserLex::HoldsNotesOf(const CheckedImage& copy, const CheckedImage& file, bool* holds) const {
    *holds = false;
    // The reference system and list of the loaded file are needed, so nothing is compared before
    // Load.
    if (!IsLoaded()) return E_UNEXPECTED;
    return NoThrow([&] {
        std::string copyLang, fileLang, copyList, fileList;
        HRESULT hr = copy.ReadStream(kLangStatStream, kMaxStreamBytes, &copyLang);
        if (SUCCEEDED(hr)) hr = file.ReadStream(kLangStatStream, kMaxStreamBytes, &fileLang);
        if (SUCCEEDED(hr)) hr = copy.ReadStream(kListStream, kMaxStreamBytes, &copyList);
        if (SUCCEEDED(hr)) hr = file.ReadStream(kListStream, kMaxStreamBytes, &fileList);
        // A different LangStat stream is no error: the result is S_OK with *holds still false.
        if (FAILED(hr) || copyLang != fileLang) return hr;
        std::string copyBytes, fileBytes;
        // Identical list bytes mean identical entries, so only texts are compared.
        if (copyList == fileList) {
            std::unordered_set<std::wstring> entryKeys;
            bool keysMade = false;
            // The text of a copy's stream, compared with the file's stream of that name (at
            // fileIndex, when known).
            const auto compare = [&](size_t index, size_t fileIndex) {
                hr = copy.ReadStreamAt(index, kMaxEntryStreamBytes, &copyBytes);
                // When the file's index is known the stream is read by index; otherwise it is
                // found by the copy stream's key.
                const std::wstring key = fileIndex == CheckedImage::kNoStreamIndex ? copy.KeyAt(index) : L"";
                if (SUCCEEDED(hr)) {
                    hr = key.empty() ? file.ReadStreamAt(fileIndex, kMaxEntryStreamBytes, &fileBytes)
                                     : file.ReadStreamByKey(key, kMaxEntryStreamBytes, &fileBytes);
                }
                if (hr == STG_E_FILENOTFOUND) {
                    // The file has no text there: the copy's is one it lacks, unless the stream
                    // is no entry's.
                    hr = keysMade ? S_OK : EntryStreamKeys(&entryKeys);
                    keysMade = true;
                    // A stream of no article is skipped, and hr stays S_OK so the search goes on.
                    if (SUCCEEDED(hr) && !entryKeys.count(key)) return true;
                    // The copy's stream is an entry's but the file has none: it is compared as an
                    // empty file text, which holds only an empty copy text.
                    fileBytes.clear();
                }
                if (SUCCEEDED(hr)) hr = FileHoldsText(copyBytes, fileBytes);
                // True only while every compare so far has held.
                return hr == S_OK;
            };
            // Streams the storage code wrote anew first: a note that differs is found early.
            std::vector<std::pair<size_t, size_t>> unmoved;
            copy.ForEachRootStream([&](size_t index) {
                // Only root streams whose names start with "I_" are compared.
                if (!copy.NameStartsWith(index, "I_")) return true;
                // A stream that SamePlaceIn finds in the file is compared later by index, after
                // those it does not find.
                const size_t there = copy.SamePlaceIn(index, file);
                if (there != CheckedImage::kNoStreamIndex) {
                    unmoved.push_back({index, there});
                    return true;
                }
                return compare(index, CheckedImage::kNoStreamIndex);
            });
            // The deferred compares stop at the first result other than S_OK.
            for (size_t i = 0; hr == S_OK && i < unmoved.size(); ++i) compare(unmoved[i].first, unmoved[i].second);
            *holds = hr == S_OK;
            // S_FALSE from a compare becomes S_OK with *holds false; a failure is returned as it
            // is.
            return FAILED(hr) ? hr : S_OK;
        }
        std::vector<LexKey> keys;
        std::vector<DWORD> words;
        LexEntryList entries;
        // Different lists: the copy's list is decoded with this object's order and reference
        // system.
        hr = DecodeListStream(copyList, Order(), *refs_, &keys, &words);
        if (SUCCEEDED(hr)) hr = entries.Assign(std::move(keys), std::move(words));
        if (FAILED(hr)) return hr;
        const KeyOrder order = Order();
        for (int i = 0; i < entries.Count(); ++i) {
            if (!entries.IsArticle(i)) continue;
            const int own = list_.Find(entries.Key(i), order);
            // An article of the copy that is not an article of the file ends with S_OK and *holds
            // false.
            if (own < 0 || !list_.IsArticle(own)) return S_OK;
            std::wstring name;
            hr = EntryStreamName(entries.Key(i), *refs_, &name);
            if (FAILED(hr)) return hr;
            hr = copy.ReadStream(name, kMaxEntryStreamBytes, &copyBytes);
            // The copy has no text for this entry, so there is nothing for the file to hold.
            if (NotThere(hr)) continue;  // no text in the copy
            if (SUCCEEDED(hr)) hr = file.ReadStream(name, kMaxEntryStreamBytes, &fileBytes);
            if (NotThere(hr)) fileBytes.clear();
            else if (FAILED(hr)) return hr;
            hr = FileHoldsText(copyBytes, fileBytes);
            // The first text the file does not hold ends the search with S_OK and *holds false.
            if (hr != S_OK) return FAILED(hr) ? hr : S_OK;
        }
        *holds = true;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE VoUserLex::SaveCompleted(IStorage* storage) {
    if (!storage) return E_POINTER;
    // The storage just saved becomes the one entry texts are read from and written to.
    KeepStorage(storage);
    changed_ = listChanged_ = settingsChanged_ = false;
    // Clearing touched_ makes the next save into another storage copy only later edits.
    touched_.clear();
    DropCache();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoUserLex::HandsOffStorage() {
    // Until SaveCompleted hands back a storage, CachedText returns E_UNEXPECTED for texts not
    // cached, and the cache is emptied here.
    storage_.Reset();
    DropCache();
    return S_OK;
}

// ---- Entry texts ----

HRESULT VoUserLex::StreamNameOf(int number, std::wstring* name) {
    // number is the zero-based list position; ids are number + 1.
    return EntryStreamName(list_.Key(number), *refs_, name);
}

HRESULT VoUserLex::BuildNameIndex() {
    if (nameIndexBuilt_) return S_OK;
    nameIndex_.clear();
    for (int i = 0; i < list_.Count(); ++i) {
        if (!list_.IsArticle(i)) continue;
        std::wstring name;
        HRESULT hr = StreamNameOf(i, &name);
        // A failed build leaves the index empty and unbuilt, so the next call builds it again.
        if (FAILED(hr)) {
            nameIndex_.clear();
            return hr;
        }
        // Names are counted by StreamNameKey, so names with the same key share one count.
        ++nameIndex_[StreamNameKey(name)];
    }
    nameIndexBuilt_ = true;
    return S_OK;
}

void VoUserLex::CountName(const std::wstring& name, int delta) {
    // An unbuilt index is left alone; a later build counts the list as it then stands.
    if (!nameIndexBuilt_) return;
    try {
        auto it = nameIndex_.emplace(StreamNameKey(name), 0).first;
        it->second += delta;
        // A count at zero is erased, so a key in the index always has at least one user.
        if (it->second <= 0) nameIndex_.erase(it);
    } catch (...) {
        // Without memory for the index it is made again when next needed.
        nameIndex_.clear();
        nameIndexBuilt_ = false;
    }
}

HRESULT VoUserLex::StreamNameTaken(const std::wstring& name, int skip, bool* taken) {
    *taken = false;
    HRESULT hr = BuildNameIndex();
    if (FAILED(hr)) return hr;
    auto it = nameIndex_.find(StreamNameKey(name));
    int users = it == nameIndex_.end() ? 0 : it->second;
    // skip is a list position whose own name is not counted: renaming entry 5 to a name only it
    // uses gives 1 user, minus its own, so not taken.
    if (skip >= 0 && users > 0) {
        std::wstring own;
        hr = StreamNameOf(skip, &own);
        if (FAILED(hr)) return hr;
        if (SameStreamName(own, name)) --users;
    }
    *taken = users > 0;
    return S_OK;
}

HRESULT VoUserLex::CachedText(int id, const std::string** text) {
    int number = 0;
    HRESULT hr = ArticleNumber(id, &number);
    if (FAILED(hr)) return hr;
    // cacheId_ is 0 when nothing is cached; ids start at 1, since AddEntry gives number + 1.
    if (cacheId_ != id) {
        if (!storage_) return E_UNEXPECTED;
        // The cache is emptied before reading, so a failed read leaves no stale text behind.
        DropCache();
        std::wstring name;
        std::string bytes, value;
        hr = StreamNameOf(number, &name);
        if (FAILED(hr)) return hr;
        hr = ReadEntryStream(storage_.Get(), name.c_str(), &bytes);
        if (NotThere(hr)) hr = S_OK;  // an entry without a stream has an empty text
        else if (SUCCEEDED(hr)) hr = DecodeEntryText(bytes, &value);
        if (FAILED(hr)) return hr;
        // The cache is filled only after the read and decode succeeded.
        cache_.swap(value);
        cacheId_ = id;
    }
    *text = &cache_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoUserLex::GetEntryText(int id, char* buffer, int max) {
    if (!buffer) return E_POINTER;
    if (max <= 0) return E_INVALIDARG;
    // The buffer is emptied first, so a failure leaves an empty string.
    buffer[0] = '\0';
    return NoThrow([&] {
        const std::string* text = nullptr;
        HRESULT hr = CachedText(id, &text);
        if (FAILED(hr)) return hr;
        // lstrcpynA copies at most max - 1 characters and the terminator: max 4 and "hello" give
        // "hel".
        lstrcpynA(buffer, text->c_str(), max);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE VoUserLex::GetEntryTextLength(int id, int* length) {
    if (!length) return E_POINTER;
    return NoThrow([&] {
        const std::string* text = nullptr;
        HRESULT hr = CachedText(id, &text);
        if (FAILED(hr)) return hr;
        *length = static_cast<int>(text->size() + 1);
        return S_OK;
    });
}

// The text is written under the entry's own name: the storage code's rename keeps the
// length field of the old name, which other systems read the name by. The old text is kept
// in memory and put back when the write fails, so that a failed write changes nothing.
HRESULT VoUserLex::WriteEntryStream(const std::wstring& name, const std::string& bytes) {
    // The name is recorded even if the write fails, so the next save into another storage copies
    // this stream as it then stands.
    Touch(name);
    std::string old;
    // No readable old stream means none is restored: a failed write then destroys the name.
    const bool hadOld = SUCCEEDED(ReadEntryStream(storage_.Get(), name.c_str(), &old));
    HRESULT hr = WriteFixedStream(storage_.Get(), name.c_str(), bytes);
    if (FAILED(hr)) {
        // Errors while restoring are ignored; the write's own error is returned.
        if (hadOld) WriteFixedStream(storage_.Get(), name.c_str(), old);
        else storage_->DestroyElement(name.c_str());
    }
    return hr;
}

HRESULT VoUserLex::DestroyEntryStream(const std::wstring& name) {
    Touch(name);
    // A missing stream gives STG_E_FILENOTFOUND; each caller decides whether that matters.
    return storage_->DestroyElement(name.c_str());
}

// A stream takes another name by being copied under it and destroyed, for the same reason.
HRESULT VoUserLex::MoveStream(const std::wstring& from, const std::wstring& to) {
    // Both names are recorded: a save into another storage destroys from there and copies to.
    Touch(from);
    Touch(to);
    ComPtr<IStream> source, target;
    HRESULT hr = storage_->OpenStream(from.c_str(), nullptr, kReadStream, 0, source.Put());
    if (FAILED(hr)) return hr;
    hr = storage_->CreateStream(to.c_str(), kCreateStream, 0, 0, target.Put());
    if (SUCCEEDED(hr)) {
        ULARGE_INTEGER all;
        all.QuadPart = ~0ull;
        hr = source->CopyTo(target.Get(), all, nullptr, nullptr);
    }
    source.Reset();
    target.Reset();
    if (SUCCEEDED(hr)) hr = storage_->DestroyElement(from.c_str());
    // On any failure the new name is destroyed, so the text remains only under its old name.
    if (FAILED(hr)) storage_->DestroyElement(to.c_str());
    return hr;
}

HRESULT STDMETHODCALLTYPE VoUserLex::SetEntryText(int id, const char* text) {
    if (!text) return E_POINTER;
    int number = 0;
    HRESULT hr = ArticleNumber(id, &number);
    if (FAILED(hr)) return hr;
    hr = CheckEditable();
    if (FAILED(hr)) return hr;
    // A longer note would be written but never read back.
    if (strlen(text) > static_cast<size_t>(kMaxNoteLength)) return VO_E_NOTETOOLONG;
    return NoThrow([&] {
        std::wstring name;
        HRESULT whr = StreamNameOf(number, &name);
        if (FAILED(whr)) return whr;
        // The cached text of this id goes first, so the next read sees the new text.
        if (cacheId_ == id) DropCache();
        // An empty text destroys the stream rather than writing one; a missing stream already
        // reads as an empty text.
        if (*text) {
            // The text is scrambled only while the scrambled-texts flag is set, with a new seed
            // each write.
            whr = WriteEntryStream(name, EncodeEntryText(text, (protection_ & kLexTextsScrambled) != 0,
                                                         NewScrambleSeed()));
        } else {
            whr = DestroyEntryStream(name);
            if (NotThere(whr)) whr = S_OK;
        }
        if (FAILED(whr)) return whr;
        // Only changed_: the text is already in the storage, and touched_ carries it into another
        // storage at save.
        changed_ = true;
        return S_OK;
    });
}

// ---- Editing the list ----

HRESULT STDMETHODCALLTYPE VoUserLex::AddEntry(const char* title, int* id) {
    if (!id) return E_POINTER;
    *id = 0;
    return NoThrow([&] {
        LexKey key;
        // The title is checked before access, so a bad title gives its own error even on a
        // protected commentary.
        HRESULT hr = TitleToKey(title, &key);
        if (FAILED(hr)) return hr;
        hr = CheckEditable();
        if (FAILED(hr)) return hr;
        KeyOrder order = Order();
        // A title whose key is already in the list gives E_INVALIDARG.
        if (list_.Find(key, order) >= 0) return E_INVALIDARG;
        std::wstring name;
        bool taken = false;
        hr = EntryStreamName(key, *refs_, &name);
        // -1 skips no article: any other user of the name makes it taken.
        if (SUCCEEDED(hr)) hr = StreamNameTaken(name, -1, &taken);
        if (FAILED(hr)) return hr;
        if (taken) return E_INVALIDARG;
        // LowerBound gives the position that keeps the list sorted.
        int number = list_.LowerBound(key, order);
        Touch(name);
        hr = list_.InsertArticle(number, std::move(key));
        if (FAILED(hr)) return hr;
        CountName(name, +1);
        // A stream left under this name by no entry must not give the new one a text.
        DestroyEntryStream(name);
        *id = number + 1;
        if (cacheId_ >= *id) ++cacheId_;
        changed_ = listChanged_ = true;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE VoUserLex::DeleteEntry(int id) {
    HRESULT hr = CheckEditable();
    if (FAILED(hr)) return hr;
    int position = 0;
    // GetEntryPosition only checks that the id is valid; the position is not used.
    hr = GetEntryPosition(id, &position);
    if (FAILED(hr)) return hr;
    return NoThrow([&] {
        std::wstring name;
        HRESULT dhr = StreamNameOf(id - 1, &name);
        if (SUCCEEDED(dhr)) Touch(name);
        if (SUCCEEDED(dhr)) dhr = list_.Remove(id - 1);
        if (FAILED(dhr)) return dhr;
        // The name is uncounted only after the list removal succeeded.
        CountName(name, -1);
        // Removal shifts every later id down, so the whole cache is dropped.
        DropCache();
        changed_ = listChanged_ = true;
        dhr = DestroyEntryStream(name);
        // S_FALSE tells the caller the entry had no text stream; the entry itself is still
        // deleted.
        return NotThere(dhr) ? S_FALSE : dhr;
    });
}

HRESULT STDMETHODCALLTYPE VoUserLex::RenameEntry(int* id, const char* newTitle) {
    if (!id) return E_POINTER;
    return NoThrow([&] {
        LexKey key;
        HRESULT hr = TitleToKey(newTitle, &key);
        if (FAILED(hr)) return hr;
        hr = CheckEditable();
        if (FAILED(hr)) return hr;
        int position = 0;
        hr = GetEntryPosition(*id, &position);
        if (FAILED(hr)) return hr;
        int number = *id - 1;
        KeyOrder order = Order();
        int existing = list_.Find(key, order);
        // Renaming to the entry's own key is allowed; another entry's key gives E_INVALIDARG.
        if (existing >= 0 && existing != number) return E_INVALIDARG;
        std::wstring oldName, newName;
        bool taken = false;
        hr = StreamNameOf(number, &oldName);
        if (SUCCEEDED(hr)) hr = EntryStreamName(key, *refs_, &newName);
        // The entry's own current name does not count against it.
        if (SUCCEEDED(hr)) hr = StreamNameTaken(newName, number, &taken);
        if (FAILED(hr)) return hr;
        if (taken) return E_INVALIDARG;

        // The stream first: when it cannot be renamed nothing has changed.
        bool renamed = false;
        // Names that compare as the same leave the stream where it is.
        if (!SameStreamName(oldName, newName)) {
            // Any stream left under the new name by no entry is cleared first; its result is
            // ignored.
            DestroyEntryStream(newName);
            hr = MoveStream(oldName, newName);
            // An entry without a text has no stream to move; the rename goes on.
            if (FAILED(hr) && !NotThere(hr)) return hr;
            renamed = SUCCEEDED(hr);
        }
        hr = list_.Remove(number);
        if (SUCCEEDED(hr)) {
            // The entry is inserted at its sorted place, so its id can change, and *id reports the
            // new one.
            int at = list_.LowerBound(key, order);
            hr = list_.InsertArticle(at, std::move(key));
            if (SUCCEEDED(hr)) *id = at + 1;
        }
        if (FAILED(hr)) {
            // If the list could not be changed, the moved stream goes back under its old name.
            if (renamed) MoveStream(newName, oldName);
            return hr;
        }
        // The index changes only after both the stream and the list have changed.
        CountName(oldName, -1);
        CountName(newName, +1);
        DropCache();
        changed_ = listChanged_ = true;
        return S_OK;
    });
}
