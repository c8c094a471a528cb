#pragma once

// Makes the faces the windows are laid out in resolve to faces of their widths: "Tahoma"
// (main window, tables, chart, guide, about window) and "Segoe UI" (the guide's instructions).
// Windows has both: there the system's own are used and nothing is done. Elsewhere a face made
// to Tahoma's metrics is loaded for this program alone where the system has none named
// "Tahoma", and faces of similar widths stand in for the rest. Call once a QGuiApplication
// exists, before the first window is made.
void provideWindowFonts();
