// VoLexiconList: building the list from "Lexicons" and the registry, adding, removing,
// most-recent order and writing it back.
#include "LexiconList.h"
#include "DataDirectories.h"
#include "MessageText.h"
#include "Registry.h"
#include "ShellRoutines.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// Names the value of the "lexicons" key that holds the user's files as file names joined by '|';
// SaveAll writes it and the constructor reads it back.
const char kUserListValue[] = "UserList";
// The kinds of file the directory holds, in the order they are listed.
const char* const kScannedExtensions[] = {"vrsl", "vol", "vrsn"};

// Compares only the tail of path, ignoring case, so callers pass the dot: "Notes.VRSN" matches
// ".vrsn", and a path shorter than the extension never matches.
bool HasExtension(const char* path, const char* extension) {
    const size_t length = std::strlen(path), wanted = std::strlen(extension);
    return length >= wanted && lstrcmpiA(path + length - wanted, extension) == 0;
}

using NameTable = char[kLexFileNameSize];

// Adds name unless the table is full, the name is empty or too long, or it is there already.
void AddName(NameTable* names, int* count, const char* name) {
    const size_t length = std::strlen(name);
    // Names of kLexFileNameSize characters or more are refused. Duplicates are found ignoring
    // case, and the first one wins, so a "UserList" name that matches a directory file is dropped
    // and that file loads from the directory.
    if (*count >= kMaxListedLexicons || length == 0 || length >= static_cast<size_t>(kLexFileNameSize)) return;
    for (int i = 0; i < *count; ++i)
        if (lstrcmpiA(names[i], name) == 0) return;
    std::memcpy(names[*count], name, length + 1);
    ++*count;
}

// The "Path" of a name of "UserList", or an empty text.
void ReadUserPath(const char* name, char* path) {
    // An empty path tells the constructor to skip the name, for example when its key is missing or
    // has no "Path".
    path[0] = '\0';
    std::string keyPath = std::string(kLexiconsKey) + "\\" + name;
    RegKey key;
    if (OpenAppKey(key, HKEY_CURRENT_USER, keyPath.c_str(), kAppKeyRead) == ERROR_SUCCESS)
        ReadRegString(key.Get(), "Path", path, MAX_PATH - 4);  // at most 255 characters
}

}  // namespace

// The constructor collects names first and loads items afterwards. An allocation failure returns
// before anything is appended, which leaves the list empty and without notices.
VoLexiconList::VoLexiconList() {
    GetLexiconsDirectory(directory_);
    std::unique_ptr<NameTable[]> names(new (std::nothrow) NameTable[kMaxListedLexicons]);
    if (!names) return;

    // The files of the directory (kinds in turn), then the names of "UserList".
    int count = 0;
    for (const char* extension : kScannedExtensions) {
        std::unique_ptr<NameTable[]> found(new (std::nothrow) NameTable[kMaxListedLexicons]);
        if (!found) return;
        const int n = ScanDirectory(directory_, extension, found.get(), kMaxListedLexicons);
        for (int i = 0; i < n; ++i) AddName(names.get(), &count, found[i]);
    }
    // Names below this index came from the directory and load from directory_ plus the name. The
    // rest came from "UserList" and load from the "Path" stored under their own key.
    const int defaultNames = count;
    {
        std::unique_ptr<char[]> text(new (std::nothrow) char[kUserListCapacity]);
        RegKey key;
        if (text && OpenAppKey(key, HKEY_CURRENT_USER, kLexiconsKey, kAppKeyRead) == ERROR_SUCCESS &&
            ReadRegString(key.Get(), kUserListValue, text.get(), kUserListCapacity)) {
            // Splits the text in place at each '|', so "a.vol|b.vrsn" gives "a.vol" and then
            // "b.vrsn". Empty pieces, from "||" or a trailing bar, are refused by AddName.
            for (char* piece = text.get(); piece;) {
                char* bar = std::strchr(piece, '|');
                if (bar) *bar = '\0';
                AddName(names.get(), &count, piece);
                piece = bar ? bar + 1 : nullptr;
            }
        }
    }

    char suffix[kTextCapacity];
    LoadResString(suffix, kIdsVersionSuffix);
    for (int i = 0; i < count; ++i) {
        char path[MAX_PATH];
        if (i < defaultNames) {
            if (std::strlen(directory_) + std::strlen(names[i]) >= MAX_PATH) continue;
            std::strcpy(path, directory_);
            std::strcat(path, names[i]);
        } else {
            ReadUserPath(names[i], path);
        }
        if (!path[0]) continue;
        VoLexiconItem item;
        item.Load(path);
        // No name came from the registry or from an opened file, so the item is not listed. Its
        // notices are still kept, so ShowKeptCopiesNotices tells of them.
        if (!item.GetName()[0]) {
            item.TakeKeptCopiesNotices(&unlistedNotices_);
            continue;
        }
        // Only earlier items are compared, and the suffix is added once. The first commentary
        // keeps its plain name, and each later one with the same name, ignoring case, gets the
        // suffix.
        for (const VoLexiconItem& earlier : items_) {
            if (lstrcmpiA(earlier.GetName(), item.GetName()) == 0) {
                item.AppendToName(suffix);
                break;
            }
        }
        Append(item);
    }
    // The starting recency follows list position, with 0 as the most recent, as MarkMostRecent and
    // GetOpenInOrder read it.
    for (int i = 0; i < GetCount(); ++i) GetAt(i).SetOrder(static_cast<DWORD>(i));
}

