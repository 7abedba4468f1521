// The Win32 backend's test seam: what a test of the backend (run under Wine) may read
// and set. The program itself never calls these.
#pragma once

#include <platform/platform.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

// The main window, null before createWindow and after destroyWindow.
HWND win32MainWindow();
// Sets the module whose resources loadPicture and the class's icon use (a test
// program that is not started through WinMain).
void win32SetInstance(HINSTANCE instance);
// Client pixels of the main window as shown, row by row, each 0x00RRGGBB; false
// without a window. out holds width * height values.
bool win32ReadPixels(int x, int y, int width, int height, uint32_t* out);
// Where readProfileString and writeProfileString put fileName.
std::wstring win32RecordsPath(const char* fileName);
// Whether the system enumerates a font family of that name (a substitute counts).
bool win32FaceInstalled(const std::wstring& face);
// The face createFont uses for the face asked for, given what is installed: the
// game's Gothic and Mincho spellings become the first of their kind installed.
std::wstring win32FaceFor(const std::wstring& asked, bool (*installed)(const std::wstring&));
