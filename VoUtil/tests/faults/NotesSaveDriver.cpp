// A reader's notes through VoUtil.dll's exports, one command a line from a command file,
// for a test script that makes a save fail for real between two commands (a file made
// unwritable, a folder that takes no new file, a full disk) and mends it again. Each
// command prints one line, "COMMAND -> RESULT", to standard output.
//
//   create PATH NAME   a new notes file over the Norwegian 66-book numbering, kept open
//   open PATH          the notes file opened through OpenVoLexFile, kept open
//   add TITLE          a new entry; prints its id
//   set ID TEXT        the entry's text (the rest of the line)
//   fill ID N [C]      the entry's text: N times "x" (or the character C)
//   save               IPersistFile::Save, and SaveCompleted after a successful one
//   save-loop N        N saves, each of entry 1 with a text of 2,000,000 times "x" or "y"
//                      by turns
//   save-only          IPersistFile::Save alone
//   completed          IPersistFile::SaveCompleted
//   kept               where the last failed save, or the last open, names notes kept on
//                      disk (its error information), relative to the command file's folder,
//                      with the part of a kept copy's name that makes it unique written "*"
//                      ("t.vrsn.*.new"); several are separated by " | "
//   copy-kept N NAME   copies the Nth of those (from 1) to NAME in the command file's folder
//   delete-kept        deletes them (a test's copies in the temporary folder)
//   count PATTERN      how many files match PATTERN (wildcards) in the command file's folder,
//                      or in the temporary folder for "TEMP/PATTERN"
//   use N              works on writer N (1 to 4; 1 at start) from now on, each with a
//                      commentary of its own
//   hold PATH          another handle holds the file open (read, shared for reading)
//   let-go             that handle lets go
//   hide PATH          the file made hidden and a system file
//   attributes PATH    the file's hidden, system and archive attributes ("HSA", "-" for
//                      each that is not set)
//   text ID            the entry's text: its length and first 40 characters
//   tally ID           how many times each character stands in the entry's text, as
//                      "COUNT CHARACTER" pairs in the order the characters first appear
//   release            the notes file let go
//   signal NAME        makes the file NAME (in the command file's folder)
//   wait NAME          waits (at most 60 s) until the file NAME exists there
//   exists NAME        whether the file NAME exists there (".PID." in NAME stands for this
//                      process's id)
//   end                prints its line, then ends the process at once, as a killed or
//                      crashed reader ends: nothing is released or closed, so the copy of a
//                      file as last saved stays beside it
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "ComPtr.h"
#include "Handles.h"
#include "NorwegianNames.h"
#include "ProtestantCanon.h"
#include "VoUtil.h"

