/*
 * Names the side files that go with one notes file (scratch copy, reading copy, journal, backup
 * and kept copies) and finds the journals and kept copies already on disk. Each name lies either
 * beside the file or in the temporary folder. In the temporary folder the file's name is followed
 * by a tag made from its full path, so files of the same name in different folders get different
 * names. Scratch and reading names carry the process id, and journal names carry the digest of the
 * state the journal replaces. A name of MAX_PATH characters or more comes back empty, and the code
 * treats empty as "no place there". Keep, Journals and KeptCopies all look in both places, and the
 * two searches answer newest write first.
 */
#include "SideFiles.h"
#include <algorithm>
#include <cwchar>
#include "ContentDigest.h"
#include "Handles.h"
#include "Win32Errors.h"

namespace {

// How many kept names each place is tried with: the bare stamp, then "-2" up to "-100", before
// Keep moves on to the next place.
constexpr int kKeptAttempts = 100;

std::wstring FileName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The folder keeps its trailing separator, so Folder(path) + FileName(path) rebuilds the path. A
// path with no separator gives an empty folder.
std::wstring Folder(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// An empty path, which is what Named answers for a name too long, never counts as existing.
bool Exists(const std::wstring& path) {
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           _wcsicmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

bool StartsWith(const std::wstring& text, const std::wstring& start) {
    return text.size() >= start.size() && _wcsnicmp(text.c_str(), start.c_str(), start.size()) == 0;
}

// Either code means the name is already in use, and Keep then tries the next numbered name.
bool NameTaken(DWORD err) { return err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS; }

HRESULT ErrorOf(DWORD err) { return Win32Error(err); }

struct Found {
    std::wstring path;
    // The last write time as one 64-bit FILETIME count, used only to sort newest first.
    ULONGLONG written;
};

// The files of a folder whose names match pattern and pass accept.
template <class Accept>
void FindFiles(const std::wstring& folder, const std::wstring& pattern, Accept accept, std::vector<Found>* found) {
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW((folder + pattern).c_str(), &data));
    // A folder that is missing or has no match leaves found as it was.
    if (!find.IsValid()) return;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::wstring name = data.cFileName;
        // The wildcard match alone is looser than the caller's rule, so accept checks each long
        // name again.
        if (!accept(name)) continue;
        found->push_back({folder + name, static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                                             data.ftLastWriteTime.dwLowDateTime});
    } while (FindNextFileW(find.Get(), &data));
}

}  // namespace

std::wstring SideFiles::TempFolder() {
    wchar_t folder[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, folder);
    // GetTempPathW answers 0 on failure and the needed length when the buffer is too small. Both
    // cases give an empty folder, so there is no temporary place.
    return n && n < MAX_PATH ? std::wstring(folder, n) : std::wstring();
}

// FNV-1a over the path's characters in upper case.
std::wstring SideFiles::PathTag(const std::wstring& path) {
    std::wstring upper = path;
    // The path is upper-cased first, so two spellings that differ only in case get the same tag.
    if (!upper.empty()) CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
    unsigned long hash = 2166136261ul;
    for (wchar_t c : upper) hash = ((hash ^ static_cast<unsigned short>(c)) * 16777619ul) & 0xFFFFFFFFul;
    wchar_t tag[16];
    swprintf(tag, 16, L"%08lX", hash);
    return tag;
}

std::wstring SideFiles::Named(Where where, const std::wstring& suffix) const {
    std::wstring name;
    if (where == kBeside) {
        name = file_ + suffix;
    } else {
        const std::wstring temp = TempFolder();
        if (temp.empty()) return std::wstring();
        // For file "C:\n\a.vo" and process 1234, the scratch name is
        // "<temp>a.vo.<tag>.1234.saving".
        name = temp + FileName(file_) + L"." + PathTag(file_) + suffix;
    }
    return name.size() < MAX_PATH ? name : std::wstring();
}

std::wstring SideFiles::Scratch(Where where) const {
    // Two processes saving the same file get different scratch names.
    return Named(where, L"." + std::to_wstring(GetCurrentProcessId()) + L".saving");
}

std::wstring SideFiles::ReadingCopy() const {
    return Named(kInTemp, L"." + std::to_wstring(GetCurrentProcessId()) + L".reading");
}

std::wstring SideFiles::Journal(Where where, ULONGLONG replaces) const {
    // The digest in the name ties the journal to the file state it replaces, and Journals reads it
    // back.
    return Named(where, L"." + ContentDigest::Text(replaces) + L".journal");
}

std::wstring SideFiles::Backup(Where where) const { return Named(where, L".bak"); }

std::wstring SideFiles::Existing(const std::wstring& first, const std::wstring& second) {
    if (Exists(first)) return first;
    return Exists(second) ? second : std::wstring();
}

// "<file>.<date>-<time>.new", then "-2", "-3" and on after the time while a name is taken;
// empty when it does not fit there.
std::wstring SideFiles::KeptName(Where where, int attempt) const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[40];
    swprintf(stamp, 40, L".%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond);
    std::wstring suffix = stamp;
    if (attempt > 1) suffix += L"-" + std::to_wstring(attempt);
    suffix += L".new";
    return Named(where, suffix);
}

