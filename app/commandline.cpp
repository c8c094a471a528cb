/*
 * Decides, before any window exists, what the command line asks for. A QCoreApplication is enough
 * to read the arguments, set the program's identity and load Qt's Russian texts. A run with no
 * parse error and none of the options --help, --version, --pdf or --csv returns no exit code, only
 * its positional files, so that the window opens them. Every other run writes to the caller's
 * console and returns the code the process ends with: 0 for help and version, WrongUsage for bad
 * input, or the export's own result.
 */
#include "app/commandline.h"

#include "app/archiveexport.h"
#include "app/lirasapplication.h"
#include "platform/consoletext.h"
#include "platform/ui/qttranslation.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Writes the reason and a pointer to --help on standard error, and returns the WrongUsage code so
// that a caller can return it at once.
int wrongUsage(const QString &reason)
{
    writeConsoleText(ConsoleStream::Error, reason + u"\nСправка: liras-d7 --help\n"_s);
    return int(ExitCode::WrongUsage);
}

const QString kExamples = u"\nПримеры:\n"
                          u"  liras-d7 archive_basic.csv archive_individual.csv\n"
                          u"      открыть архивы в окне программы, каждый на своей вкладке\n"
                          u"  liras-d7 --pdf отчет.pdf archive_basic.csv\n"
                          u"      без окна записать отчет архива в файл PDF\n"
                          u"  liras-d7 --csv отчет.csv archive_individual.csv\n"
                          u"      без окна записать отчет архива в файл CSV\n"
                          u"  liras-d7 --csv - archive_basic.csv | less\n"
                          u"      отчет в стандартный вывод; «-» вместо архива — стандартный ввод\n"_s;

} // namespace

CommandLineRun runCommandLine(int &argc, char **argv)
{
    // A core application needs no display; it decodes the arguments as the system passed
    // them and lets Qt's own parts of the help and of the errors read in Russian.
    QCoreApplication application(argc, argv);
    LirasApplication::setProgramIdentity();
    QTranslator qtTexts;
    if (loadQtTranslation(qtTexts))
        QCoreApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Программа для передачи данных с прибора ЛИРАС-Д7."_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Показать эту справку и выйти."_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"Показать версию программы и выйти."_s);
    const QCommandLineOption pdf(u"pdf"_s, u"Без окна записать отчет архива в файл PDF <файл>."_s, u"файл"_s);
    const QCommandLineOption csv(u"csv"_s, u"Без окна записать отчет архива в файл CSV <файл>."_s, u"файл"_s);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(pdf);
    parser.addOption(csv);
    parser.addPositionalArgument(u"архивы"_s, u"Файлы архивов: открыть в окне, или один для --pdf и --csv."_s,
                                 u"[архив…]"_s);

    // parse() does not end the process on an error, so the failure is reported below, after the
    // console has been attached.
    const bool parsed = parser.parse(QCoreApplication::arguments());
    const QStringList files = parser.positionalArguments();
    // A parse failure also passes here, with parsed false, so that it reaches the console and the
    // error report.
    if (parsed && !parser.isSet(help) && !parser.isSet(version) && !parser.isSet(pdf) && !parser.isSet(csv))
        return {std::nullopt, files};
    // Only a command line that ends without a window speaks to the console it came from.
    useCallersConsole();
    if (!parsed)
        return {wrongUsage(parser.errorText()), {}};
    // Help is tested first, so help together with --version or an export shows only the help.
    if (parser.isSet(help)) {
        writeConsoleText(ConsoleStream::Output, parser.helpText() + kExamples + exitCodesText());
        return {0, {}};
    }
    if (parser.isSet(version)) {
        writeConsoleText(ConsoleStream::Output, LirasApplication::title() + u' '
                                                    + QCoreApplication::applicationVersion() + u'\n');
        return {0, {}};
    }
    if (parser.isSet(pdf) && parser.isSet(csv))
        return {wrongUsage(u"Укажите либо --pdf, либо --csv."_s), {}};
    // Reached only with --pdf or --csv set, because the early return took every other run; when
    // both were given the check above has already refused them.
    const QCommandLineOption &chosen = parser.isSet(pdf) ? pdf : csv;
    // A repeated option, as in "--pdf a.pdf --pdf b.pdf", gives two values and is refused.
    if (parser.values(chosen).size() > 1)
        return {wrongUsage(u"Укажите один файл отчета."_s), {}};
    // Both no archive and two archives, as in "--csv - a.csv b.csv", are refused.
    if (files.size() != 1)
        return {wrongUsage(u"Укажите один файл архива."_s), {}};
    const ExportFormat format = parser.isSet(pdf) ? ExportFormat::Pdf : ExportFormat::Csv;
    return {int(exportArchive(format, parser.value(chosen), files.front())), {}};
}
