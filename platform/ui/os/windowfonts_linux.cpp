#include "platform/ui/os/windowfonts_linux.h"

#include "platform/ui/windowfonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

namespace {

// Where Debian's fonts-wine keeps its Tahoma, drawn to Tahoma's metrics with the Cyrillic
// letters. Fontconfig is not told of that folder: it holds faces under other Windows names
// (System, Courier, Symbol …) that should not change for every program on the machine.
const QString kWineFonts = u"/usr/share/wine/fonts"_s;

const QString kStandIn = u"Liberation Sans"_s;

} // namespace

void provideWindowFontsFrom(const QString &tahomaFolder)
{
    if (!QFontDatabase::hasFamily(u"Tahoma"_s)) {
        bool loaded = false;
        for (const QString &file : {u"tahoma.ttf"_s, u"tahomabd.ttf"_s})
            loaded = QFontDatabase::addApplicationFont(QDir(tahomaFolder).filePath(file)) >= 0 || loaded;
        // Else fontconfig's choice for an unknown name, DejaVu Sans, about 15 % wider, would cut
        // the tables' dates short.
        if (!loaded)
            QFont::insertSubstitution(u"Tahoma"_s, kStandIn);
    }
    // Debian packages no face made to Segoe UI's metrics; of the faces at hand, Liberation Sans
    // keeps every line of the guide's instructions whole in its box, where DejaVu Sans wraps some.
    if (!QFontDatabase::hasFamily(u"Segoe UI"_s))
        QFont::insertSubstitution(u"Segoe UI"_s, kStandIn);
}

void provideWindowFonts()
{
    provideWindowFontsFrom(kWineFonts);
}