// Notes in the temporary folder are kept there; others beside the file, and in the temporary
// folder where no name beside it fits or the folder takes none.
HRESULT SideFiles::Keep(const std::wstring& from, std::wstring* kept, const Claim& claim) const {
    const std::wstring temp = TempFolder();
    // Notes already in the temporary folder are not moved beside the file, unless the file itself
    // lies in the temporary folder.
    const bool fromTemp = !temp.empty() && _wcsicmp(Folder(from).c_str(), temp.c_str()) == 0 &&
                          _wcsicmp(Folder(file_).c_str(), temp.c_str()) != 0;
    HRESULT hr = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    for (Where where : {kBeside, kInTemp}) {
        if (where == kBeside && fromTemp) continue;
        for (int attempt = 1; attempt <= kKeptAttempts; ++attempt) {
            const std::wstring name = KeptName(where, attempt);
            // A name that does not fit only grows with later attempts, so this place is given up.
            if (name.empty()) break;
            const DWORD err = claim(from, name);
            if (err == ERROR_SUCCESS) {
                *kept = name;
                return S_OK;
            }
            hr = NameTaken(err) ? HRESULT_FROM_WIN32(ERROR_FILE_EXISTS) : ErrorOf(err);
            // Any error other than a taken name ends this place. Whatever the second place last
            // answered is what the caller gets.
            if (!NameTaken(err)) break;
        }
    }
    return hr;
}

HRESULT SideFiles::MoveToKept(const std::wstring& from, std::wstring* kept) const {
    return Keep(from, kept, [](const std::wstring& source, const std::wstring& name) -> DWORD {
        // Across volumes the move copies and then deletes: the notes are never only partly
        // anywhere.
        if (MoveFileExW(source.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH | MOVEFILE_COPY_ALLOWED))
            return ERROR_SUCCESS;
        const DWORD err = GetLastError();
        // A failure that reports no error becomes ERROR_ACCESS_DENIED, because ERROR_SUCCESS,
        // which is zero, would read as a claimed name.
        return err ? err : ERROR_ACCESS_DENIED;
    });
}

HRESULT SideFiles::CopyToKept(const std::wstring& from, std::wstring* kept) const {
    return Keep(from, kept, [](const std::wstring& source, const std::wstring& name) -> DWORD {
        if (CopyFileW(source.c_str(), name.c_str(), TRUE)) {
            SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            return ERROR_SUCCESS;
        }
        const DWORD err = GetLastError();
        // A name that was taken holds someone else's file, so only a file this failed copy made is
        // deleted.
        if (!NameTaken(err)) DeleteFileW(name.c_str());  // what a failed copy left is no copy of the notes
        return err ? err : ERROR_ACCESS_DENIED;
    });
}

std::vector<SideFiles::FoundJournal> SideFiles::Journals() const {
    std::vector<std::pair<Found, FoundJournal>> found;
    // "<prefix>.journal", or "<prefix>.<16 hexadecimal digits>.journal", in folder.
    const auto find = [&](const std::wstring& folder, const std::wstring& prefix) {
        std::vector<Found> files;
        FindFiles(folder, prefix + L".*", [](const std::wstring&) { return true; }, &files);
        for (const Found& f : files) {
            const std::wstring name = FileName(f.path);
            if (!StartsWith(name, prefix + L".") || !EndsWith(name, L".journal")) continue;
            // This is the text between the prefix and ".journal", whose 8 characters are cut off.
            // For "a.vo.journal" it is empty, so the journal is untied. For "a.vo.<16
            // digits>.journal" it is a dot plus 16 digits, which is 17 characters.
            const std::wstring middle = name.substr(prefix.size(), name.size() - prefix.size() - 8);
            FoundJournal journal = {f.path, !middle.empty(), 0};
            // A tied name whose middle is not a dot and a readable digest is not a journal of this
            // file, and is skipped.
            if (journal.tied && (middle.size() != 17 || !ContentDigest::Parse(middle.substr(1), &journal.replaces)))
                continue;
            found.push_back({f, journal});
        }
    };
    const std::wstring name = FileName(file_);
    find(Folder(file_), name);
    const std::wstring temp = TempFolder();
    // The temporary folder is searched only when it is not the file's own folder, so no journal is
    // found twice.
    if (!temp.empty() && _wcsicmp(temp.c_str(), Folder(file_).c_str()) != 0) find(temp, name + L"." + PathTag(file_));
    // Newest write comes first. The stable sort keeps files written at the same time in the order
    // they were found, beside the file before the temporary folder.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first.written > b.first.written; });
    std::vector<FoundJournal> journals;
    for (const auto& f : found) journals.push_back(f.second);
    return journals;
}

std::vector<std::wstring> SideFiles::KeptCopies() const {
    std::vector<Found> found;
    const std::wstring name = FileName(file_);
    // Beside the file: "<name>.new" and "<name>.<anything>.new", but for the backup's own
    // copy in the making ("<name>.bak.new").
    FindFiles(
        Folder(file_), name + L".*",
        [&](const std::wstring& candidate) {
            if (_wcsicmp(candidate.c_str(), (name + L".new").c_str()) == 0) return true;
            // The length test needs at least one character between "<name>." and ".new". The bare
            // "<name>.new" is accepted just above.
            return EndsWith(candidate, L".new") && candidate.size() > name.size() + 5 &&
                   _wcsicmp(candidate.c_str(), (name + L".bak.new").c_str()) != 0;
        },
        &found);
    const std::wstring temp = TempFolder();
    if (!temp.empty() && _wcsicmp(temp.c_str(), Folder(file_).c_str()) != 0) {
        const std::wstring tagged = name + L"." + PathTag(file_);
        FindFiles(
            temp, tagged + L".*",
            [&](const std::wstring& candidate) {
                return StartsWith(candidate, tagged + L".") && EndsWith(candidate, L".new") &&
                       candidate.size() > tagged.size() + 5 &&
                       _wcsicmp(candidate.c_str(), (tagged + L".bak.new").c_str()) != 0;
            },
            &found);
    }
    // Kept copies from both folders are merged, newest write first.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.written > b.written; });
    std::vector<std::wstring> paths;
    for (const Found& f : found) paths.push_back(f.path);
    return paths;
}
