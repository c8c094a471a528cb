/*
 * Checks that mayOverwrite asks for confirmation only when the target path is an existing regular
 * file, and that its result follows the answer given. Each row creates nothing, an empty file or a
 * folder under the target name in a temporary folder, and queues one answer on FakeDialogs. It
 * then compares the return value, the confirmation texts recorded and that no plain message was
 * shown.
 */
#include "platform/ui/fakeplatform.h"
#include "platform/ui/overwritequestion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestOverwriteQuestion : public QObject
{
    Q_OBJECT

private slots:
    void asksOnlyForAnExistingFile_data();
    void asksOnlyForAnExistingFile();
};

void TestOverwriteQuestion::asksOnlyForAnExistingFile_data()
{
    QTest::addColumn<QString>("existing"); // "file", "folder" or "" for nothing of that name
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goesOn");

    // With nothing there, the queued No is never consumed and the call still returns true.
    QTest::newRow("no such file") << QString() << false << false << true;
    QTest::newRow("file, Yes") << u"file"_s << true << true << true;
    QTest::newRow("file, No") << u"file"_s << false << true << false;
    // A folder of the same name does not count as a file, so there is no question and the call
    // goes on despite the queued No.
    QTest::newRow("folder is no file") << u"folder"_s << false << false << true;
}

void TestOverwriteQuestion::asksOnlyForAnExistingFile()
{
    QFETCH(QString, existing);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, goesOn);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The Cyrillic name makes both the existence check and the question text handle a non-ASCII
    // path.
    const QString target = dir.filePath(u"отчет.pdf"_s);
    if (existing == u"file"_s) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (existing == u"folder"_s) {
        QVERIFY(QDir(dir.path()).mkdir(u"отчет.pdf"_s));
    }
    FakeDialogs dialogs;
    dialogs.confirmAnswers.enqueue(answer);

    QCOMPARE(mayOverwrite(dialogs, nullptr, target), goesOn);
    // The question names the target with native separators, so on Windows the expected text shows
    // backslashes.
    const QStringList expected{u"Файл "_s + QDir::toNativeSeparators(target)
                               + u" существует! Перезаписать?"_s};
    QCOMPARE(dialogs.confirmations(), asked ? expected : QStringList());
    QVERIFY(dialogs.messages().isEmpty());
}

QTEST_MAIN(TestOverwriteQuestion)
#include "tst_overwritequestion.moc"
