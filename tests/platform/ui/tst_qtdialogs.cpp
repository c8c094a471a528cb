/*
 * Tests the Qt-backed dialogs with Qt's Russian translation installed. It covers how
 * pipe-separated filter strings become Qt name filters, the message boxes QtDialogs::createBox
 * builds, and how QtFileDialog sets up a QFileDialog in prepare and runs it in execute. Tests that
 * need a shown dialog give QtFileDialog a function that receives the QFileDialog and returns its
 * result, so no user input is needed. The firstUseFolder test changes HOME and XDG_CONFIG_HOME
 * only around prepare, which is when the starting folder is chosen.
 */
#include "platform/ui/filefilter.h"
#include "platform/ui/qtdialogs.h"
#include "platform/ui/qttranslation.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Everything here runs with Qt's own texts in Russian, as in the program.
    void initTestCase();
    void qtNameFilters_data();
    void qtNameFilters();
    void boxes_data();
    void boxes();
    void dialogSettings_data();
    void dialogSettings();
    void acceptedNameIsAbsoluteAndOfferedNextTime();
    void cancelKeepsTheLastName();
    void currentFolderIsKept();
    void firstUseFolder_data();
    void firstUseFolder();
    void dialogsSpeakRussian_data();
    void dialogsSpeakRussian();
    void missingFileIsWarnedInRussian();

private:
    QTranslator m_qtTexts;
};

void TestQtDialogs::initTestCase()
{
    // This runs once before any test, so every dialog built later picks up the Russian texts
    // compared below. The translator is a member so that it outlives all the tests.
    QVERIFY(loadQtTranslation(m_qtTexts));
    QVERIFY(QCoreApplication::installTranslator(&m_qtTexts));
}

void TestQtDialogs::qtNameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    // Filter strings alternate display text and pattern, separated by '|'. When the display text
    // already ends with its own pattern in parentheses it is kept as it is; otherwise the patterns
    // are appended in parentheses.
    QTest::newRow("display carries its pattern")
        << u"Excel files (*.csv)|*.csv"_s << QStringList{u"Excel files (*.csv)"_s};
    QTest::newRow("pdf") << u"PDF files (*.pdf)|*.pdf"_s << QStringList{u"PDF files (*.pdf)"_s};
    QTest::newRow("plain display") << u"Text|*.txt"_s << QStringList{u"Text (*.txt)"_s};
    // Semicolons between patterns become spaces: "*.csv;*.txt" gives "(*.csv *.txt)".
    QTest::newRow("several patterns") << u"Archives|*.csv;*.txt"_s
                                      << QStringList{u"Archives (*.csv *.txt)"_s};
    QTest::newRow("several entries")
        << u"Excel files (*.csv)|*.csv|All files|*.*"_s
        << QStringList{u"Excel files (*.csv)"_s, u"All files (*.*)"_s};
    // Only an exact match counts as carrying the pattern. "(*.txt)" is not "*.csv", so "(*.csv)"
    // is still appended.
    QTest::newRow("display with other pattern")
        << u"Data (*.txt)|*.csv"_s << QStringList{u"Data (*.txt) (*.csv)"_s};
    // A display text with no pattern after it gets "(*)", and an empty filter gives no entries at
    // all.
    QTest::newRow("no pattern") << u"Anything"_s << QStringList{u"Anything (*)"_s};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestQtDialogs::qtNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(::qtNameFilters(filter), expected);
}

void TestQtDialogs::boxes_data()
{
    QTest::addColumn<QtDialogs::BoxKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    // The words on the buttons, in the order of the buttons; none: whatever Qt calls them.
    QTest::addColumn<QStringList>("buttonTexts");

    // NoButton in the default column skips the default-button check, and the empty text list
    // leaves the button wording to Qt.
    QTest::newRow("message") << QtDialogs::BoxKind::Message << u"ЛИРАС-Д7"_s
                             << QMessageBox::NoIcon
                             << QMessageBox::StandardButtons(QMessageBox::Ok)
                             << QMessageBox::NoButton << QStringList{};
    // Confirm expects the English "&Yes" and "&No" in this order even with Russian Qt texts
    // loaded, with Yes as the default and its own caption.
    QTest::newRow("confirm") << QtDialogs::BoxKind::Confirm << u"Confirm"_s
                             << QMessageBox::Question
                             << QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No)
                             << QMessageBox::Yes << QStringList{u"&Yes"_s, u"&No"_s};
    QTest::newRow("error") << QtDialogs::BoxKind::Error << u"ЛИРАС-Д7"_s
                           << QMessageBox::Critical
                           << QMessageBox::StandardButtons(QMessageBox::Ok)
                           << QMessageBox::NoButton << QStringList{};
}

