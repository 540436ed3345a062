// VoLexiconItem: loading a record from the registry and its file, switching it on and off,
// saving its commentary and writing its settings back.
#include "LexiconItem.h"
#include "MessageText.h"
#include "OleHandles.h"
#include "Registry.h"
#include "ShellRoutines.h"
#include <cstring>

const char kLexiconsKey[] = "lexicons";

namespace {

constexpr int kDateKind = 3;  // entries keyed by a date, such as daily readings
constexpr int kDaysAhead = 6;  // how far a dated commentary looks for the next entry
constexpr ULONGLONG kFileTimeDay = 24ull * 3600ull * 10000000ull;

VoLexiconOpener g_opener = nullptr;

// The description of the thread's error info, taken (which clears it); empty without one.
std::string TakeErrorDescription() {
    ComPtr<IErrorInfo> info;
    Bstr description;
    if (GetErrorInfo(0, info.Put()) != S_OK || !info || FAILED(info->GetDescription(description.Put()))) return "";
    return AnsiText(description.Get());
}

// Whether a path an open named is a journal: its name ends in ".journal" (case ignored).
bool IsJournal(const std::string& path) {
    static const char kJournal[] = ".journal";
    const size_t length = sizeof kJournal - 1;
    return path.size() >= length && lstrcmpiA(path.c_str() + path.size() - length, kJournal) == 0;
}

}  // namespace

void SetLexiconOpener(VoLexiconOpener opener) { g_opener = opener; }

IVoLexicon* VoLexiconItem::GetLexicon() const {
    IVoLexicon* lexicon = nullptr;
    lexicon_.CopyTo(&lexicon);
    return lexicon;
}

int VoLexiconItem::GetAccess() const {
    int flags = 0;
    if (lexicon_ && FAILED(lexicon_->GetAccess(&flags))) flags = 0;
    return flags;
}

bool VoLexiconItem::KeyPath(char* buffer, int capacity) const {
    const char* file = GetFileName();
    if (!*file) return false;
    const size_t needed = std::strlen(kLexiconsKey) + 1 + std::strlen(file) + 1;
    if (needed > static_cast<size_t>(capacity)) return false;
    wsprintfA(buffer, "%s\\%s", kLexiconsKey, file);
    return true;
}

void VoLexiconItem::Load(const char* path) {
    Reset();
    if (!path || std::strlen(path) >= MAX_PATH) return;
    std::strcpy(path_, path);
    fileNameOffset_ = static_cast<DWORD>(GetFileNamePart(path_) - path_);

    char keyPath[MAX_PATH + 16];
    RegKey key;
    if (KeyPath(keyPath, sizeof keyPath) &&
        OpenAppKey(key, HKEY_CURRENT_USER, keyPath, kAppKeyRead) == ERROR_SUCCESS) {
        ReadRegInt(key.Get(), "ActiveItem", &activeItem_);
        bool value = false;
        if (ReadRegBool(key.Get(), "Locked", &value)) locked_ = value;
        if (ReadRegBool(key.Get(), "Active", &value)) active_ = value;
        if (ReadRegBool(key.Get(), "ReadOnly", &value)) readOnly_ = value;
        ReadRegString(key.Get(), "Name", name_, kLexNameSize);
    }

    if (!name_[0] || active_) {
        if (OpenFile()) {
            TakeOpenedState(true);
        } else {
            openFailed_ = 1;
        }
    }
    active_ = IsOpen();
    if (IsOpen() && !locked_) {
        int protection = 0;
        if (SUCCEEDED(lexicon_->GetProtection(&protection)) && (protection & 1)) locked_ = 1;
    }
}

