// A small Windows program that the Wine tests drive the saver with:
//   win_probe host WIDTH HEIGHT STOPFILE   a top-level window to hold a preview; prints its
//                                          handle, then, when STOPFILE appears, the class and size
//                                          of its child windows, and destroys itself
//   win_probe dialog                       prints the title of the dialog box on the screen and
//                                          the state of the settings dialog's controls
//   win_probe texts                        prints the title and control texts of the dialog box
//                                          on the screen (a message box)
//   win_probe press ID                     clicks the button ID of the dialog box on the screen
//   win_probe layout                       prints the dialog box's place and size on the screen
//                                          ("dialog X Y W H") and a line "clipped TEXT" for each
//                                          control outside the dialog or too narrow for its text
// Dialog boxes are found by their window class, so that no argument needs
// characters that the command line's code page may not hold. Output is UTF-8.
// Every command waits up to 20 seconds for its window and exits with 1 when
// it does not come.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void printUtf8(const wchar_t* text) {
    char bytes[1024];
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    if (n > 0) fputs(bytes, stdout);
}

void toWide(const char* utf8, wchar_t* wide, int capacity) {
    if (!MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, capacity)) wide[0] = 0;
}

HWND waitForDialog() {
    for (int i = 0; i < 200; ++i) {
        if (HWND w = FindWindowW(L"#32770", nullptr)) {
            Sleep(300);  // let the dialog finish its initialisation
            return w;
        }
        Sleep(100);
    }
    return nullptr;
}

void printTitle(HWND window) {
    wchar_t title[256];
    GetWindowTextW(window, title, 256);
    printf("title ");
    printUtf8(title);
    printf("\n");
}

const wchar_t* gStopFile = nullptr;

BOOL CALLBACK printChild(HWND child, LPARAM) {
    wchar_t cls[64];
    GetClassNameW(child, cls, 64);
    RECT r;
    GetWindowRect(child, &r);
    printf("child ");
    printUtf8(cls);
    printf(" %ldx%ld\n", r.right - r.left, r.bottom - r.top);
    return TRUE;
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && GetFileAttributesW(gStopFile) != INVALID_FILE_ATTRIBUTES) {
        KillTimer(window, 1);
        EnumChildWindows(window, printChild, 0);
        fflush(stdout);
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int host(int width, int height, const char* stopFile) {
    wchar_t stop[MAX_PATH];
    toWide(stopFile, stop, MAX_PATH);
    gStopFile = stop;
    WNDCLASSW wc{};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = L"preview host";
    if (!RegisterClassW(&wc)) return 1;
    HWND window = CreateWindowExW(0, L"preview host", L"preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20,
                                  20, width, height, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    printf("%llu\n", (unsigned long long)(uintptr_t)window);
    fflush(stdout);
    SetTimer(window, 1, 100, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

int dialog() {
    HWND w = waitForDialog();
    if (!w) return 1;
    printTitle(w);
    HWND combo = GetDlgItem(w, 1000);
    LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    printf("combo %ld of %ld", (long)selected, (long)count);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t item[128];
        if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 128 && SendMessageW(combo, CB_GETLBTEXT, i, (LPARAM)item) >= 0) {
            printf(" ");
            printUtf8(item);
        }
    }
    printf("\ncharacters %ld\nmusic %ld\n", (long)IsDlgButtonChecked(w, 1005), (long)IsDlgButtonChecked(w, 1007));
    return 0;
}

BOOL CALLBACK printText(HWND child, LPARAM) {
    wchar_t text[512];
    if (GetWindowTextW(child, text, 512) > 0) {
        printUtf8(text);
        printf("\n");
    }
    return TRUE;
}

int texts() {
    HWND w = waitForDialog();
    if (!w) return 1;
    printTitle(w);
    EnumChildWindows(w, printText, 0);
    return 0;
}

int press(int id) {
    HWND w = waitForDialog();
    if (!w) return 1;
    SendMessageW(GetDlgItem(w, id), BM_CLICK, 0, 0);
    return 0;
}

BOOL CALLBACK printClipped(HWND child, LPARAM dialogParam) {
    HWND dialog = (HWND)dialogParam;
    RECT area, own;
    GetClientRect(dialog, &area);
    MapWindowPoints(dialog, nullptr, (POINT*)&area, 2);
    GetWindowRect(child, &own);
    wchar_t text[256];
    int length = GetWindowTextW(child, text, 256);
    bool clipped = own.left < area.left || own.top < area.top || own.right > area.right || own.bottom > area.bottom;
    wchar_t cls[32];
    GetClassNameW(child, cls, 32);
    if (length > 0 && (!lstrcmpiW(cls, L"Button") || !lstrcmpiW(cls, L"Static"))) {
        // The text's width on one line in the control's font, beside a check
        // box's mark where there is one.
        RECT client;
        GetClientRect(child, &client);
        LONG style = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
        bool mark = !lstrcmpiW(cls, L"Button") && style != BS_PUSHBUTTON && style != BS_DEFPUSHBUTTON &&
                    style != BS_GROUPBOX;
        int room = client.right - (mark ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
        RECT need{0, 0, room, 0};
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageW(child, WM_GETFONT, 0, 0));
        DrawTextW(dc, text, length, &need, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        if (need.right > room) clipped = true;
    }
    if (clipped) {
        printf("clipped ");
        printUtf8(length > 0 ? text : cls);
        printf(" at %ld,%ld %ldx%ld\n", (long)own.left, (long)own.top, (long)(own.right - own.left),
               (long)(own.bottom - own.top));
    }
    return TRUE;
}

int layout() {
    HWND w = waitForDialog();
    if (!w) return 1;
    RECT r;
    GetWindowRect(w, &r);
    printf("dialog %ld %ld %ld %ld\n", (long)r.left, (long)r.top, (long)(r.right - r.left), (long)(r.bottom - r.top));
    printf("owner %llu\n", (unsigned long long)(uintptr_t)GetWindow(w, GW_OWNER));
    EnumChildWindows(w, printClipped, (LPARAM)w);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Positions and sizes in the screen's own pixels, whatever the scaling.
    SetProcessDPIAware();
    int code = 2;
    if (argc == 5 && !strcmp(argv[1], "host")) code = host(atoi(argv[2]), atoi(argv[3]), argv[4]);
    else if (argc == 2 && !strcmp(argv[1], "dialog")) code = dialog();
    else if (argc == 2 && !strcmp(argv[1], "texts")) code = texts();
    else if (argc == 3 && !strcmp(argv[1], "press")) code = press(atoi(argv[2]));
    else if (argc == 2 && !strcmp(argv[1], "layout")) code = layout();
    fflush(stdout);
    return code;
}
