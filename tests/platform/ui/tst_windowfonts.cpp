// The windows are laid out in Tahoma 8 pt (11 px): "Tahoma" must draw at Tahoma's widths, with
// the face made to its metrics where that is installed and a face of near widths where not.
#include "platform/ui/os/windowfonts_linux.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Tahoma's advance widths, in 1/2048 of the em, of the characters below.
const QHash<QChar, int> kTahomaAdvances = {
    {u'0', 1118}, {u'1', 1118}, {u'2', 1118}, {u'3', 1118}, {u'5', 1118}, {u'9', 1118},
    {u'.', 621},  {u':', 725},  {u' ', 639},  {u'-', 743},  {u'И', 1372}, {u'В', 1206},
    {u'а', 1075}, {u'в', 1074}, {u'д', 1143}, {u'з', 937},  {u'и', 1154}, {u'н', 1153},
    {u'о', 1112}, {u'п', 1154}, {u'р', 1132}, {u'с', 945},  {u'т', 956},  {u'у', 1020},
    {u'ч', 1112}, {u'ь', 1025},
};

double tahomaWidthPx(const QString &text, int pixelSize)
{
    int units = 0;
    for (const QChar c : text)
        units += kTahomaAdvances.value(c);
    return units * pixelSize / 2048.0;
}

void forgetProvidedFonts()
{
    QFontDatabase::removeAllApplicationFonts();
    QFont::removeSubstitutions(u"Tahoma"_s);
    QFont::removeSubstitutions(u"Segoe UI"_s);
}

} // namespace

class TestWindowFonts : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { forgetProvidedFonts(); }
    void tahomaHasTahomasWidths_data();
    void tahomaHasTahomasWidths();
};

void TestWindowFonts::tahomaHasTahomasWidths_data()
{
    QTest::addColumn<bool>("wineFolder"); // else a folder without Tahoma's files
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("tolerance"); // of the width, as a fraction
    QTest::newRow("fonts-wine's Tahoma") << true << u"Tahoma"_s << 0.01;
    QTest::newRow("no Tahoma to load") << false << u"Liberation Sans"_s << 0.03;
}

void TestWindowFonts::tahomaHasTahomasWidths()
{
    QFETCH(bool, wineFolder);
    QFETCH(QString, family);
    QFETCH(double, tolerance);

    forgetProvidedFonts();
    if (QFontDatabase::hasFamily(u"Tahoma"_s))
        QSKIP("This system has a Tahoma of its own: nothing to provide.");
    QTemporaryDir empty;
    provideWindowFontsFrom(wineFolder ? u"/usr/share/wine/fonts"_s : empty.path());

    QFont tahoma(u"Tahoma"_s);
    tahoma.setPixelSize(11);
    QCOMPARE(QFontInfo(tahoma).family(), family);
    const QFontMetricsF metrics(tahoma);
    // A date and a time of the tables, and two of their headers.
    for (const QString &text : {u"15.03.2019"_s, u"09:05:51"_s, u"Инд. зав-сть"_s, u"Вид прозвуч."_s}) {
        const double expected = tahomaWidthPx(text, 11);
        const double actual = metrics.horizontalAdvance(text);
        QVERIFY2(qAbs(actual - expected) <= expected * tolerance,
                 qPrintable(u"%1: %2 px, Tahoma's %3 px"_s.arg(text).arg(actual).arg(expected)));
    }
}

QTEST_MAIN(TestWindowFonts)
#include "tst_windowfonts.moc"