bool VoLexiconItem::OpenFile() {
    // As for a save: the thread's error info is cleared first and read at once. An open
    // that answers VO_S_UNSAVEDNOTESKEPT, or fails, names there the copies that hold notes
    // the file does not.
    SetErrorInfo(0, nullptr);
    ComPtr<IVoLexicon> opened;
    const HRESULT hr = (g_opener ? g_opener : &OpenVoLexFile)(path_, opened.Put());
    openResult_ = hr;
    TakeNamedCopies(hr == VO_S_UNSAVEDNOTESKEPT || FAILED(hr) ? TakeErrorDescription() : std::string());
    if (FAILED(hr) || !opened) return false;
    lexicon_ = std::move(opened);
    return true;
}

// The paths an open named, one a line, parted into the kept copies and the journals. Only a
// failed open leaves a journal: one that opened the file has finished its write.
void VoLexiconItem::TakeNamedCopies(const std::string& paths) {
    keptCopies_.clear();
    journals_.clear();
    size_t start = 0;
    while (start < paths.size()) {
        size_t end = paths.find('\n', start);
        if (end == std::string::npos) end = paths.size();
        std::string path = paths.substr(start, end - start);
        if (!path.empty() && path.back() == '\r') path.pop_back();
        start = end + 1;
        if (path.empty()) continue;
        if (!IsJournal(path)) {
            keptCopies_ += (keptCopies_.empty() ? "" : "\n") + path;
        } else if (FAILED(openResult_)) {
            journals_.push_back(std::move(path));
        }
    }
}

// The name and read-only state of a commentary just opened, and (when asked) the entry of today.
void VoLexiconItem::TakeOpenedState(bool chooseToday) {
    char name[kLexNameSize] = {};
    if (SUCCEEDED(lexicon_->GetName(name))) {
        name[kLexNameSize - 1] = '\0';
        std::strcpy(name_, name);
    }
    VARIANT_BOOL readOnly = VARIANT_TRUE;
    if (SUCCEEDED(lexicon_->IsOpenReadOnly(&readOnly))) readOnly_ = readOnly != VARIANT_FALSE;
    if (chooseToday) ChooseTodaysEntry();
}

// A commentary of dated entries (daily readings) starts at today's entry, or at the next one
// within six days; otherwise at its remembered entry. Each day is looked up exactly, as a
// date of this year and as a day of every year: the commentary's own look-up of a date
// also answers entries before today or weeks later.
void VoLexiconItem::ChooseTodaysEntry() {
    int count = 0;
    if (FAILED(lexicon_->GetEntryCountOfKind(kDateKind, &count)) || count <= 0) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    now.wHour = 12;
    FILETIME time;
    if (!SystemTimeToFileTime(&now, &time)) return;
    ULARGE_INTEGER noon;
    noon.LowPart = time.dwLowDateTime;
    noon.HighPart = time.dwHighDateTime;
    for (int days = 0; days <= kDaysAhead; ++days) {
        ULARGE_INTEGER t = noon;
        t.QuadPart += static_cast<ULONGLONG>(days) * kFileTimeDay;
        time.dwLowDateTime = t.LowPart;
        time.dwHighDateTime = t.HighPart;
        SYSTEMTIME day;
        if (!FileTimeToSystemTime(&time, &day)) return;
        char dated[32], everyYear[32];
        wsprintfA(dated, "/%02i/%02i/%04i", day.wDay, day.wMonth, day.wYear);
        wsprintfA(everyYear, "/%02i/%02i", day.wDay, day.wMonth);
        for (const char* text : {dated, everyYear}) {
            int position = -1;
            VARIANT_BOOL exact = VARIANT_FALSE;
            int kind = 0;
            if (lexicon_->FindEntry(text, &position, &exact) == S_OK &&
                SUCCEEDED(lexicon_->GetEntryKind(position, &kind)) && kind == kDateKind) {
                activeItem_ = position;
                return;
            }
        }
    }
}

bool VoLexiconItem::SetActive(bool on) {
    if (Active() == on) return true;
    if (on) {
        if (!IsOpen()) OpenFile();
        if (!IsOpen()) {
            openFailed_ = 1;
        } else {
            openFailed_ = 0;
            TakeOpenedState(true);
            int protection = 0;
            if (SUCCEEDED(lexicon_->GetProtection(&protection)) && (protection & 1)) locked_ = 1;
        }
    } else {
        // A commentary whose changes cannot be written stays open, so nothing is lost.
        if (HasUnsavedChanges() && FAILED(Save())) return false;
        lexicon_.Reset();
    }
    active_ = IsOpen();
    return Active() == on;
}