void TestQtDialogs::boxes()
{
    QFETCH(QtDialogs::BoxKind, kind);
    QFETCH(QString, caption);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    QFETCH(QStringList, buttonTexts);

    const auto box = QtDialogs::createBox(kind, nullptr, u"Файл не существует"_s);
    QCOMPARE(box->windowTitle(), caption);
    QCOMPARE(box->text(), u"Файл не существует"_s);
    QCOMPARE(box->icon(), icon);
    QCOMPARE(box->standardButtons(), buttons);
    // The default is compared as a button object, because defaultButton() returns the QPushButton
    // and not the enum value.
    if (defaultButton != QMessageBox::NoButton)
        QCOMPARE(box->defaultButton(), box->button(defaultButton));
    if (!buttonTexts.isEmpty()) {
        QStringList texts;
        // The texts are collected in the order QMessageBox::buttons() returns them.
        for (QAbstractButton *button : box->buttons())
            texts.append(button->text());
        QCOMPARE(texts, buttonTexts);
    }
}

void TestQtDialogs::dialogSettings_data()
{
    QTest::addColumn<FileDialog::Kind>("kind");
    QTest::addColumn<QString>("title"); // none set when empty: the dialog keeps one of its own
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("filterIndex"); // from 1
    QTest::addColumn<QString>("defaultExtension");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::addColumn<QString>("selectedFilter");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("open") << FileDialog::Kind::Open << u"Открыть файл..."_s << u"Excel files (*.csv)|*.csv"_s << 1
                          << u"csv"_s << QStringList{u"Excel files (*.csv)"_s} << u"Excel files (*.csv)"_s
                          << u"csv"_s;
    // Index 2 selects the second entry, "All (*)", and the leading dot of ".pdf" must be dropped
    // for defaultSuffix. With no title set, the dialog must still show a nonempty one of its own.
    QTest::newRow("save, second filter, dotted extension")
        << FileDialog::Kind::Save << QString() << u"PDF files (*.pdf)|*.pdf|All|*"_s << 2 << u".pdf"_s
        << QStringList{u"PDF files (*.pdf)"_s, u"All (*)"_s} << u"All (*)"_s << u"pdf"_s;
}

void TestQtDialogs::dialogSettings()
{
    QFETCH(FileDialog::Kind, kind);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(int, filterIndex);
    QFETCH(QString, defaultExtension);
    QFETCH(QStringList, nameFilters);
    QFETCH(QString, selectedFilter);
    QFETCH(QString, suffix);

    // QtFileDialog only holds the settings; prepare applies them to a QFileDialog that the test
    // can inspect without showing it.
    QtFileDialog settings(kind);
    if (!title.isEmpty())
        settings.setTitle(title);
    settings.setFilter(filter);
    settings.setFilterIndex(filterIndex);
    settings.setDefaultExtension(defaultExtension);
    QFileDialog dialog;
    settings.prepare(dialog);

    const bool save = kind == FileDialog::Kind::Save;
    QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(dialog.fileMode(), save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks before replacing a file itself.
    if (save)
        QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    if (title.isEmpty())
        QVERIFY(!dialog.windowTitle().isEmpty());
    else
        QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.nameFilters(), nameFilters);
    QCOMPARE(dialog.selectedNameFilter(), selectedFilter);
    QCOMPARE(dialog.defaultSuffix(), suffix);
}

