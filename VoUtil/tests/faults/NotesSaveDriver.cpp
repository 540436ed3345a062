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
//   text ID            the entry's text: its length and first 40 characters
//   release            the notes file let go
//   signal NAME        makes the file NAME (in the command file's folder)
//   wait NAME          waits (at most 60 s) until the file NAME exists there
//   exists NAME        whether the file NAME exists there
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "ComPtr.h"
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
            lex_.Reset();
            *result = Hex(OpenVoLexFile(rest.c_str(), lex_.Put()));
        } else if (command == "add") {
            int id = 0;
            const HRESULT hr = lex_ ? lex_->AddEntry(rest.c_str(), &id) : E_UNEXPECTED;
            *result = FAILED(hr) ? Hex(hr) : std::to_string(id);
        } else if (command == "set" || command == "fill") {
            std::istringstream args(rest);
            int id = 0;
            std::string text;
            args >> id;
            std::getline(args >> std::ws, text);
            if (command == "fill") text = std::string(static_cast<size_t>(atoi(text.c_str())), 'x');
            *result = Hex(lex_ ? lex_->SetEntryText(id, text.c_str()) : E_UNEXPECTED);
        } else if (command == "save") {
            *result = Hex(Save());
        } else if (command == "text") {
            *result = Text(atoi(rest.c_str()));
        } else if (command == "release") {
            lex_.Reset();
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
        lex_.Reset();
        ComPtr<IBibleStat> stat;
        ComPtr<IBibleLangStat> langStat;
        HRESULT hr = BuildProtestantStat(stat.Put());
        if (SUCCEEDED(hr)) hr = BuildNorwegianLangStat(stat.Get(), langStat.Put());
        if (SUCCEEDED(hr)) hr = CreateOldVoLexFile(path.c_str(), langStat.Get(), name.c_str(), lex_.Put());
        return hr;
    }
    HRESULT Save() {
        if (!lex_) return E_UNEXPECTED;
        ComPtr<IPersistFile> file;
        HRESULT hr = lex_.As(IID_IPersistFile, &file);
        if (SUCCEEDED(hr)) hr = file->Save(nullptr, TRUE);
        if (SUCCEEDED(hr)) hr = file->SaveCompleted(nullptr);
        return hr;
    }
    std::string Text(int id) {
        int length = 0;
        HRESULT hr = lex_ ? lex_->GetEntryTextLength(id, &length) : E_UNEXPECTED;
        if (FAILED(hr)) return Hex(hr);
        std::string text(static_cast<size_t>(length), '\0');
        hr = lex_->GetEntryText(id, &text[0], length);
        if (FAILED(hr)) return Hex(hr);
        text.resize(static_cast<size_t>(length > 0 ? length - 1 : 0));
        return std::to_string(text.size()) + " " + text.substr(0, 40);
    }
    bool Exists(const std::string& name) const {
        return GetFileAttributesA((folder_ + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::string folder_;
    ComPtr<IVoLexicon> lex_;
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
