// Process entry and exit, the main window, and two helpers other modules call.
#pragma once

#include <platform/platform.h>

constexpr const char* instanceGuardName = "20030410_Orvendel_produce";
constexpr const char* windowTitle = "KelmoraTyping";
constexpr int windowWidth = 640; // outer size: frame, caption and menu bar included
constexpr int windowHeight = 480;

// programMain, the backends' entry, is declared in the platform contract.
// The main window's procedure (src/app/window.cpp), given to the platform in the main
// window's class: the screen machine and the routing of every event.
int32_t mainWindowProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The steps of programMain before the message loop: true with the window made and
// shown, false with *exitCode set: 0 for a second copy, 1 when no class or no window
// could be made (the backend has told why).
bool startProgram(int showCommand, int* exitCode);
uint16_t registerMainClass(Instance instance);
int createMainWindow(Instance instance, int showCommand);
// Window set-up: centre on the whole primary screen. Returns 0.
int centreWindow(Window window);
// The program's file name without its folder; 0 (nothing written) when it does not fit.
int programFileName(char* buffer, int capacity);