void TestQtDialogs::acceptedNameIsAbsoluteAndOfferedNextTime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList offered;
    int answer = 0;
    // The function stands in for showing the dialog. It records the folder the dialog starts in,
    // selects a name only on the first call and accepts both times.
    QtFileDialog dialog(FileDialog::Kind::Save, [&](QFileDialog &shown) {
        offered.append(shown.directory().absolutePath());
        if (answer++ == 0)
            shown.selectFile(dir.filePath(u"отчет"_s));
        return int(QDialog::Accepted);
    });
    dialog.setDefaultExtension(u"csv"_s);
    QVERIFY(dialog.execute(nullptr));
    QCOMPARE(dialog.fileName(), dir.filePath(u"отчет.csv"_s));
    QVERIFY(QFileInfo(dialog.fileName()).isAbsolute());
    // The second showing starts in the folder of the first choice, with that file chosen.
    QVERIFY(dialog.execute(nullptr));
    // offered.value(1) is the starting folder at the second call; value() yields an empty string
    // instead of failing if there was only one call.
    QCOMPARE(offered.value(1), QFileInfo(dir.path()).absoluteFilePath());
    // The second run selected nothing but accepted, so the name preselected from the first choice
    // is what comes back.
    QCOMPARE(dialog.fileName(), dir.filePath(u"отчет.csv"_s));
}

void TestQtDialogs::cancelKeepsTheLastName()
{
    QTemporaryDir dir;
    bool accept = true;
    QtFileDialog dialog(FileDialog::Kind::Save, [&](QFileDialog &shown) {
        // Each run selects a different file, and only the accepted first run may set fileName.
        shown.selectFile(dir.filePath(accept ? u"first.pdf"_s : u"second.pdf"_s));
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    QVERIFY(dialog.execute(nullptr));
    accept = false;
    QVERIFY(!dialog.execute(nullptr));
    // The rejected run selected second.pdf, yet fileName still gives the last accepted name.
    QCOMPARE(dialog.fileName(), dir.filePath(u"first.pdf"_s));
}

void TestQtDialogs::currentFolderIsKept()
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QtFileDialog dialog(FileDialog::Kind::Open, [&](QFileDialog &shown) {
        // The function changes the process's current folder while the dialog is up; execute is
        // expected to restore it afterwards.
        QDir::setCurrent(dir.path());
        shown.selectFile(dir.filePath(u"x.csv"_s));
        return int(QDialog::Accepted);
    });
    QVERIFY(dialog.execute(nullptr));
    QCOMPARE(QDir::currentPath(), before);
}

void TestQtDialogs::firstUseFolder_data()
{
    QTest::addColumn<FileDialog::Kind>("kind");
    // Made below the temporary home; the user-dirs line names the documents folder.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("userDirsLine");
    QTest::addColumn<QString>("expected"); // below the temporary home, or a full path

#ifdef Q_OS_WIN
    // Windows names the user's documents folder itself; no environment moves it.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QTest::newRow("open: documents") << FileDialog::Kind::Open << QString() << QString() << documents;
    QTest::newRow("save: documents") << FileDialog::Kind::Save << QString() << QString() << documents;
#else
    // Elsewhere the documents folder comes from the XDG user-dirs file under XDG_CONFIG_HOME, and
    // without an entry there it is Documents under HOME.
    QTest::newRow("open: documents") << FileDialog::Kind::Open << u"Documents"_s << QString()
                                     << u"Documents"_s;
    QTest::newRow("save: documents") << FileDialog::Kind::Save << u"Documents"_s << QString()
                                     << u"Documents"_s;
    // The user-dirs line names a Cyrillic folder that exists, so it is chosen.
    QTest::newRow("documents named by the desktop")
        << FileDialog::Kind::Open << u"Документы"_s
        << u"XDG_DOCUMENTS_DIR=\"$HOME/Документы\""_s << u"Документы"_s;
    // An empty expected path stands for the temporary home itself.
    QTest::newRow("no documents folder: home") << FileDialog::Kind::Save << QString() << QString()
                                               << QString();
    // Documents exists, but the user-dirs file names a folder that does not. Home is expected, so
    // Documents is not used as a fallback.
    QTest::newRow("named documents folder missing: home")
        << FileDialog::Kind::Open << u"Documents"_s
        << u"XDG_DOCUMENTS_DIR=\"$HOME/Документы\""_s << QString();
#endif
}

void TestQtDialogs::firstUseFolder()
{
    QFETCH(FileDialog::Kind, kind);
    QFETCH(QString, folder);
    QFETCH(QString, userDirsLine);
    QFETCH(QString, expected);

    QTemporaryDir home;
    QTemporaryDir config;
    QVERIFY(home.isValid() && config.isValid());
    if (!folder.isEmpty())
        QVERIFY(QDir(home.path()).mkpath(folder));
    if (!userDirsLine.isEmpty()) {
        QFile userDirs(config.filePath(u"user-dirs.dirs"_s));
        QVERIFY(userDirs.open(QIODevice::WriteOnly));
        // The line is written as UTF-8 with a trailing newline, one assignment per line as the
        // user-dirs file holds them.
        userDirs.write(userDirsLine.toUtf8() + '\n');
    }
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables hold only while prepare picks the starting folder, and they are restored
    // before the comparison so a failure does not leave them changed.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QtFileDialog settings(kind);
    QFileDialog dialog;
    settings.prepare(dialog);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // Resolving expected against home makes an empty value mean home itself, while an absolute
    // path, as on Windows, stays as it is.
    QCOMPARE(dialog.directory().absolutePath(), QDir(QDir(home.path()).filePath(expected)).absolutePath());
}

void TestQtDialogs::dialogsSpeakRussian_data()
{
    QTest::addColumn<FileDialog::Kind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("acceptButton");

    // No title is set here, so the titles and button texts all come from the Qt translation
    // installed in initTestCase.
    QTest::newRow("open") << FileDialog::Kind::Open << u"Открыть"_s << u"&Открыть"_s;
    QTest::newRow("save") << FileDialog::Kind::Save << u"Сохранить как"_s << u"&Сохранить"_s;
}

void TestQtDialogs::dialogsSpeakRussian()
{
    QFETCH(FileDialog::Kind, kind);
    QFETCH(QString, title);
    QFETCH(QString, acceptButton);

    QtFileDialog settings(kind);
    QFileDialog dialog;
    settings.prepare(dialog);
    QCOMPARE(dialog.windowTitle(), title);
    // The labels and the button box are found by the object names Qt's widget-based file dialog
    // gives them.
    QCOMPARE(dialog.findChild<QLabel *>(u"lookInLabel"_s)->text(), u"Перейти к:"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"fileNameLabel"_s)->text(), u"&Имя файла:"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"fileTypeLabel"_s)->text(), u"Типы файлов:"_s);
    const auto *buttons = dialog.findChild<QDialogButtonBox *>(u"buttonBox"_s);
    QVERIFY(buttons);
    // The accept button is Open or Save depending on the kind, and both rows expect the & mnemonic
    // from the translation.
    QCOMPARE(buttons->button(kind == FileDialog::Kind::Open ? QDialogButtonBox::Open
                                                            : QDialogButtonBox::Save)->text(),
             acceptButton);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), u"Отмена"_s);
}

