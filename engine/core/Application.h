#pragma once
// What the game may ask of the program hosting it: to end the run, and to
// go to or leave full screen. Game code asks; the host (the desktop loop)
// takes the request between frames and reports what it did, so a game that
// runs headless or on a phone asks the same way and nothing happens.
namespace engine::Application {

// Ends the run after the current frame (the host quits as if the window
// had been closed; every save is already on disk).
void Quit();
bool QuitRequested();

// Whether the host can show the game full screen (a window), as it reports.
bool CanFullScreen();
// The full-screen state the host last reported.
bool FullScreen();
// Asks for full screen on or off; the host applies it between frames.
void SetFullScreen(bool on);

// --- host side -------------------------------------------------------------
void ReportFullScreenSupport(bool supported);
void ReportFullScreen(bool on);
// Takes a pending full-screen request: true and the wish when there is one.
bool TakeFullScreenRequest(bool& on);

// No requests, no full-screen support (tests and a new host).
void Reset();

}  // namespace engine::Application
