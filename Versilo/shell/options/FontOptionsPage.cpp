// The "Skrift" page of the options sheet and its font sample.
#include "FontOptionsPage.h"
#include "MessageText.h"
#include "OptionsResource.h"
#include "RyMessageMap.h"
#include "ViewSettings.h"

namespace {

constexpr UINT kIdsSampleText = 104;  // "AaBbÆæØøÅå"
constexpr UINT kIdsFontSizeField = 505;  // "Skriftstørrelse"
constexpr int kMinPoints = 10, kMaxPoints = 30;

// The face list: every TrueType family with the ANSI character set, but not the vertical
// forms of East Asian families ("@" before the name), which set text sideways.
int CALLBACK AddFace(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD fontType, LPARAM combo) {
    if (!(fontType & TRUETYPE_FONTTYPE) || logFont->lfCharSet != ANSI_CHARSET || logFont->lfFaceName[0] == '@')
        return 1;
    const LRESULT added = ry::Send(reinterpret_cast<HWND>(combo), CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(logFont->lfFaceName));
    return added >= 0 ? 1 : 0;  // the list is full: stop
}

}  // namespace

void VoFontSample::SetSize(double points) {
    // Compares exactly, so the sample repaints only when the size really changes.
    if (points == points_) return;
    points_ = points;
    Invalidate(true);
}

void VoFontSample::SetFace(const char* face) {
    // A null face is ignored, and a face that differs only in case counts as the same. A longer
    // face is cut to kFaceCapacity - 1 characters.
    if (!face || lstrcmpiA(face, face_) == 0) return;
    lstrcpynA(face_, face, kFaceCapacity);
    Invalidate(true);
}

bool VoFontSample::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_PAINT) return false;
    // The default painting runs first and validates the control. The sample is then drawn over it
    // through a separate window DC.
    result = DefaultProc(hwnd, message, wParam, lParam);
    PaintSample();
    return true;
}

