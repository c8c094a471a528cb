// The scripted boxes and file dialogs of the tests: answers in order, what they record.
#include "platform/ui/fakeplatform.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A folder name that is absolute on every system ("/tmp/", "C:/tmp/").
const QString kTmp = QDir::rootPath() + u"tmp/"_s;

// The fakes record every box and dialog they show, so each test can compare what was asked with
// what was answered.
class TestFakePlatform : public QObject
{
    Q_OBJECT

private slots:
    void confirmAnswersInOrderThenNo();
    void boxesAreRecordedByKind();
    void fileDialogAnswers_data();
    void fileDialogAnswers();
    void fileDialogRemembersLastChoice();
    void platformBundlesTheFakes();
};

void TestFakePlatform::confirmAnswersInOrderThenNo()
{
    // Answers are taken from confirmAnswers in order; once the list is empty, confirm answers
    // false.
    FakeDialogs dialogs;
    dialogs.confirmAnswers << true << false;
    QCOMPARE(dialogs.confirm(nullptr, u"a"_s), true);
    QCOMPARE(dialogs.confirm(nullptr, u"b"_s), false);
    QCOMPARE(dialogs.confirm(nullptr, u"c"_s), false);
    // Every question is recorded, including the unscripted third one.
    QCOMPARE(dialogs.confirmations(), QStringList({u"a"_s, u"b"_s, u"c"_s}));
}

void TestFakePlatform::boxesAreRecordedByKind()
{
    FakeDialogs dialogs;
    dialogs.message(nullptr, u"Файл не существует"_s);
    dialogs.error(nullptr, u"Ошибка."_s);
    dialogs.message(nullptr, u"второе"_s);
    QCOMPARE(dialogs.messages(), QStringList({u"Файл не существует"_s, u"второе"_s}));
    QCOMPARE(dialogs.errors(), QStringList({u"Ошибка."_s}));
    QVERIFY(dialogs.confirmations().isEmpty());
    // Messages and errors are listed apart, but shown keeps all three in call order, so the error
    // is at index 1.
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.shown.at(1).kind, FakeDialogs::Shown::Kind::Error);
}

void TestFakePlatform::fileDialogAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("fileName");

    // The default extension is added only when the name has none: "a.txt" keeps .txt even with
    // "csv".
    QTest::newRow("name with extension") << kTmp + u"a.txt"_s << u"csv"_s << true << kTmp + u"a.txt"_s;
    QTest::newRow("extension added") << kTmp + u"report"_s << u"csv"_s << true
                                     << kTmp + u"report.csv"_s;
    // The extension may be given with or without its dot; both give "report.pdf".
    QTest::newRow("extension given with dot") << kTmp + u"report"_s << u".pdf"_s << true
                                              << kTmp + u"report.pdf"_s;
    QTest::newRow("no default extension") << kTmp + u"report"_s << QString() << true
                                          << kTmp + u"report"_s;
    // A relative answer is resolved against the current folder.
    QTest::newRow("relative made absolute") << u"x.csv"_s << u"csv"_s << true
                                            << QDir::current().absoluteFilePath(u"x.csv"_s);
    // An empty scripted answer stands for cancel: execute returns false and the name stays empty.
    QTest::newRow("cancel") << QString() << u"csv"_s << false << QString();
}

void TestFakePlatform::fileDialogAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QString, extension);
    QFETCH(bool, accepted);
    QFETCH(QString, fileName);

    FakeDialogs dialogs;
    dialogs.fileAnswers.enqueue(answer);
    auto dialog = dialogs.createFileDialog(FileDialog::Kind::Save);
    // The title is what shown records as the dialog's text.
    dialog->setTitle(u"Сохранить в CSV"_s);
    dialog->setDefaultExtension(extension);
    QCOMPARE(dialog->execute(nullptr), accepted);
    QCOMPARE(dialog->fileName(), fileName);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.at(0).kind, FakeDialogs::Shown::Kind::FileDialog);
    QCOMPARE(dialogs.shown.at(0).text, u"Сохранить в CSV"_s);
}

void TestFakePlatform::fileDialogRemembersLastChoice()
{
    FakeDialogs dialogs;
    dialogs.fileAnswers << kTmp + u"first.csv"_s << QString();
    auto dialog = dialogs.createFileDialog(FileDialog::Kind::Open);
    QVERIFY(dialog->execute(nullptr));
    // Cancelling keeps the name chosen before, so fileName() is still "first.csv".
    QVERIFY(!dialog->execute(nullptr));
    QCOMPARE(dialog->fileName(), kTmp + u"first.csv"_s);
    // Nothing scripted any more: cancelled, never blocking.
    QVERIFY(!dialog->execute(nullptr));
    // Each execute counts as one shown dialog, including the one with nothing scripted.
    QCOMPARE(dialogs.shown.size(), 3);
}

void TestFakePlatform::platformBundlesTheFakes()
{
    FakePlatform fake;
    fake.drives.rootList = {u"/media/usb/"_s};
    Platform platform = fake.platform();
    // With no argument the fake uses code page 1251; western below passes 1252.
    QCOMPARE(platform.ansi.number(), 1251);
    QCOMPARE(platform.drives.roots(), QStringList({u"/media/usb/"_s}));
    // unopenable is set after platform() was taken and still takes effect, so the bundle refers to
    // the fake's members rather than copies, as the settings address check also shows.
    fake.shell.unopenable = {u"лирас.chm"_s};
    QVERIFY(!platform.shell.openDocument(u"лирас.chm"_s, nullptr));
    QVERIFY(platform.shell.openDocument(u"help/index.html"_s, nullptr));
    // Refused documents are recorded in opened too, in call order.
    QCOMPARE(fake.shell.opened, QStringList({u"лирас.chm"_s, u"help/index.html"_s}));
    platform.dialogs.message(nullptr, u"m"_s);
    QCOMPARE(fake.dialogs.messages(), QStringList({u"m"_s}));
    QCOMPARE(platform.regional.shortDateFormat, u"dd.MM.yyyy"_s);
    QVERIFY(&platform.settings == &fake.settings);

    FakePlatform western(1252);
    QCOMPARE(western.platform().ansi.number(), 1252);
}

QTEST_GUILESS_MAIN(TestFakePlatform)
#include "tst_fakeplatform.moc"
