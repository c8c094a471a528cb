#include "platform/ui/windowfonts.h"

// Tahoma, Segoe UI and Arial come with Windows.
void provideWindowFonts() {}
