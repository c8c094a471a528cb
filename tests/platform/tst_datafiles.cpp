// Where the program finds its help and animations: the current folder first, then the installed data folder and its own.
#include "platform/datafiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDataFiles : public QObject
{
    Q_OBJECT
private slots:
    void locate_data();
    void locate();
};

void TestDataFiles::locate_data()
{
    // Which of the current folder ("current"), the first and the second fallback folder hold
    // the file; "folder" marks one that holds a folder of that name instead.
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("found"); // "name": the relative name as given

    QTest::newRow("current folder first") << QStringList{u"current"_s, u"first"_s, u"second"_s} << u"name"_s;
    QTest::newRow("first fallback") << QStringList{u"first"_s, u"second"_s} << u"first"_s;
    QTest::newRow("second fallback") << QStringList{u"second"_s} << u"second"_s;
    QTest::newRow("nowhere: the name as given") << QStringList() << u"name"_s;
    QTest::newRow("a folder of that name is no file")
        << QStringList{u"current:folder"_s, u"first:folder"_s, u"second"_s} << u"second"_s;
}

void TestDataFiles::locate()
{
    QFETCH(QStringList, holders);
    QFETCH(QString, found);

    QTemporaryDir current;
    QTemporaryDir first;
    QTemporaryDir second;
    const QMap<QString, QString> folders = {
        {u"current"_s, current.path()}, {u"first"_s, first.path()}, {u"second"_s, second.path()}};
    const QString name = u"help/лирас.chm"_s;
    for (const QString &holder : holders) {
        const QStringList parts = holder.split(u':');
        QDir folder(folders.value(parts.first()));
        QVERIFY(folder.mkpath(u"help"_s));
        if (parts.size() > 1) {
            QVERIFY(folder.mkpath(name));
        } else {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));

    const QString located = DataFiles({first.path(), second.path()}).locate(name);
    QDir::setCurrent(previous);
    QCOMPARE(located, found == u"name"_s ? name : QDir(folders.value(found)).filePath(name));
    // Without fallback folders only the current folder counts.
    QVERIFY(QDir::setCurrent(current.path()));
    const QString alone = DataFiles().locate(name);
    QDir::setCurrent(previous);
    QCOMPARE(alone, name);
}

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
