#include "VoLexiconBase.h"
#include <cstring>
#include "CheckedImage.h"
#include "CompoundFileCheck.h"
#include "ComPtr.h"
#include "FileReplacement.h"
#include "LexDates.h"
#include "SideFiles.h"
#include "StorageImage.h"
#include "UnfinishedWrite.h"
#include "VarInt.h"

namespace {

constexpr DWORD kReadWriteMode = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Read without a transaction: nothing is ever written, and while the file is held with
// deny-write sharing no one else writes it either, so there is no snapshot to keep (a
// transacted open made a scratch file for it in the temporary folder).
constexpr DWORD kReadOnlyMode = STGM_DIRECT | STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD kReadImageMode = STGM_DIRECT | STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr size_t kMaxPath = 260;

void CopyCut(const char* text, char* buffer, size_t size) {
    if (size) lstrcpynA(buffer, text, static_cast<int>(size < 0x7FFFFFFF ? size : 0x7FFFFFFF));
}

bool FolderExists(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash == 0) return false;
    std::wstring folder = path.substr(0, slash + 1);
    DWORD attr = GetFileAttributesW(folder.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// The file name without folder and extension, in the ANSI code page, at most 63 characters.
void NameFromPath(const std::wstring& path, char name[64]) {
    size_t slash = path.find_last_of(L"\\/");
    std::wstring file = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    size_t dot = file.rfind(L'.');
    if (dot != std::wstring::npos) file.resize(dot);
    int n = WideCharToMultiByte(CP_ACP, 0, file.c_str(), static_cast<int>(file.size()), name, 63, nullptr, nullptr);
    name[n > 0 ? n : 0] = '\0';
}

}  // namespace

VoLexiconBase::VoLexiconBase(IUnknown* outer, HRESULT* result, const LexBinding& binding)
    : CUnknown(outer, result), binding_(binding) {}

VoLexiconBase::~VoLexiconBase() { Unload(); }

HRESULT STDMETHODCALLTYPE VoLexiconBase::NonDelegatingQueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IVoLexicon)) return GetInterface(static_cast<IVoLexicon*>(this), out);
    if (IsEqualIID(iid, IID_IPersistFile)) return GetInterface(static_cast<IPersistFile*>(this), out);
    if (IsEqualIID(iid, IID_IPersistStorage) || IsEqualIID(iid, IID_IPersist))
        return GetInterface(static_cast<IPersistStorage*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

void VoLexiconBase::Unload() {
    storage_.Reset();
    // The copy of the file as last saved goes only when the file passes the structure
    // check, while no write of its left it in part, and while no journal lies beside it;
    // otherwise it stays, for the reader to recover the notes from and for the next open to
    // tell by it whether a journal's write finished.
    if (backup_.IsMade() && (tornWrite_ || CheckCompoundFile(path_.c_str()) != S_OK || JournalBeside()))
        backup_.Abandon();
    backup_.Discard();
    tornWrite_ = false;
    lastKept_.clear();
    saved_.Clear();
    list_.Clear();
    collation_.reset();
    refs_.reset();
    path_.clear();
    name_[0] = '\0';
    if (!tempCopy_.empty()) {
        DeleteFileW(tempCopy_.c_str());
        tempCopy_.clear();
    }
}

bool VoLexiconBase::JournalBeside() const {
    if (path_.empty()) return false;
    FileFacts facts;
    const std::wstring target = SUCCEEDED(ReadFileFacts(path_, &facts)) ? facts.target : path_;
    return NoThrow([&] { return SideFiles(target).Journals().empty() ? S_FALSE : S_OK; }) == S_OK;
}

void VoLexiconBase::SetName(const char* name) { lstrcpynA(name_, name, sizeof name_); }

void VoLexiconBase::KeepStorage(IStorage* storage) {
    storage_ = ComPtr<IStorage>(storage);
    STATSTG st = {};
    storageMode_ = openMode_;
    if (SUCCEEDED(storage->Stat(&st, STATFLAG_NONAME))) storageMode_ = st.grfMode;
}

bool VoLexiconBase::StorageWritable() const {
    return storage_ && (storageMode_ & (STGM_WRITE | STGM_READWRITE)) != 0;
}

HRESULT VoLexiconBase::CheckPosition(int position) const {
    return position >= 0 && position < list_.VisibleCount() ? S_OK : E_INVALIDARG;
}

HRESULT VoLexiconBase::ArticleNumber(int id, int* number) const {
    if (id < 1 || id > list_.Count() || !list_.IsArticle(id - 1)) return E_INVALIDARG;
    *number = id - 1;
    return S_OK;
}

HRESULT VoLexiconBase::TitleToKey(const char* title, LexKey* key) const {
    if (!title || !*title || !IsLoaded()) return E_INVALIDARG;
    DWORD date = 0;
    if (ParseDateTitle(title, &date)) {
        *key = LexKey::Date(date);
        return S_OK;
    }
    int ref = 0;
    if (refs_->Parse(title, &ref) == S_OK) {
        *key = LexKey::Reference(ref);
        return S_OK;
    }
    // Files hold a text key with a one-byte length.
    size_t n = strlen(title);
    if (n > 255 || (n == 1 && title[0] == '@')) return E_INVALIDARG;
    return NoThrow([&] {
        *key = LexKey::Text(title);
        return S_OK;
    });
}

HRESULT VoLexiconBase::FormatKey(const LexKey& key, char* buffer, size_t size) const {
    switch (key.kind) {
    case kTextKey:
        CopyCut(key.SortText(), buffer, size);
        return S_OK;
    case kReferenceKey:
        return refs_->Format(static_cast<int>(key.value), buffer, size);
    default:
        FormatDateTitle(key.value, buffer, size);
        return S_OK;
    }
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetName(char* buffer) {
    if (!buffer) return E_POINTER;
    lstrcpynA(buffer, name_, 64);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetEntryCount(int* count) {
    if (!count) return E_POINTER;
    *count = list_.VisibleCount();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetEntryTitle(int position, char* buffer, unsigned max) {
    if (!buffer) return E_POINTER;
    if (!max) return E_INVALIDARG;
    buffer[0] = '\0';
    HRESULT hr = CheckPosition(position);
    if (FAILED(hr)) return hr;
    return FormatKey(list_.Key(list_.VisibleEntry(position)), buffer, max);
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetEntryKind(int position, int* kind) {
    if (!kind) return E_POINTER;
    HRESULT hr = CheckPosition(position);
    if (FAILED(hr)) return hr;
    *kind = list_.Key(list_.VisibleEntry(position)).kind;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetEntryCountOfKind(int kind, int* count) {
    if (!count) return E_POINTER;
    if (kind < kTextKey || kind > kDateKey) return E_INVALIDARG;
    *count = list_.CountOfKind(kind);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::FindEntry(const char* title, int* position, VARIANT_BOOL* exact) {
    if (!position) return E_POINTER;
    return NoThrow([&] {
        LexKey key;
        HRESULT hr = TitleToKey(title, &key);
        if (FAILED(hr)) return hr;
        KeyOrder order = Order();
        const int count = list_.Count();
        int found = list_.LowerBound(key, order);
        bool isExact = found < count && order.Compare(list_.Key(found), key) == 0;

        if (!isExact && key.kind == kDateKey) {
            // A dated title also finds the same day of every year, a yearless one the day
            // in this year: either when it lies at most six days later.
            DWORD other = key.value & 0xFFFF;
            if (!DateYear(key.value)) {
                DWORD today = TodayDateValue();
                int day = DateDay(key.value) ? DateDay(key.value) : DateDay(today);
                int month = DateMonth(key.value) ? DateMonth(key.value) : DateMonth(today);
                other = MakeDateValue(day, month, DateYear(today));
            }
            int second = list_.LowerBound(LexKey::Date(other), order);
            if (second < count) {
                const LexKey& k = list_.Key(second);
                bool soonAfter = k.kind == kDateKey && k.value >= other && k.value - other <= 6;
                if (found == count || soonAfter) found = second;
            }
        } else if (!isExact && key.kind == kReferenceKey) {
            int text = list_.Find(LexKey::Text(title), order);
            if (text >= 0) {
                found = text;
                isExact = true;
            }
        }
        *position = list_.VisiblePositionFrom(found);
        if (exact) *exact = isExact ? 1 : 0;
        return isExact ? S_OK : S_FALSE;
    });
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetEntryId(int position, int* id) {
    if (!id) return E_POINTER;
    HRESULT hr = CheckPosition(position);
    if (FAILED(hr)) return hr;
    int number = list_.Resolve(list_.VisibleEntry(position));
    if (number < 0) return E_UNEXPECTED;
    *id = number + 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetEntryReference(int position, int* reference) {
    if (!reference) return E_POINTER;
    HRESULT hr = CheckPosition(position);
    if (FAILED(hr)) return hr;
    const LexKey& key = list_.Key(list_.VisibleEntry(position));
    if (key.kind != kReferenceKey) return E_INVALIDARG;
    *reference = static_cast<int>(key.value);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::FindEntryByKey(const char* text, int* id) {
    if (!id) return E_POINTER;
    *id = 0;
    if (!text) return E_INVALIDARG;
    if (!IsLoaded()) return S_OK;
    return NoThrow([&] {
        int n = list_.Find(LexKey::Text(text), Order());
        int target = n >= 0 ? list_.Resolve(n) : -1;
        *id = target + 1;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::FindEntryForReference(int reference, BOOL exactOnly, int* id) {
    if (!id) return E_POINTER;
    *id = 0;
    if (!reference) return E_INVALIDARG;
    if (!IsLoaded()) return E_UNEXPECTED;
    int book = -1, chapter = -1, verse = -1;
    HRESULT hr = refs_->Split(reference, &book, &chapter, &verse);
    if (FAILED(hr)) return hr;
    KeyOrder order = Order();
    for (;;) {
        int single = 0;
        hr = refs_->Make(book, chapter, verse, &single);
        if (FAILED(hr)) return hr;
        // Keys of one start sort together, the single one first: an entry for a range that
        // starts here answers as well when there is no single one.
        int n = list_.LowerBound(LexKey::Reference(single), order);
        if (n < list_.Count() && list_.Key(n).kind == kReferenceKey) {
            int b = -1, c = -1, v = -1;
            refs_->Split(static_cast<int>(list_.Key(n).value), &b, &c, &v);
            if (b == book && c == chapter && v == verse) {
                int target = list_.Resolve(n);
                *id = target + 1;
                return S_OK;
            }
        }
        if (exactOnly || chapter < 0) return S_OK;
        if (verse >= 0) verse = -1;
        else chapter = -1;
    }
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetEntryPosition(int id, int* position) {
    if (!position) return E_POINTER;
    int number = 0;
    HRESULT hr = ArticleNumber(id, &number);
    if (FAILED(hr)) return hr;
    *position = list_.VisiblePositionFrom(number);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetLanguage(IRyLanguage** language) {
    if (!language) return E_POINTER;
    *language = nullptr;
    return collation_ ? collation_->GetLanguage(language) : E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetLangStat(IBibleLangStat** langStat) {
    if (!langStat) return E_POINTER;
    *langStat = nullptr;
    return refs_ ? refs_->GetLangStat(langStat) : E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetReserved(int* value) {
    if (!value) return E_POINTER;
    *value = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetClassID(CLSID* id) {
    if (!id) return E_POINTER;
    *id = ClassId();
    return S_OK;
}

// A file that cannot be opened even for reading (another program holds it) is read from a
// fresh copy in the temporary folder, named for its full path and this process, so that
// neither a file of the same name elsewhere nor another process shares it. The copy is made
// anew every time: one left there by an earlier run may be older than the file.
HRESULT VoLexiconBase::OpenTemporaryCopy(IStorage** out) {
    const std::wstring copy = SideFiles(path_).ReadingCopy();
    if (copy.empty()) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    if (!CopyFileW(path_.c_str(), copy.c_str(), FALSE)) {
        DWORD err = GetLastError();
        return HRESULT_FROM_WIN32(err ? err : ERROR_ACCESS_DENIED);
    }
    // The copy is ours to open; it must not inherit the original's read-only attribute.
    SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    HRESULT hr = CheckCompoundFile(copy.c_str());
    if (hr == STG_E_INVALIDNAME) hr = S_OK;  // read, never rewritten
    if (SUCCEEDED(hr)) hr = StgOpenStorage(copy.c_str(), nullptr, kReadOnlyMode, nullptr, 0, out);
    if (FAILED(hr)) {
        DeleteFileW(copy.c_str());
        return hr;
    }
    tempCopy_ = copy;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::Load(LPCOLESTR path, DWORD mode) {
    if (mode != 0) return E_NOTIMPL;
    if (!path) return E_POINTER;
    if (wcslen(path) >= kMaxPath) return E_INVALIDARG;
    if (storage_ || IsLoaded()) return E_UNEXPECTED;
    HRESULT hr = NoThrow([&] {
        path_ = path;
        return FolderExists(path_) ? S_OK : E_INVALIDARG;
    });
    if (FAILED(hr)) {
        path_.clear();
        return hr;
    }
    NameFromPath(path_, name_);

    VARIANT_BOOL readOnly = VARIANT_FALSE;
    IsOpenReadOnly(&readOnly);
    // A write in place that may not have finished is finished, or its notes kept aside,
    // before the file is read at all (UnfinishedWrite). Notes that earlier saves could not
    // put in the file are named to the caller, whether it opens or not.
    FileFacts facts;
    const std::wstring target = SUCCEEDED(ReadFileFacts(path_, &facts)) ? facts.target : path_;
    UnfinishedWrite unfinished(target, path_);
    if (!readOnly) hr = unfinished.Resolve();
    // The file as read for writing and checked, to compare kept copies with; over saved_'s
    // bytes, so it lives no longer than the open.
    CheckedImage loaded;
    if (SUCCEEDED(hr)) hr = LoadFile(readOnly != VARIANT_FALSE, !unfinished.InDoubt(), &loaded);
    if (!readOnly) hr = TellUnsavedNotes(target, unfinished, hr, loaded);
    if (FAILED(hr)) Unload();
    return hr;
}

// Opens the file at path_ (creating a missing one of a writable kind), reads it and keeps
// its storage. backup: whether the file may be copied as the file as last saved.
HRESULT VoLexiconBase::LoadFile(bool readOnly, bool backup, CheckedImage* loaded) {
    ComPtr<IStorage> storage;
    HRESULT hr = S_OK;
    if (GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (readOnly) return STG_E_FILENOTFOUND;
        openMode_ = kReadWriteMode;
        hr = StgCreateDocfile(path_.c_str(), openMode_ | STGM_FAILIFTHERE, 0, storage.Put());
        if (SUCCEEDED(hr)) {
            hr = InitNew(storage.Get());
            if (FAILED(hr)) {
                // Nothing was made of the new file: leave no empty file behind.
                storage.Reset();
                DeleteFileW(path_.c_str());
            }
        }
        return hr;
    }
    // A file whose structure is damaged is refused before the storage code sees it: one to
    // write is checked as it is read into memory (OpenSaved), one to read on disk, and one
    // that cannot be read now (another program holds it) as its copy. One that reads well
    // but whose directory the storage code could not rewrite without damage is opened for
    // reading only, and the caller is told why.
    bool unsafeNames = false;
    openMode_ = readOnly ? kReadOnlyMode : kReadWriteMode;
    hr = openMode_ == kReadWriteMode ? OpenSaved(storage.Put(), &unsafeNames, loaded) : S_FALSE;
    if (hr == STG_E_DOCFILECORRUPT || hr == STG_E_FILEALREADYEXISTS) return hr;
    if (hr == S_FALSE) {
        openMode_ = kReadOnlyMode;
        hr = CheckCompoundFile(path_.c_str());
        if (hr == STG_E_DOCFILECORRUPT || hr == STG_E_FILEALREADYEXISTS) return hr;
        unsafeNames = unsafeNames || hr == STG_E_INVALIDNAME;
        hr = StgOpenStorage(path_.c_str(), nullptr, openMode_, nullptr, 0, storage.Put());
    }
    if (FAILED(hr)) {
        // When the copy cannot be read either, the reason the file itself could not be
        // opened is the one the caller needs.
        openMode_ = kReadOnlyMode;
        if (SUCCEEDED(OpenTemporaryCopy(storage.Put()))) hr = S_OK;
    }
    if (openMode_ != kReadWriteMode) saved_.Clear();
    // The file as last saved also lies beside it while it is open for writing.
    if (openMode_ == kReadWriteMode && backup) backup_.Make(path_, saved_);
    if (SUCCEEDED(hr)) hr = static_cast<IPersistStorage*>(this)->Load(storage.Get());
    if (SUCCEEDED(hr) && unsafeNames && !readOnly) hr = VO_S_READONLYDAMAGED;
    return hr;
}

// Opens the file's storage in openMode_, falling back to reading only. For writing, the
// file is first read whole into the image a save starts from, and the storage must be over
// the very bytes read: a file replaced between the two is read again. A file that cannot be
// read into the image opens for reading only.
HRESULT VoLexiconBase::OpenSaved(IStorage** out, bool* unsafeNames, CheckedImage* loaded) {
    constexpr int kAttempts = 3;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (FAILED(saved_.Read(path_, &stamp_))) break;
        const HRESULT check = loaded->Check(saved_);
        if (check == STG_E_DOCFILECORRUPT || check == STG_E_FILEALREADYEXISTS || check == STG_E_INVALIDNAME) {
            loaded->Clear();
            saved_.Clear();
            *unsafeNames = check == STG_E_INVALIDNAME;
            return *unsafeNames ? S_FALSE : check;
        }
        ComPtr<IStorage> storage;
        const HRESULT hr =
            FAILED(check) ? check : StgOpenStorage(path_.c_str(), nullptr, openMode_, nullptr, 0, storage.Put());
        if (FAILED(hr)) break;
        if (ReadFileStamp(path_) == stamp_) {
            *out = storage.Detach();
            return S_OK;
        }
    }
    loaded->Clear();
    saved_.Clear();
    return S_FALSE;
}

// A save starts from a copy in memory of the file as last saved, writes what changed since
// into it, and writes the result out whole as a copy that is checked before it takes the
// file's place (FileReplacement: by a rename, or written into the file where a rename
// cannot serve). A file that another program has changed since this commentary last read
// or wrote it is never replaced: that is checked at the last moment. A save that fails
// leaves the file as the last save left it (or, where it failed while writing in place, the
// file's journal beside it for the next open to finish the write from) and the commentary
// with every change since, so that the next save can succeed; a copy kept on disk for the
// reader is named in the thread's error information.
HRESULT STDMETHODCALLTYPE VoLexiconBase::Save(LPCOLESTR path, BOOL) {
    if (path || !storage_) return E_NOTIMPL;
    if (!StorageWritable()) return E_ACCESSDENIED;
    if (!saved_.HasBytes()) return E_UNEXPECTED;
    SetErrorInfo(0, nullptr);
    saveUncompleted_ = false;
    return NoThrow([&] {
        StorageImage image;
        HRESULT hr = image.EditCopyOf(saved_);
        if (SUCCEEDED(hr)) hr = static_cast<IPersistStorage*>(this)->Save(image.Storage(), TRUE);
        if (SUCCEEDED(hr)) hr = image.Close();
        if (FAILED(hr)) return hr;
        // The notes are held in memory whole: a file that would reach the limit is not
        // written, and the commentary goes on as it was.
        if (image.Size() >= kMaxNotesFileSize) return STG_E_DOCFILETOOLARGE;
        // A file that has gone is written anew; nothing of another writer is lost by that.
        FileFacts facts;
        hr = ReadFileFacts(path_, &facts);
        const bool gone = hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        if (gone) facts.target = path_;
        else if (FAILED(hr)) return hr;
        FileReplacement replacement(facts, !gone, tornWrite_);
        hr = replacement.Write(image);
        if (SUCCEEDED(hr)) hr = CheckSavedFile(replacement.Copy());
        if (FAILED(hr)) return hr;
        // A write in place that stops part way is finished from the journal over the copy of
        // the file as last saved (UnfinishedWrite): that copy must be on disk first.
        const auto ensureSavedCopy = [&] { return backup_.Ensure(path_, saved_); };
        // A file that is held open cannot be replaced: the commentary lets go of it first.
        hr = HandsOffStorage();
        if (SUCCEEDED(hr)) hr = replacement.PutInPlace(image, LastSaved(saved_, stamp_), ensureSavedCopy);
        if (FAILED(hr)) {
            if (replacement.FileTouched()) {
                // The file may hold part of the new content: it is not opened again, and
                // the journal beside it is the whole of it.
                tornWrite_ = true;
                if (replacement.Stamp().known) stamp_ = replacement.Stamp();
            }
            if (replacement.FileTouched() || hr == VO_E_FILECHANGED || replacement.SavedCopyMissing()) {
                KeepUnsaved(image, replacement);
                GoOnFromImage(image);
            } else {
                ResumeUnsaved(image, replacement);
            }
            return hr;
        }
        tornWrite_ = false;
        saved_ = std::move(image);
        stamp_ = replacement.Stamp();
        saveUncompleted_ = true;
        backup_.Make(path_, saved_);
        return S_OK;
    });
}

// The new file must pass the whole structure check, its names included, and open in the
// storage code. A file the check refuses was damaged by the storage code or on its way to
// the disk.
HRESULT VoLexiconBase::CheckSavedFile(const std::wstring& file) const {
    HRESULT hr = CheckCompoundFile(file.c_str());
    if (hr == STG_E_INVALIDNAME || hr == STG_E_FILEALREADYEXISTS) return STG_E_DOCFILECORRUPT;
    if (FAILED(hr)) return hr;
    ComPtr<IStorage> reopened;
    return StgOpenStorage(file.c_str(), nullptr, kReadOnlyMode, nullptr, 0, reopened.Put());
}

// The file could not be replaced and is as the last save left it. The commentary goes on
// from it with every change since: the file is opened again (and must still be the file as
// last saved) and the changes are copied into its transaction from the image. Where that
// fails the commentary goes on from the image itself, and the copy is kept on disk as the
// one copy of the changes there.
void VoLexiconBase::ResumeUnsaved(const StorageImage& image, FileReplacement& replacement) {
    if (storage_) return;
    ComPtr<IStorage> storage, changes;
    HRESULT hr = StgOpenStorage(path_.c_str(), nullptr, openMode_, nullptr, 0, storage.Put());
    if (SUCCEEDED(hr) && ReadFileStamp(path_) != stamp_) hr = VO_E_FILECHANGED;
    if (SUCCEEDED(hr)) hr = image.Open(kReadImageMode, changes.Put());
    if (SUCCEEDED(hr)) hr = CopyChangedEntries(changes.Get(), storage.Get());
    if (SUCCEEDED(hr)) {
        KeepStorage(storage.Get());
        return;
    }
    KeepUnsaved(image, replacement);
    GoOnFromImage(image);
}

// Keeps the notes a failed save could not put in the file for the reader, and names the
// copy. The same notes as the copy this commentary kept last (a close tried again, say) are
// not kept twice: that copy is named again.
void VoLexiconBase::KeepUnsaved(const StorageImage& image, FileReplacement& replacement) {
    bool same = false;
    if (!lastKept_.empty() && SUCCEEDED(image.SameAs(lastKept_, &same)) && same) {
        TellKeptCopy(lastKept_);
        return;
    }
    if (SUCCEEDED(replacement.Keep())) lastKept_ = replacement.Copy();
    TellKeptCopy(replacement.Copy());
}

// Without its file the commentary works on a transaction over an image of it, which is
// never changed: what was read and edited stays, and the next save writes it.
void VoLexiconBase::GoOnFromImage(const StorageImage& image) {
    ComPtr<IStorage> storage;
    if (SUCCEEDED(image.Open(kReadWriteMode, storage.Put()))) KeepStorage(storage.Get());
}

// The caller learns where the notes that are not in the file lie on disk through the
// thread's error information: its description is the copies' full paths, one a line.
void VoLexiconBase::TellKeptCopy(const std::wstring& copies) const {
    ComPtr<ICreateErrorInfo> create;
    if (copies.empty() || FAILED(CreateErrorInfo(create.Put()))) return;
    create->SetGUID(IID_IPersistFile);
    create->SetSource(const_cast<LPOLESTR>(L"VoUtil"));
    create->SetDescription(const_cast<LPOLESTR>(copies.c_str()));
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create.As(IID_IErrorInfo, &info))) SetErrorInfo(0, info.Get());
}

HRESULT VoLexiconBase::TellUnsavedNotes(const std::wstring& target, const UnfinishedWrite& unfinished,
                                        HRESULT opened, CheckedImage& file) {
    std::wstring list;
    const HRESULT told = NoThrow([&] {
        const auto name = [&](const std::wstring& path) { list += (list.empty() ? L"" : L"\n") + path; };
        // The file as read, to compare copies with: checked as it was read for writing, else
        // read when first needed; where it is not readable, every copy may hold notes it lacks.
        bool fileRead = !SUCCEEDED(opened) || file.Readable();
        const auto readable = [&] {
            if (!fileRead) {
                fileRead = true;
                file.Open(path_);
            }
            return SUCCEEDED(opened) && file.Readable();
        };
        // Whether a copy holds notes the file lacks: one that is no sound compound file holds
        // no notes that can be read, and one that cannot be compared may.
        const auto lacks = [&](const std::wstring& copy) {
            // A copy of the very bytes read holds nothing else (the usual copy of notes that
            // a later save put in the file): its streams are not read.
            bool same = false;
            if (SUCCEEDED(opened) && saved_.HasBytes() && SUCCEEDED(saved_.SameAs(copy, &same)) && same) return false;
            CheckedImage image;
            const HRESULT check = image.Open(copy);
            if (check != S_OK && check != STG_E_INVALIDNAME) return false;
            bool all = false;
            return !readable() || FAILED(HoldsNotesOf(image, file, &all)) || !all;
        };
        if (!unfinished.Waiting().empty()) name(unfinished.Waiting());
        for (const std::wstring& journal : unfinished.Undecided()) {
            if (lacks(journal)) {
                name(journal);
                opened = VO_E_UNFINISHEDWRITE;
            } else {
                unfinished.KeepAside(journal);
            }
        }
        for (const std::wstring& copy : SideFiles(target).KeptCopies())
            if (lacks(copy)) name(copy);
        return S_OK;
    });
    if (FAILED(told) && SUCCEEDED(opened)) return told;
    TellKeptCopy(list);
    return SUCCEEDED(opened) && !list.empty() ? VO_S_UNSAVEDNOTESKEPT : opened;
}

// The commentary goes on from the file as it last saved it, holding no handle on the file:
// the file cannot be opened again, or is no longer the one it wrote.
HRESULT VoLexiconBase::GoOnFromSaved(bool saveReachedDisk) {
    GoOnFromImage(saved_);
    if (!saveReachedDisk || !storage_) return E_UNEXPECTED;
    return static_cast<IPersistStorage*>(this)->SaveCompleted(storage_.Get());
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::SaveCompleted(LPCOLESTR path) {
    if (path && wcslen(path) >= kMaxPath) return E_INVALIDARG;
    if (storage_ || path_.empty()) return E_UNEXPECTED;
    const bool saveReachedDisk = saveUncompleted_;
    saveUncompleted_ = false;
    return NoThrow([&] {
        std::wstring file = path ? std::wstring(path) : path_;
        const bool writable = openMode_ == kReadWriteMode && saved_.HasBytes();
        // After this commentary's save, the file must be what it wrote: one another program
        // has put in its place since is never taken for the file as last saved (the next
        // save is refused then). A save that reached the disk counts as done either way.
        const bool ownSave = saveReachedDisk && file == path_ && writable;
        HRESULT hr = S_OK;
        if (ownSave) {
            FileStamp found;
            if (LastSaved(saved_, stamp_).Check(file, &found) != S_OK) return GoOnFromSaved(true);
            stamp_ = found;
        } else if (openMode_ == kReadWriteMode) {
            // The file as it is now is what the next save starts from (the caller may have
            // changed it while the commentary let go of it, or named another file).
            hr = saved_.Reread(file, &stamp_);
            // Another file is saved into from now on: the copy beside it is of that file.
            if (SUCCEEDED(hr) && file != path_) backup_.Make(file, saved_);
        }
        ComPtr<IStorage> storage;
        if (SUCCEEDED(hr)) hr = StgOpenStorage(file.c_str(), nullptr, openMode_, nullptr, 0, storage.Put());
        // Held from now on, the file can no longer be replaced; it must still be the one found.
        if (SUCCEEDED(hr) && ownSave && ReadFileStamp(file) != stamp_) return GoOnFromSaved(true);
        if (SUCCEEDED(hr)) hr = static_cast<IPersistStorage*>(this)->SaveCompleted(storage.Get());
        if (SUCCEEDED(hr)) {
            path_ = file;
        } else if (file == path_ && writable) {
            // The file cannot be opened again at once (another program holds it). The
            // commentary goes on from what it saved, holding no handle on the file; a save
            // that reached the disk counts as done, and the next save replaces the file
            // only while no other program has changed it since.
            const HRESULT completed = GoOnFromSaved(saveReachedDisk);
            if (saveReachedDisk) hr = completed;
        }
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE VoLexiconBase::GetCurFile(LPOLESTR* path) {
    if (!path) return E_POINTER;
    *path = nullptr;
    if (path_.empty()) return E_UNEXPECTED;
    size_t bytes = (path_.size() + 1) * sizeof(wchar_t);
    *path = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*path) return E_OUTOFMEMORY;
    memcpy(*path, path_.c_str(), bytes);
    return S_OK;
}
