// ShowKeptCopiesNotices: one information box for each notice the opens left.
#include "KeptCopiesNotice.h"
#include "LexiconList.h"
#include "MessageText.h"

void ShowKeptCopiesNotices(HWND owner, VoLexiconList& list) {
    for (const std::string& notice : list.TakeKeptCopiesNotices())
        VoMessageBox(owner, notice.c_str(), MB_OK | MB_ICONINFORMATION);
}
