#include "app/lirasapplication.h"

#include "platform/apperror.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorsink.h"
#include "platform/ui/qttranslation.h"
#include "platform/ui/windowfonts.h"

#include <new>

using namespace Qt::StringLiterals;

LirasApplication::LirasApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setProgramIdentity();
    setWindowIcon(programIcon());
    if (loadQtTranslation(m_qtTexts))
        installTranslator(&m_qtTexts);
    provideWindowFonts();
    errorsink::install([this](std::exception_ptr error) { showDefaultError(error); });
}

LirasApplication::~LirasApplication()
{
    errorsink::install({});
}

QString LirasApplication::title()
{
    return u"ЛИРАС-Д7"_s;
}

void LirasApplication::setProgramIdentity()
{
    // The name the system knows the program by, as its command and its desktop entry: on X11
    // the windows' class (WM_CLASS), which window managers and docks read as Latin-1 and match
    // against the entry's StartupWMClass. The Russian title is the windows' captions.
    setApplicationName(u"liras-d7"_s);
    setApplicationVersion(QStringLiteral(LIRAS_VERSION));
    // Ties the windows to the installed desktop entry, so the desktop shows its icon for them.
    setDesktopFileName(u"liras-d7"_s);
}

QIcon LirasApplication::programIcon()
{
    QIcon builtIn;
    for (const char16_t *size : {u"48x48", u"128x128", u"256x256"})
        builtIn.addFile(u":/icons/"_s + QString::fromUtf16(size) + u"/liras-d7.png"_s);
    return QIcon::fromTheme(u"liras-d7"_s, builtIn);
}

bool LirasApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showDefaultError(std::current_exception());
        return false;
    }
}

QString LirasApplication::errorBoxText(const QString &text)
{
    if (!text.isEmpty() && text.back() > u'.')
        return text + u'.';
    return text;
}

void LirasApplication::showDefaultError(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        text = e.userText();
    } catch (const std::bad_alloc &) {
        // Its own text names no cause a user would understand.
        text = u"Недостаточно памяти"_s;
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = u"Unknown error"_s;
    }
    if (m_dialogs)
        m_dialogs->error(activeWindow(), errorBoxText(text));
}