void VoLexiconItem::SetLocked(bool on) {
    if (GetAccess() & kLexNoChanges) return;
    locked_ = on;
}

bool VoLexiconItem::HasUnsavedChanges() const {
    if (!Active() || !lexicon_) return false;
    ComPtr<IPersistFile> file;
    if (FAILED(lexicon_.As(IID_IPersistFile, &file))) return false;
    return file->IsDirty() == S_OK;
}

HRESULT VoLexiconItem::Save() {
    ComPtr<IPersistFile> file;
    if (!lexicon_ || FAILED(lexicon_.As(IID_IPersistFile, &file)) || file->IsDirty() != S_OK) return S_OK;
    // The error info is the thread's: cleared first, so that only this save's can be read
    // after it, and read at once, before another call takes or replaces it.
    SetErrorInfo(0, nullptr);
    HRESULT hr = file->Save(nullptr, TRUE);
    if (SUCCEEDED(hr)) hr = file->SaveCompleted(nullptr);
    lastSave_ = SUCCEEDED(hr) ? S_OK : hr;
    unsavedCopy_ = FAILED(hr) ? TakeErrorDescription() : std::string();
    return lastSave_;
}

std::string VoLexiconItem::SaveFailureText() const {
    std::string text = FormatResText(kIdsCannotSave, name_);
    if (lastSave_ == VO_E_FILECHANGED) text += "\n" + FormatResText(kIdsFileChanged);
    if (lastSave_ == STG_E_DOCFILETOOLARGE) text += "\n" + FormatResText(kIdsFileTooLarge);
    if (!unsavedCopy_.empty()) text += "\n" + FormatResText(kIdsUnsavedNotesKept, unsavedCopy_.c_str());
    return text;
}

void VoLexiconItem::TakeKeptCopiesNotices(std::vector<std::string>* notices) {
    const char* name = name_[0] ? name_ : GetFileName();
    const UINT journalNotice = openResult_ == VO_E_UNFINISHEDWRITE ? kIdsUnfinishedWrite : kIdsJournalWaits;
    for (const std::string& journal : journals_)
        notices->push_back(FormatResText(journalNotice, name, journal.c_str()));
    if (!keptCopies_.empty()) notices->push_back(FormatResText(kIdsKeptCopiesFound, name, keptCopies_.c_str()));
    journals_.clear();
    keptCopies_.clear();
}

void VoLexiconItem::AppendToName(const char* suffix) {
    const size_t room = kLexNameSize - 1;
    const size_t suffixLength = std::strlen(suffix);
    if (suffixLength > room) return;
    // Whole characters only: a double-byte character is never split.
    const char* end = name_;
    for (const char* p = name_; *p; p = CharNextA(p)) {
        const char* next = CharNextA(p);
        if (static_cast<size_t>(next - name_) + suffixLength > room) break;
        end = next;
    }
    std::memcpy(name_ + (end - name_), suffix, suffixLength + 1);
}

bool VoLexiconItem::WriteSettings(bool withPath) const {
    char keyPath[MAX_PATH + 16];
    RegKey key;
    if (!KeyPath(keyPath, sizeof keyPath) || CreateUserAppKey(key, keyPath, kAppKeyReadWrite) != ERROR_SUCCESS)
        return false;
    bool ok = WriteRegInt(key.Get(), "ActiveItem", activeItem_);
    ok = WriteRegBool(key.Get(), "Locked", Locked()) && ok;
    ok = WriteRegBool(key.Get(), "Active", Active()) && ok;
    ok = WriteRegString(key.Get(), "Name", name_) && ok;
    if (withPath) ok = WriteRegString(key.Get(), "Path", path_) && ok;
    return ok;
}
