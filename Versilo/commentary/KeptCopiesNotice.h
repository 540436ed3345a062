// Telling the reader where the notes are that an opened notes file does not hold: the
// copies that earlier saves kept on disk when they could not write the file, and the journal
// of a save whose write in place did not finish.
#pragma once
#include <windows.h>

class VoLexiconList;

// Shows each notice the list's opens left (VoLexiconList::TakeKeptCopiesNotices) in a box
// of its own under the program title, owned by owner; each is shown once.
void ShowKeptCopiesNotices(HWND owner, VoLexiconList& list);