void VoFontSample::PaintSample() {
    LOGFONTA logFont;
    MakeLogFont(&logFont, face_, points_);
    FontHandle font(::CreateFontIndirectA(&logFont));
    WindowDc dc(hwnd_);
    // If the font can't be made or no DC is got, the control keeps only what the default painting
    // drew.
    if (!font || !dc.Get()) return;
    SavedDcState saved(dc.Get());
    ::SetMapMode(dc.Get(), MM_TEXT);
    ::SelectObject(dc.Get(), font.Get());
    ::SetBkMode(dc.Get(), TRANSPARENT);
    char text[kTextCapacity];
    LoadResString(text, kIdsSampleText);
    // The sample is cut to 31 characters, whatever the resource holds.
    text[31] = '\0';
    RECT client = {}, measured = {};
    ::GetClientRect(hwnd_, &client);
    ::DrawTextA(dc.Get(), text, -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    RECT place = client;
    // Centres the line vertically. A 40-pixel client and a 16-pixel line move the top down by 12;
    // a line taller than the client gives a negative shift and rises above the top.
    place.top += ((client.bottom - client.top) - (measured.bottom - measured.top)) / 2;
    const int spare = (client.right - client.left) - (measured.right - measured.left);
    // Centres horizontally only when the text is narrower. A 200-pixel client and 120 measured
    // give a left inset of 40; wider text starts at the left edge and, with DT_NOCLIP, runs past
    // the right.
    if (spare > 0) place.left += spare / 2;
    ::DrawTextA(dc.Get(), text, -1, &place, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

VoFontOptionsDlg::VoFontOptionsDlg()
    : VoOptionsPage(IDD_FONT_OPTIONS, IDS_FONT_OPTIONS), bibleLinks_(&bibRefColor), lexiconLinks_(&lexRefColor) {}

bool VoFontOptionsDlg::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT& result) {
    using Self = VoFontOptionsDlg;
    static const RyMessageEntry<Self> map[] = {
        {WM_INITDIALOG, RyOnInitDialog<&Self::OnInitDialog>},
        {WM_DESTROY, RyOnVoid<&Self::OnDestroy>},
        RyCommandCode<Self>(IDC_FONT_FACE, CBN_SELENDOK, RyOnCommand<&Self::OnFaceChosen>),
        RyCommandCode<Self>(IDC_FONT_SIZE, EN_CHANGE, RyOnCommand<&Self::OnSizeChanged>),
    };
    return RyDispatchMessage(*this, map, hwnd, message, wParam, lParam, result);
}

bool VoFontOptionsDlg::OnInitDialog(HWND, LPARAM) {
    StartPage();
    // filling_ stays set through the whole fill, so OnSizeChanged ignores the EN_CHANGE raised
    // when the size field gets its text.
    filling_ = true;
    sample_.Attach(Item(IDC_FONT_SAMPLE));
    sample_.SetSize(points);
    sample_.SetFace(face);
    bibleLinks_.SubclassWindow(Item(IDC_BIBLE_LINK_COLOR));
    lexiconLinks_.SubclassWindow(Item(IDC_LEXICON_LINK_COLOR));
    FillFaces();
    char number[16];
    // The text shows the size truncated, 10.5 as "10", which is the value SizeOf recognises to
    // keep the half point.
    wsprintfA(number, "%i", static_cast<int>(points));
    SetNumberField(IDC_FONT_SIZE, IDC_FONT_SIZE_SPIN, kMinPoints, kMaxPoints, static_cast<int>(points + 0.5), number);
    // With -1 the whole list is searched for an entry beginning with face, case ignored. A face
    // that isn't listed leaves no selection.
    ry::Send(Item(IDC_FONT_FACE), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face));
    filling_ = false;
    return true;
}

void VoFontOptionsDlg::OnDestroy() {
    sample_.Detach();
}

void VoFontOptionsDlg::FillFaces() {
    WindowDc screen(::GetDesktopWindow());
    if (!screen.Get()) return;
    ::EnumFontFamiliesA(screen.Get(), nullptr, &AddFace, reinterpret_cast<LPARAM>(Item(IDC_FONT_FACE)));
}

void VoFontOptionsDlg::OnFaceChosen(UINT, UINT, HWND combo) {
    const LRESULT index = ry::Send(combo, CB_GETCURSEL, 0, 0);
    const LRESULT length = ry::Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // With no selection CB_GETCURSEL gives -1 and the call returns here. Lengths of 256 or more
    // are refused so CB_GETLBTEXT can't write past chosen.
    if (index < 0 || length < 0 || length >= 256) return;
    char chosen[256] = {};
    ry::Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(chosen));
    lstrcpynA(face, chosen, sizeof(face));
    sample_.SetFace(face);
}

double VoFontOptionsDlg::SizeOf(UINT typed) const {
    // Keeps a fractional size while the field shows its truncated value: points 10.5 with 10 typed
    // stays 10.5, and 11 typed gives 11.0.
    return typed == static_cast<UINT>(points) ? points : static_cast<double>(typed);
}

void VoFontOptionsDlg::OnSizeChanged(UINT, UINT, HWND edit) {
    if (filling_) return;
    UINT typed = 0;
    // Text that isn't a number or lies outside 10..30 leaves the size and sample as they are, with
    // no message.
    if (!GetFieldUnsigned(edit, 0, &typed) || typed < kMinPoints || typed > kMaxPoints) return;
    points = SizeOf(typed);
    sample_.SetSize(points);
}

bool VoFontOptionsDlg::Apply() {
    UINT typed = 0;
    // A bad field is reported under string 505 and false keeps the sheet open. Only a valid size
    // reaches points.
    if (!GetFieldUnsignedInRange(Item(IDC_FONT_SIZE), kIdsFontSizeField, kMinPoints, kMaxPoints, &typed)) return false;
    points = SizeOf(typed);
    sample_.SetSize(points);
    return true;
}
