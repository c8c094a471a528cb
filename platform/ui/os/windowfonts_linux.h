#pragma once

#include <QString>

// provideWindowFonts() with the folder that may hold Tahoma's faces ("tahoma.ttf" and
// "tahomabd.ttf"). Without them, or with neither readable, "Tahoma" stands for Liberation Sans,
// whose widths are within a few per cent of Tahoma's.
void provideWindowFontsFrom(const QString &tahomaFolder);