void VoLexiconList::Append(VoLexiconItem& item) {
    items_.push_back(item);
    ++revision_;
}

// revision_ changes only when the item's open state changes. messageId is written only on failure:
// the open message when switching on, the save message when switching off.
bool VoLexiconList::SetActive(VoLexiconItem& item, bool on, UINT* messageId) {
    const bool wasOpen = item.IsOpen();
    const bool done = item.SetActive(on);
    if (item.IsOpen() != wasOpen) ++revision_;
    if (done) return true;
    if (messageId) *messageId = on ? kIdsCannotOpen : kIdsCannotSave;
    return false;
}

bool VoLexiconList::IsInDefaultFolder(const VoLexiconItem& item) const {
    std::string expected = std::string(directory_) + item.GetFileName();
    return lstrcmpiA(expected.c_str(), item.GetPath()) == 0;
}

bool VoLexiconList::IsPackagedLexicon(const char* path) { return path && HasExtension(path, ".vrsl"); }

bool VoLexiconList::BelongsInUserList(const VoLexiconItem& item) const {
    return !IsInDefaultFolder(item) || HasExtension(item.GetPath(), ".vrsn");
}

bool VoLexiconList::IsNotListed(const char* path) const {
    if (!path) return true;
    const char* name = GetFileNamePart(path);
    for (const VoLexiconItem& item : items_)
        if (lstrcmpiA(item.GetFileName(), name) == 0) return false;
    return true;
}

// A long file name is refused before any load, because the list is remembered by file name. A new
// item gets the largest order, which makes it the least recent.
int VoLexiconList::AddFile(const char* path, UINT* messageId) {
    if (path && std::strlen(GetFileNamePart(path)) >= static_cast<size_t>(kLexFileNameSize)) {
        if (messageId) *messageId = kIdsFileNameTooLong;
        return -1;
    }
    VoLexiconItem item;
    item.Load(path);
    item.SetOrder(static_cast<DWORD>(GetCount()));
    if (!item.GetName()[0] || item.OpenFailed()) {
        item.TakeKeptCopiesNotices(&unlistedNotices_);
        if (messageId) *messageId = kIdsCannotOpen;
        return -1;
    }
    Append(item);
    return GetCount() - 1;
}

void VoLexiconList::RemoveAt(int index) {
    if (!IsValidIndex(index)) return;
    items_.erase(items_.begin() + index);
    ++revision_;
}

// Items whose open failed write no settings. Otherwise their Active, now false, would overwrite
// the stored value. Only items in the user list also write their Path.
void VoLexiconList::SaveAll() const {
    std::string userList;
    for (const VoLexiconItem& item : items_) {
        if (!BelongsInUserList(item)) continue;
        if (!userList.empty()) userList += '|';
        userList += item.GetFileName();
    }
    RegKey key;
    if (CreateUserAppKey(key, kLexiconsKey, kAppKeyReadWrite) == ERROR_SUCCESS)
        WriteRegString(key.Get(), kUserListValue, userList.c_str());
    for (const VoLexiconItem& item : items_)
        if (!item.OpenFailed()) item.WriteSettings(BelongsInUserList(item));
}

// Each listed item's notices come first, in list order, followed by those of files that never got
// listed. All of them are forgotten once taken.
std::vector<std::string> VoLexiconList::TakeKeptCopiesNotices() {
    std::vector<std::string> notices;
    for (VoLexiconItem& item : items_) item.TakeKeptCopiesNotices(&notices);
    notices.insert(notices.end(), unlistedNotices_.begin(), unlistedNotices_.end());
    unlistedNotices_.clear();
    return notices;
}

// Orders above the old one stay as they are. For example, with orders 0,1,2,3, marking the item at
// 2 gives 1,2,0,3, so the orders stay a permutation.
void VoLexiconList::MarkMostRecent(int index) {
    if (!IsValidIndex(index)) return;
    const DWORD old = GetAt(index).Order();
    if (old == 0) return;
    for (VoLexiconItem& item : items_)
        if (item.Order() < old) item.SetOrder(item.Order() + 1);
    GetAt(index).SetOrder(0);
}

// order needs room for every open item. It receives their list indices, most recent first, and the
// stable sort keeps list order between equal orders.
int VoLexiconList::GetOpenInOrder(int* order) const {
    std::vector<int> open;
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i).IsOpen()) open.push_back(i);
    std::stable_sort(open.begin(), open.end(), [this](int a, int b) { return GetAt(a).Order() < GetAt(b).Order(); });
    if (order)
        for (size_t i = 0; i < open.size(); ++i) order[i] = open[i];
    return static_cast<int>(open.size());
}