namespace {

std::string Hex(HRESULT hr) {
    char text[16];
    snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

class Driver {
public:
    explicit Driver(std::string folder) : folder_(std::move(folder)) {}

    // The result of one command line; false ends the run.
    bool Run(const std::string& line, std::string* result) {
        std::istringstream in(line);
        std::string command, rest;
        in >> command;
        std::getline(in >> std::ws, rest);
        if (command == "create") {
            const size_t blank = rest.find(' ');
            *result = Hex(Create(rest.substr(0, blank), blank == std::string::npos ? "" : rest.substr(blank + 1)));
        } else if (command == "open") {
            Lex().Reset();
            SetErrorInfo(0, nullptr);
            const HRESULT hr = OpenVoLexFile(rest.c_str(), Lex().Put());
            TakeKept();
            *result = Hex(hr);
        } else if (command == "add") {
            int id = 0;
            const HRESULT hr = Lex() ? Lex()->AddEntry(rest.c_str(), &id) : E_UNEXPECTED;
            *result = FAILED(hr) ? Hex(hr) : std::to_string(id);
        } else if (command == "set" || command == "fill") {
            std::istringstream args(rest);
            int id = 0;
            std::string text;
            args >> id;
            std::getline(args >> std::ws, text);
            if (command == "fill") {
                std::istringstream fill(text);
                size_t n = 0;
                std::string c;
                fill >> n >> c;
                text = std::string(n, c.empty() ? 'x' : c[0]);
            }
            *result = Hex(Lex() ? Lex()->SetEntryText(id, text.c_str()) : E_UNEXPECTED);
        } else if (command == "save") {
            *result = Hex(Save());
        } else if (command == "save-loop") {
            *result = Hex(SaveLoop(atoi(rest.c_str())));
        } else if (command == "save-only") {
            *result = Hex(SaveOnly());
        } else if (command == "completed") {
            *result = Hex(Completed());
        } else if (command == "kept") {
            *result = kept_.empty() ? "none" : "";
            for (const std::string& path : kept_) *result += (result->empty() ? "" : " | ") + Relative(path);
        } else if (command == "copy-kept") {
            std::istringstream args(rest);
            size_t n = 0;
            std::string name;
            args >> n >> name;
            *result = n >= 1 && n <= kept_.size() && CopyFileA(kept_[n - 1].c_str(), (folder_ + name).c_str(), FALSE)
                          ? "done"
                          : "failed";
        } else if (command == "delete-kept") {
            *result = "done";
            for (const std::string& path : kept_)
                if (!DeleteFileA(path.c_str())) *result = "failed";
        } else if (command == "count") {
            *result = std::to_string(Count(rest));
        } else if (command == "use") {
            const int n = atoi(rest.c_str());
            if (n < 1 || n > kWriters) return false;
            current_ = n - 1;
            *result = "done";
        } else if (command == "hold") {
            held_.Reset(CreateFileA(rest.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            *result = held_.IsValid() ? "done" : Hex(HRESULT_FROM_WIN32(GetLastError()));
        } else if (command == "let-go") {
            held_.Reset();
            *result = "done";
        } else if (command == "hide") {
            const DWORD attributes = GetFileAttributesA(rest.c_str());
            *result = attributes != INVALID_FILE_ATTRIBUTES &&
                              SetFileAttributesA(rest.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)
                          ? "done"
                          : Hex(HRESULT_FROM_WIN32(GetLastError()));
        } else if (command == "attributes") {
            const DWORD a = GetFileAttributesA(rest.c_str());
            if (a == INVALID_FILE_ATTRIBUTES) {
                *result = "none";
            } else {
                *result = std::string(a & FILE_ATTRIBUTE_HIDDEN ? "H" : "-") + (a & FILE_ATTRIBUTE_SYSTEM ? "S" : "-") +
                          (a & FILE_ATTRIBUTE_ARCHIVE ? "A" : "-");
            }
        } else if (command == "text") {
            *result = Text(atoi(rest.c_str()));
        } else if (command == "tally") {
            *result = Tally(atoi(rest.c_str()));
        } else if (command == "release") {
            Lex().Reset();
            *result = "done";
        } else if (command == "signal") {
            std::ofstream(folder_ + rest).put('\n');
            *result = "done";
        } else if (command == "wait") {
            for (int i = 0; i < 600 && !Exists(rest); ++i) Sleep(100);
            *result = Exists(rest) ? "done" : "timeout";
            return Exists(rest);
        } else if (command == "exists") {
            *result = Exists(rest) ? "yes" : "no";
        } else if (command == "end") {
            ending_ = true;
            *result = "done";
        } else {
            *result = "unknown command";
            return false;
        }
        return true;
    }

    bool Ending() const { return ending_; }

private:
    HRESULT Create(const std::string& path, const std::string& name) {
        Lex().Reset();
        ComPtr<IBibleStat> stat;
        ComPtr<IBibleLangStat> langStat;
        HRESULT hr = BuildProtestantStat(stat.Put());
        if (SUCCEEDED(hr)) hr = BuildNorwegianLangStat(stat.Get(), langStat.Put());
        if (SUCCEEDED(hr)) hr = CreateOldVoLexFile(path.c_str(), langStat.Get(), name.c_str(), Lex().Put());
        return hr;
    }
    HRESULT Save() {
        HRESULT hr = SaveOnly();
        if (SUCCEEDED(hr)) hr = Completed();
        return hr;
    }
    HRESULT SaveLoop(int times) {
        HRESULT hr = S_OK;
        for (int i = 0; i < times && SUCCEEDED(hr); ++i) {
            const std::string text(2000000, i % 2 ? 'y' : 'x');
            hr = Lex() ? Lex()->SetEntryText(1, text.c_str()) : E_UNEXPECTED;
            if (SUCCEEDED(hr)) hr = Save();
        }
        return hr;
    }
    HRESULT SaveOnly() {
        ComPtr<IPersistFile> file;
        HRESULT hr = Lex() ? Lex().As(IID_IPersistFile, &file) : E_UNEXPECTED;
        if (SUCCEEDED(hr)) hr = file->Save(nullptr, TRUE);
        if (FAILED(hr)) {
            TakeKept();
        } else {
            kept_.clear();
        }
        return hr;
    }
    // The paths in the thread's error information, one a line.
    void TakeKept() {
        kept_.clear();
        ComPtr<IErrorInfo> info;
        if (GetErrorInfo(0, info.Put()) != S_OK || !info) return;
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description) {
            char text[MAX_PATH * 8] = "";
            WideCharToMultiByte(CP_ACP, 0, description, -1, text, sizeof text, nullptr, nullptr);
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line))
                if (!line.empty()) kept_.push_back(line);
        }
        SysFreeString(description);
    }
    int Count(const std::string& pattern) const {
        std::string where = folder_ + pattern;
        if (pattern.compare(0, 5, "TEMP/") == 0) {
            char temp[MAX_PATH] = "";
            GetTempPathA(MAX_PATH, temp);
            where = temp + pattern.substr(5);
        }
        int n = 0;
        WIN32_FIND_DATAA data;
        FindHandle find(FindFirstFileA(where.c_str(), &data));
        if (find.IsValid()) {
            do ++n;
            while (FindNextFileA(find.Get(), &data));
        }
        return n;
    }
    HRESULT Completed() {
        ComPtr<IPersistFile> file;
        HRESULT hr = Lex() ? Lex().As(IID_IPersistFile, &file) : E_UNEXPECTED;
        return SUCCEEDED(hr) ? file->SaveCompleted(nullptr) : hr;
    }
    // A path below the command file's folder without that folder; a path elsewhere (the
    // temporary folder) as "TEMP/" and its file name. The part of a kept copy's name
    // between the notes file's name and ".new" is written "*".
    std::string Relative(const std::string& path) const {
        std::string name = path;
        char temp[MAX_PATH] = "";
        const DWORD n = GetTempPathA(MAX_PATH, temp);
        if (!folder_.empty() && _strnicmp(path.c_str(), folder_.c_str(), folder_.size()) == 0)
            name = path.substr(folder_.size());
        else if (n && _strnicmp(path.c_str(), temp, n) == 0)
            name = "TEMP/" + path.substr(n);
        const size_t notes = name.find(".vrsn.");
        if (notes != std::string::npos && name.size() > notes + 10 && name.compare(name.size() - 4, 4, ".new") == 0)
            name = name.substr(0, notes + 6) + "*.new";
        return name;
    }
    // A name with "PID" for this process's id.
    static std::string WithPid(std::string name) {
        const size_t at = name.find(".PID.");
        if (at != std::string::npos) name.replace(at, 5, "." + std::to_string(GetCurrentProcessId()) + ".");
        return name;
    }
    ComPtr<IVoLexicon>& Lex() { return writers_[current_]; }
    // The entry's text, or its failure code.
    HRESULT EntryText(int id, std::string* text) {
        int length = 0;
        HRESULT hr = Lex() ? Lex()->GetEntryTextLength(id, &length) : E_UNEXPECTED;
        if (FAILED(hr)) return hr;
        text->assign(static_cast<size_t>(length), '\0');
        hr = Lex()->GetEntryText(id, &(*text)[0], length);
        text->resize(static_cast<size_t>(length > 0 ? length - 1 : 0));
        return hr;
    }
    std::string Text(int id) {
        std::string text;
        const HRESULT hr = EntryText(id, &text);
        return FAILED(hr) ? Hex(hr) : std::to_string(text.size()) + " " + text.substr(0, 40);
    }
    std::string Tally(int id) {
        std::string text;
        const HRESULT hr = EntryText(id, &text);
        if (FAILED(hr)) return Hex(hr);
        std::string order, result;
        size_t counts[256] = {};
        for (unsigned char c : text)
            if (counts[c]++ == 0) order += static_cast<char>(c);
        for (unsigned char c : order)
            result += (result.empty() ? "" : " ") + std::to_string(counts[c]) + " " + static_cast<char>(c);
        return result.empty() ? "empty" : result;
    }
    bool Exists(const std::string& name) const {
        return GetFileAttributesA((folder_ + WithPid(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    static constexpr int kWriters = 4;
    std::string folder_;
    ComPtr<IVoLexicon> writers_[kWriters];
    int current_ = 0;
    FileHandle held_;
    std::vector<std::string> kept_;
    bool ending_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: NotesSaveDriver COMMANDS\n");
        return 2;
    }
    CoInitialize(nullptr);
    const std::string commands = argv[1];
    const size_t slash = commands.find_last_of("\\/");
    int rc = 0;
    {
        Driver driver(slash == std::string::npos ? "" : commands.substr(0, slash + 1));
        std::ifstream in(commands);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::string result;
            const bool goOn = driver.Run(line, &result);
            printf("%s -> %s\n", line.c_str(), result.c_str());
            fflush(stdout);
            // No destructor runs: the commentaries stay open as the process goes.
            if (driver.Ending()) TerminateProcess(GetCurrentProcess(), 3);
            if (!goOn) {
                rc = 1;
                break;
            }
        }
    }
    CoUninitialize();
    return rc;
}
