// A reader's notes through VoUtil.dll's exports, one command a line from a command file,
// for a test script that makes a save fail for real between two commands (a file made
// unwritable, a folder that takes no new file, a full disk) and mends it again. Each
// command prints one line, "COMMAND -> RESULT", to standard output.
//
//   create PATH NAME   a new notes file over the Norwegian 66-book numbering, kept open
//   open PATH          the notes file opened through OpenVoLexFile, kept open
//   add TITLE          a new entry; prints its id
//   set ID TEXT        the entry's text (the rest of the line)
//   fill ID N          the entry's text: N times "x"
//   save               IPersistFile::Save, and SaveCompleted after a successful one
//   save-loop N        N saves, each of entry 1 with a text of 2,000,000 times "x" or "y"
//                      by turns
//   save-only          IPersistFile::Save alone
//   completed          IPersistFile::SaveCompleted
//   kept               where the last failed save kept the notes on disk (its error
//                      information), relative to the command file's folder
//   use N              works on writer N (1 to 4; 1 at start) from now on, each with a
//                      commentary of its own
//   hold PATH          another handle holds the file open (read, shared for reading)
//   let-go             that handle lets go
//   hide PATH          the file made hidden and a system file
//   attributes PATH    the file's hidden, system and archive attributes ("HSA", "-" for
//                      each that is not set)
//   text ID            the entry's text: its length and first 40 characters
//   release            the notes file let go
//   signal NAME        makes the file NAME (in the command file's folder)
//   wait NAME          waits (at most 60 s) until the file NAME exists there
//   exists NAME        whether the file NAME exists there (".PID." in NAME stands for this
//                      process's id)
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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
            *result = Hex(OpenVoLexFile(rest.c_str(), Lex().Put()));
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
            if (command == "fill") text = std::string(static_cast<size_t>(atoi(text.c_str())), 'x');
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
            *result = kept_.empty() ? "none" : Relative(kept_);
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
        } else {
            *result = "unknown command";
            return false;
        }
        return true;
    }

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
        kept_.clear();
        ComPtr<IErrorInfo> info;
        if (FAILED(hr) && GetErrorInfo(0, info.Put()) == S_OK) {
            BSTR description = nullptr;
            if (SUCCEEDED(info->GetDescription(&description)) && description) {
                char path[MAX_PATH * 2] = "";
                WideCharToMultiByte(CP_ACP, 0, description, -1, path, sizeof path, nullptr, nullptr);
                kept_ = path;
            }
            SysFreeString(description);
        }
        return hr;
    }
    HRESULT Completed() {
        ComPtr<IPersistFile> file;
        HRESULT hr = Lex() ? Lex().As(IID_IPersistFile, &file) : E_UNEXPECTED;
        return SUCCEEDED(hr) ? file->SaveCompleted(nullptr) : hr;
    }
    // A path below the command file's folder without that folder; a path elsewhere (the
    // temporary folder) as "TEMP/" and its file name.
    std::string Relative(const std::string& path) const {
        if (!folder_.empty() && _strnicmp(path.c_str(), folder_.c_str(), folder_.size()) == 0)
            return WithoutPid(path.substr(folder_.size()));
        char temp[MAX_PATH] = "";
        const DWORD n = GetTempPathA(MAX_PATH, temp);
        if (n && _strnicmp(path.c_str(), temp, n) == 0) return "TEMP/" + WithoutPid(path.substr(n));
        return path;
    }
    // A name with this process's id in it, written with "PID" for the id, and back.
    static std::string WithoutPid(std::string name) {
        const std::string pid = "." + std::to_string(GetCurrentProcessId()) + ".";
        const size_t at = name.find(pid);
        if (at != std::string::npos) name.replace(at, pid.size(), ".PID.");
        return name;
    }
    static std::string WithPid(std::string name) {
        const size_t at = name.find(".PID.");
        if (at != std::string::npos) name.replace(at, 5, "." + std::to_string(GetCurrentProcessId()) + ".");
        return name;
    }
    ComPtr<IVoLexicon>& Lex() { return writers_[current_]; }
    std::string Text(int id) {
        int length = 0;
        HRESULT hr = Lex() ? Lex()->GetEntryTextLength(id, &length) : E_UNEXPECTED;
        if (FAILED(hr)) return Hex(hr);
        std::string text(static_cast<size_t>(length), '\0');
        hr = Lex()->GetEntryText(id, &text[0], length);
        if (FAILED(hr)) return Hex(hr);
        text.resize(static_cast<size_t>(length > 0 ? length - 1 : 0));
        return std::to_string(text.size()) + " " + text.substr(0, 40);
    }
    bool Exists(const std::string& name) const {
        return GetFileAttributesA((folder_ + WithPid(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    static constexpr int kWriters = 4;
    std::string folder_;
    ComPtr<IVoLexicon> writers_[kWriters];
    int current_ = 0;
    FileHandle held_;
    std::string kept_;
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
            if (!goOn) {
                rc = 1;
                break;
            }
        }
    }
    CoUninitialize();
    return rc;
}