void TestQtDialogs::missingFileIsWarnedInRussian()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString warning;
    // Here the dialog is really shown and a missing name is typed. In open mode QFileDialog warns
    // with its own modal box instead of accepting.
    QtFileDialog dialog(FileDialog::Kind::Open, [&](QFileDialog &shown) {
        shown.setDirectory(dir.path());
        shown.show();
        // The warning is the dialog's own modal box: read it and close it.
        QTimer::singleShot(0, &shown, [&] {
            // The zero-delay timer fires once an event loop runs, which the warning box's modal
            // loop provides after Return. Rejecting the box lets keyClick return.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->reject();
            }
        });
        auto *name = shown.findChild<QLineEdit *>(u"fileNameEdit"_s);
        QTest::keyClicks(name, u"missing.csv"_s);
        QTest::keyClick(name, Qt::Key_Return);
        // The result is read before reject(), which would itself set it to Rejected.
        const int result = shown.result();
        shown.reject();
        return result;
    });
    // Nothing was accepted, so execute returns false and fileName stays empty.
    QVERIFY(!dialog.execute(nullptr));
    // The expected warning is the typed name followed by two lines of Qt's Russian text.
    QCOMPARE(warning,
             u"missing.csv\nФайл не найден.\nПроверьте правильность указанного имени файла."_s);
    QVERIFY(dialog.fileName().isEmpty());
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
